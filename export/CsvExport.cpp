#include "export/CsvExport.h"

#include <cmath>

#include "common/Convert.h"
#include "common/Errors.h"
#include "common/IsoDate.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "export/CsvWriter.h"
#include "export/ExportText.h"
#include "export/RepeatMapping.h"

namespace lodestar {

namespace {

const char* Flag(bool value) {
    return value ? "1" : "0";
}

std::string Number(std::string_view text) {
    auto n = TryStrToInt(text);
    return n ? IntToText(*n) : std::string();
}

std::string Moment(std::string_view value, bool dateOnly) {
    auto number = TryStrToFloat(value);
    if (!number || !(std::fabs(*number) < 2958466.0)) return {};
    if (dateOnly) return IsoDate(DayNumber(*number));
    return IsoDateTime(*number).value_or(std::string());
}

const char* AlarmUnitName(std::string_view unit) {
    if (unit == "0") return "minutes";
    if (unit == "1") return "hours";
    if (unit == "2") return "days";
    return "";
}

const char* RepeatName(std::string_view type) {
    static const char* const kNames[] = {
        "", "daily", "weekly", "monthlyByWeekday", "monthlyByDate", "yearly"};
    auto n = TryStrToInt(type);
    return n && *n >= 0 && *n <= 5 ? kNames[*n] : "";
}

// Hands the rows made so far on once they fill a piece (all of them when `last`); without a
// drain they stay, as the result's text.
void PassOn(CsvWriter& csv, ExportResult& result, const TextDrain& drain, bool last = false) {
    if (!last && (!drain || csv.Text().size() < ExportResult::kPiece)) return;
    result.text = csv.Take();
    result.PassOn(drain, true);
}

// Whether the selection takes record `index`; counts a refusal in the tally.
template <typename Component>
bool Select(Component& component, size_t index, const RecordSelection& selection,
            RecordTally& tally) {
    if (SelectRecord(component, index, selection)) return true;
    tally.LeaveOut(SelectionRefusal(component, selection));
    return false;
}

}  // namespace

std::string ExportCategoryName(const std::vector<std::string>& categories, int position) {
    if (position < 0 || static_cast<size_t>(position) >= categories.size()) return {};
    return ExportText(categories[static_cast<size_t>(position)]);
}

ExportResult MemoPadCsv(TPMemoPad& pad, const RecordSelection& selection, const TextDrain& drain) {
    CsvWriter csv;
    csv.Row({"recordId", "category", "private", "deleted", "title", "text"});
    ExportResult result;
    RecordTally& tally = result.Tally("memo");
    for (size_t i = 0; i < pad.Memos().size(); ++i) {
        if (!Select(pad, i, selection, tally)) continue;
        csv.Row({IntToText(pad.RecordId()),
                 ExportCategoryName(pad.Categories(), pad.CategoryPosition()),
                 Flag(pad.IsPrivate()), Flag(pad.IsDeleted()), ExportText(pad.Memos()[i].first),
                 ExportText(pad.MemoText())});
        result.Wrote(tally);
        PassOn(csv, result, drain);
    }
    PassOn(csv, result, drain, true);
    return result;
}

ExportResult AddressBookCsv(TPAddressBook& book, const RecordSelection& selection,
                            const TextDrain& drain) {
    std::vector<std::string> header = {"recordId", "category",  "private", "deleted",
                                       "lastName", "firstName", "title",   "company"};
    for (int k = 1; k <= 5; ++k) {
        header.push_back("phone" + IntToText(k) + "Label");
        header.push_back("phone" + IntToText(k));
    }
    for (const char* name :
         {"displayedPhone", "address", "city", "state", "zip", "country", "note"})
        header.push_back(name);
    // The custom fields under the labels the file gives them.
    for (int k = 1; k <= 4; ++k) {
        std::string label = ExportText(book.CustomLabel(k));
        header.push_back(label.empty() ? "custom" + IntToText(k) : label);
    }
    CsvWriter csv;
    csv.Row(header);

    ExportResult result;
    RecordTally& tally = result.Tally("address");
    for (size_t i = 0; i < book.Count(); ++i) {
        if (!Select(book, i, selection, tally)) continue;
        std::vector<std::string> row = {
            Number(book.Records().Value(i, TPAddressBook::kRecordId)),
            ExportCategoryName(book.Categories(), book.CategoryPosition()),
            Flag(book.IsPrivate()),
            Flag(book.IsDeleted()),
            ExportText(book.LastName()),
            ExportText(book.FirstName()),
            ExportText(book.Title()),
            ExportText(book.Company())};
        for (int k = 1; k <= 5; ++k) {
            row.push_back(ExportText(book.PhoneLabel(book.PhoneLabelId(k))));
            row.push_back(ExportText(book.Phone(k)));
        }
        for (auto text : {book.DisplayedPhone(), book.Address(), book.City(), book.State(),
                          book.Zip(), book.Country(), book.Note()})
            row.push_back(ExportText(text));
        for (int k = 1; k <= 4; ++k) row.push_back(ExportText(book.Custom(k)));
        csv.Row(row);
        result.Wrote(tally);
        PassOn(csv, result, drain);
    }
    PassOn(csv, result, drain, true);
    return result;
}

ExportResult ToDoListCsv(TPToDoList& list, const RecordSelection& selection,
                         const TextDrain& drain) {
    CsvWriter csv;
    csv.Row({"recordId", "category", "private", "deleted", "description", "due", "completed",
             "priority", "note"});
    ExportResult result;
    RecordTally& tally = result.Tally("to-do");
    for (size_t i = 0; i < list.Count(); ++i) {
        if (!Select(list, i, selection, tally)) continue;
        std::string category, due, priority;
        try {
            category = ExportCategoryName(list.Categories(), list.CategoryPosition());
        } catch (const ConvertError&) {
        }
        try {
            DateTime d = list.DueDate();
            if (TPToDoList::IsDueDate(d) && d > -693593.0) due = IsoDate(DayNumber(d));
        } catch (const ConvertError&) {
        }
        try {
            priority = IntToText(list.Priority() & 0xFF);
        } catch (const ConvertError&) {
        }
        csv.Row({Number(list.Records().Value(i, TPToDoList::kRecordId)), category,
                 Flag(list.IsPrivate()), Flag(list.IsDeleted()), ExportText(list.Description()),
                 due, Flag(list.IsCompleted()), priority, ExportText(list.Note())});
        result.Wrote(tally);
        PassOn(csv, result, drain);
    }
    PassOn(csv, result, drain, true);
    return result;
}

ExportResult DateBookCsv(TPDateBook& book, const RecordSelection& selection,
                         const TextDrain& drain) {
    CsvWriter csv;
    csv.Row({"recordId", "category", "private", "deleted", "description", "start", "end", "untimed",
             "alarm", "alarmAdvance", "alarmUnit", "repeat", "repeatInterval", "repeatEnd",
             "repeatDays", "exceptions", "note"});
    const auto exceptions = ExceptionsByRecord(book);
    ExportResult result;
    RecordTally& tally = result.Tally("event");
    for (int i = 0; i < book.RecordCount(); ++i) {
        if (!Select(book, static_cast<size_t>(i), selection, tally)) continue;
        bool untimed = book.IsUntimed();
        bool repeating = book.IsRepeating();
        std::string excepted;
        for (int day : exceptions[static_cast<size_t>(i)]) {
            if (!excepted.empty()) excepted += ' ';
            excepted += IsoDate(day);
        }
        csv.Row({Number(book.Value(TPDateBook::kRecordId)),
                 ExportCategoryName(book.Categories(),
                                    TryStrToInt(book.Value(TPDateBook::kCategory)).value_or(-1)),
                 Flag(book.IsPrivate()), Flag(book.IsDeleted()), ExportText(book.Description()),
                 Moment(book.Value(TPDateBook::kStart), untimed),
                 Moment(book.Value(TPDateBook::kEnd), untimed), Flag(untimed),
                 Flag(book.AlarmSet()),
                 book.AlarmSet() ? Number(book.Value(TPDateBook::kAlarmAdvance)) : "",
                 book.AlarmSet() ? AlarmUnitName(book.Value(TPDateBook::kAlarmUnit)) : "",
                 RepeatName(book.Value(TPDateBook::kRepeatType)),
                 repeating ? Number(book.Value(TPDateBook::kRepeatInterval)) : "",
                 repeating ? Moment(book.Value(TPDateBook::kRepeatEnd), true) : "",
                 repeating ? RepeatDaysText(book) : "", excepted, ExportText(book.Note())});
        result.Wrote(tally);
        PassOn(csv, result, drain);
    }
    PassOn(csv, result, drain, true);
    return result;
}

}  // namespace lodestar
