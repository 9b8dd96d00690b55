/*
 * Decides whether an export takes a given memo, address, to-do or event, and keeps count of what
 * was written and left out. SelectRecord and SelectionRefusal both go through one template, which
 * reduces a record to a few facts and leaves the decision to RecordSelection::Refusal, so the
 * yes-or-no answer and the reason cannot disagree. An ExportResult gathers text and tallies,
 * passes the text on in pieces, and its tallies end up as sentences in TallyLines.
 */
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
    // The list is compared in the code page, so the name is converted once, before the loop. With
    // duplicate names the first position wins.
    std::string name = Utf8ToCp1252(utf8Name);
    for (size_t i = 0; i < categories.size(); ++i)
        if (SameTextAscii(categories[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

namespace {

// Equal to no list position, so a record carrying it is refused as soon as one category is chosen,
// yet passes when `category` is -1, which skips that check.
constexpr int kUnreadableCategory = -2;

// What the selection looks at in a record.
struct Facts {
    bool deleted, isPrivate;
    int category;
};

Facts FactsOf(const MemoRecordView& memo) {
    return {memo.IsDeleted(), memo.IsPrivate(), memo.CategoryPosition()};
}

Facts FactsOf(const AddressRecordView& address) {
    return {address.IsDeleted(), address.IsPrivate(), address.CategoryPosition()};
}

Facts FactsOf(const ToDoRecordView& item) {
    int category = kUnreadableCategory;
    // One to-do with an unreadable category must not end the whole export; exceptions other than
    // ConvertError still come through.
    try {
        category = item.CategoryPosition();
    } catch (const ConvertError&) {
    }
    return {item.IsDeleted(), item.IsPrivate(), category};
}

Facts FactsOf(const EventRecordView& event) {
    return {event.IsDeleted(), event.IsPrivate(),
            TryStrToInt(event.Value(TPDateBook::kCategory)).value_or(kUnreadableCategory)};
}

template <typename Component>
const char* Refusal(const Component& component, size_t index, const RecordSelection& selection) {
    const auto record = component.Record(static_cast<int>(index));
    Facts f = FactsOf(record);
    // The find test goes in as a callable, so the record's text is searched only after the
    // deleted, private and category checks have passed.
    return selection.Refusal(f.deleted, f.isPrivate, f.category,
                             [&] { return record.Matches(selection.find); });
}

}  // namespace

bool SelectRecord(const TPMemoPad& pad, size_t index, const RecordSelection& selection) {
    return Refusal(pad, index, selection) == nullptr;
}

bool SelectRecord(const TPAddressBook& book, size_t index, const RecordSelection& selection) {
    return Refusal(book, index, selection) == nullptr;
}

bool SelectRecord(const TPToDoList& list, size_t index, const RecordSelection& selection) {
    return Refusal(list, index, selection) == nullptr;
}

bool SelectRecord(const TPDateBook& book, size_t index, const RecordSelection& selection) {
    return Refusal(book, index, selection) == nullptr;
}

const char* SelectionRefusal(const TPMemoPad& pad, size_t index, const RecordSelection& selection) {
    return Refusal(pad, index, selection);
}

const char* SelectionRefusal(const TPAddressBook& book, size_t index,
                             const RecordSelection& selection) {
    return Refusal(book, index, selection);
}

const char* SelectionRefusal(const TPToDoList& list, size_t index,
                             const RecordSelection& selection) {
    return Refusal(list, index, selection);
}

const char* SelectionRefusal(const TPDateBook& book, size_t index,
                             const RecordSelection& selection) {
    return Refusal(book, index, selection);
}

void RecordTally::LeaveOut(std::string_view reason) {
    // Reasons are matched by their text and new ones go to the end, which keeps the order of first
    // appearance.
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
    // Adding a tally may move the vector's elements, so references from earlier calls do not
    // survive a call with a new noun.
    RecordTally& t = tallies.emplace_back();
    t.noun = noun;
    return t;
}

void ExportResult::PassOn(const TextDrain& drain, bool last) {
    if (!drain || (!last && text.size() < kPiece) || text.empty()) return;
    // The drain gets a view of `text`, which is emptied right after, so it must use or copy the
    // bytes before returning.
    drain(text);
    text.clear();
}

namespace {
std::string Counted(int count, const std::string& noun) {
    std::string text = IntToText(count) + " " + noun;
    // `noun` must not be empty. Gives "1 event", "0 events", "2 addresses".
    if (count != 1) text += noun.back() == 's' ? "es" : "s";
    return text;
}
}  // namespace

std::vector<std::string> TallyLines(const ExportResult& result, std::string_view destination) {
    std::vector<std::string> lines;
    std::string written;
    for (size_t i = 0; i < result.tallies.size(); ++i) {
        // Three tallies read "1 event, 2 to-dos and 3 addresses".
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
