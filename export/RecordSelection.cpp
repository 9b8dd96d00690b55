#include "export/RecordSelection.h"

#include "common/CodePage.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"

namespace lodestar {

std::optional<int> FindCategoryPosition(const std::vector<std::string>& categories,
                                        std::string_view utf8Name) {
    std::string name = Utf8ToCp1252(utf8Name);
    for (size_t i = 0; i < categories.size(); ++i)
        if (SameTextAscii(categories[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

namespace {
constexpr int kUnreadableCategory = -2;
}

bool SelectRecord(TPMemoPad& pad, size_t index, const RecordSelection& selection) {
    pad.SetMemoIndex(static_cast<int>(index));
    return selection.Takes(pad.IsDeleted(), pad.IsPrivate(), pad.CategoryPosition(),
                           [&] { return pad.MatchesFindString(); });
}

bool SelectRecord(TPAddressBook& book, size_t index, const RecordSelection& selection) {
    book.SetEntryIndex(static_cast<int>(index));
    return selection.Takes(book.IsDeleted(), book.IsPrivate(), book.CategoryPosition(),
                           [&] { return book.MatchesFindString(); });
}

bool SelectRecord(TPToDoList& list, size_t index, const RecordSelection& selection) {
    list.SetEntryIndex(static_cast<int>(index));
    int category = kUnreadableCategory;
    try {
        category = list.CategoryPosition();
    } catch (const ConvertError&) {
    }
    return selection.Takes(list.IsDeleted(), list.IsPrivate(), category,
                           [&] { return list.MatchesFindString(); });
}

bool SelectRecord(TPDateBook& book, size_t index, const RecordSelection& selection) {
    book.SetEntryIndex(static_cast<int>(index));
    int category = TryStrToInt(book.Value(TPDateBook::kCategory)).value_or(kUnreadableCategory);
    return selection.Takes(book.IsDeleted(), book.IsPrivate(), category,
                           [&] { return book.MatchesFindString(); });
}

}  // namespace lodestar
