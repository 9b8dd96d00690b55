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

// What the selection looks at in the current record.
struct Facts {
    bool deleted, isPrivate;
    int category;
};

Facts FactsOf(const TPMemoPad& pad) {
    return {pad.IsDeleted(), pad.IsPrivate(), pad.CategoryPosition()};
}

Facts FactsOf(const TPAddressBook& book) {
    return {book.IsDeleted(), book.IsPrivate(), book.CategoryPosition()};
}

Facts FactsOf(const TPToDoList& list) {
    int category = kUnreadableCategory;
    try {
        category = list.CategoryPosition();
    } catch (const ConvertError&) {
    }
    return {list.IsDeleted(), list.IsPrivate(), category};
}

Facts FactsOf(const TPDateBook& book) {
    return {book.IsDeleted(), book.IsPrivate(),
            TryStrToInt(book.Value(TPDateBook::kCategory)).value_or(kUnreadableCategory)};
}

template <typename Component>
const char* Refusal(Component& component, const RecordSelection& selection) {
    Facts f = FactsOf(component);
    return selection.Refusal(f.deleted, f.isPrivate, f.category,
                             [&] { return component.MatchesFindString(); });
}

}  // namespace

bool SelectRecord(TPMemoPad& pad, size_t index, const RecordSelection& selection) {
    pad.SetMemoIndex(static_cast<int>(index));
    return Refusal(pad, selection) == nullptr;
}

bool SelectRecord(TPAddressBook& book, size_t index, const RecordSelection& selection) {
    book.SetEntryIndex(static_cast<int>(index));
    return Refusal(book, selection) == nullptr;
}

bool SelectRecord(TPToDoList& list, size_t index, const RecordSelection& selection) {
    list.SetEntryIndex(static_cast<int>(index));
    return Refusal(list, selection) == nullptr;
}

bool SelectRecord(TPDateBook& book, size_t index, const RecordSelection& selection) {
    book.SetEntryIndex(static_cast<int>(index));
    return Refusal(book, selection) == nullptr;
}

const char* SelectionRefusal(TPMemoPad& pad, const RecordSelection& selection) {
    return Refusal(pad, selection);
}

const char* SelectionRefusal(TPAddressBook& book, const RecordSelection& selection) {
    return Refusal(book, selection);
}

const char* SelectionRefusal(TPToDoList& list, const RecordSelection& selection) {
    return Refusal(list, selection);
}

const char* SelectionRefusal(TPDateBook& book, const RecordSelection& selection) {
    return Refusal(book, selection);
}

void RecordTally::LeaveOut(std::string_view reason) {
    for (auto& [why, count] : leftOut)
        if (why == reason) {
            ++count;
            return;
        }
    leftOut.emplace_back(std::string(reason), 1);
}

RecordTally& ExportResult::Tally(std::string_view noun) {
    for (auto& t : tallies)
        if (t.noun == noun) return t;
    RecordTally& t = tallies.emplace_back();
    t.noun = noun;
    return t;
}

void ExportResult::PassOn(const TextDrain& drain, bool last) {
    if (!drain || (!last && text.size() < kPiece) || text.empty()) return;
    drain(text);
    text.clear();
}

namespace {
std::string Counted(int count, const std::string& noun) {
    std::string text = IntToText(count) + " " + noun;
    if (count != 1) text += noun.back() == 's' ? "es" : "s";
    return text;
}
}  // namespace

std::vector<std::string> TallyLines(const ExportResult& result, std::string_view destination) {
    std::vector<std::string> lines;
    std::string written;
    for (size_t i = 0; i < result.tallies.size(); ++i) {
        if (i > 0) written += i + 1 == result.tallies.size() ? " and " : ", ";
        written += Counted(result.tallies[i].written, result.tallies[i].noun);
    }
    lines.push_back(written + " written to " + std::string(destination));
    for (const auto& t : result.tallies)
        for (const auto& [why, count] : t.leftOut)
            lines.push_back(Counted(count, t.noun) + " left out: " + why);
    return lines;
}

}  // namespace lodestar
