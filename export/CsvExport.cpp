/*
 * Turns the memos, addresses, to-dos and events of the data files into CSV tables. Each exporter
 * writes its header into the result's text, then hands WriteRecordsInOrder a function that either
 * appends one row for a record number or returns the reason the record is refused. Rows are built
 * through Row, which puts the commas between cells and ends the line when it is destroyed. Numbers
 * and dates kept as text are parsed and printed anew, and what does not parse becomes an empty
 * cell. The cells of a row must keep the order and count of the header names, since nothing checks
 * that they agree.
 */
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
#include "export/RecordPieces.h"
#include "export/RepeatMapping.h"

namespace lodestar {

namespace {

const char* Flag(bool value) {
    return value ? "1" : "0";
}

// Parses and prints again instead of copying, so a text that is no integer gives an empty cell and
// not stray characters.
std::string Number(std::string_view text) {
    auto n = TryStrToInt(text);
    return n ? IntToText(*n) : std::string();
}

// IsoDate's text, from the date-time text made without a formatted print where it has one.
std::string DateText(int day) {
    char text[32];
    // Date, separator and time take 10 + 1 + 8 = 19 characters, so at that length the first 10 are
    // the date. Any other length goes to IsoDate.
    if (IsoDateTimeChars(day, text) == 19) return std::string(text, 10);
    return IsoDate(day);
}

std::string Moment(std::string_view value, bool dateOnly) {
    auto number = TryStrToFloat(value);
    // Written as a negated "less than" so that a NaN, for which every such comparison is false, is
    // refused along with numbers out of range.
    if (!number || !(std::fabs(*number) < 2958466.0)) return {};
    if (dateOnly) return DateText(DayNumber(*number));
    char text[32];
    return std::string(text, IsoDateTimeChars(*number, text));
}

// One row's fields in turn, ended when it goes.
class Row {
  public:
    // Keeps a reference to `out`, which must outlive the Row. Copying is barred because each copy
    // would write a line end of its own.
    explicit Row(std::string& out) : csv_(out) {}
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    ~Row() { csv_.EndRow(); }

    // An empty field still writes its comma and clears first_, so a missing value never shifts the
    // columns after it.
    Row& operator<<(std::string_view field) {
        csv_.Field(field, first_);
        first_ = false;
        return *this;
    }
    /// A record text, as ExportText gives it, made in a scratch text that keeps its room.
    Row& Text(std::string_view bytes) {
        // One scratch per thread, so rows made on different threads cannot overwrite each other's
        // text. Field has copied it into the output before the next call clears it.
        thread_local std::string scratch;
        scratch.clear();
        AppendExportText(scratch, bytes);
        return *this << scratch;
    }
    /// A category's name as ExportCategoryName gives it.
    Row& Category(const std::vector<std::string>& categories, int position) {
        // Writes an empty cell rather than none. DateBookCsv relies on this when it passes -1 for
        // a category that is no number.
        if (position < 0 || static_cast<size_t>(position) >= categories.size()) return *this << "";
        return Text(categories[static_cast<size_t>(position)]);
    }

  private:
    CsvWriter csv_;
    bool first_ = true;
};

const char* AlarmUnitName(std::string_view unit) {
    if (unit == "0") return "minutes";
    if (unit == "1") return "hours";
    if (unit == "2") return "days";
    return "";
}

const char* RepeatName(std::string_view type) {
    static const char* const kNames[] = {
        "", "daily", "weekly", "monthlyByWeekday", "monthlyByDate", "yearly"};
    // The range test guards the six names: "3" gives monthlyByWeekday, while "0", "6" and a text
    // that is no number all give an empty name.
    auto n = TryStrToInt(type);
    return n && *n >= 0 && *n <= 5 ? kNames[*n] : "";
}

}  // namespace

std::string ExportCategoryName(const std::vector<std::string>& categories, int position) {
    if (position < 0 || static_cast<size_t>(position) >= categories.size()) return {};
    return ExportText(categories[static_cast<size_t>(position)]);
}

ExportResult MemoPadCsv(const TPMemoPad& pad, const RecordSelection& selection,
                        const TextDrain& drain) {
    ExportResult result;
    // The temporary writer appends to result.text and holds no text of its own, so the header
    // stays when the writer goes.
    CsvWriter(result.text).Row({"recordId", "category", "private", "deleted", "title", "text"});
    RecordTally& tally = result.Tally("memo");
    WriteRecordsInOrder(pad.Memos().size(), result, tally, drain,
                        [&](std::string& out, size_t i) -> const char* {
                            // Must come before the Row is made: its destructor would otherwise
                            // leave a bare line end for a refused record. The other exporters keep
                            // the same order.
                            if (const char* why = SelectionRefusal(pad, i, selection)) return why;
                            const MemoRecordView memo = pad.Record(static_cast<int>(i));
                            Row row(out);
                            row << IntToText(memo.RecordId());
                            row.Category(pad.Categories(), memo.CategoryPosition());
                            row << Flag(memo.IsPrivate()) << Flag(memo.IsDeleted());
                            row.Text(pad.Memos()[i].first).Text(memo.MemoText());
                            return nullptr;
                        });
    // Comes after the last record, when no more text will be added to the result.
    result.PassOn(drain, true);
    return result;
}

ExportResult AddressBookCsv(const TPAddressBook& book, const RecordSelection& selection,
                            const TextDrain& drain) {
    std::vector<std::string> header = {"recordId", "category",  "private", "deleted",
                                       "lastName", "firstName", "title",   "company"};
    // Label and number alternate: phone1Label, phone1, phone2Label and so on. With the 8 names
    // above, these 10, the 7 below and the 4 custom fields there are 29 columns, and the row
    // function writes 29 cells.
    for (int k = 1; k <= 5; ++k) {
        header.push_back("phone" + IntToText(k) + "Label");
        header.push_back("phone" + IntToText(k));
    }
    for (const char* name :
         {"displayedPhone", "address", "city", "state", "zip", "country", "note"})
        header.push_back(name);
    // The custom fields under the labels the file gives them.
    for (int k = 1; k <= 4; ++k) {
        // The header therefore depends on the file: an empty second label becomes custom2, and a
        // label holding a comma is quoted by the writer.
        std::string label = ExportText(book.CustomLabel(k));
        header.push_back(label.empty() ? "custom" + IntToText(k) : label);
    }
    ExportResult result;
    CsvWriter(result.text).Row(header);
    RecordTally& tally = result.Tally("address");
    WriteRecordsInOrder(
        book.Count(), result, tally, drain, [&](std::string& out, size_t i) -> const char* {
            if (const char* why = SelectionRefusal(book, i, selection)) return why;
            const AddressRecordView address = book.Record(static_cast<int>(i));
            Row row(out);
            row << Number(book.Records().Value(i, TPAddressBook::kRecordId));
            row.Category(book.Categories(), address.CategoryPosition());
            row << Flag(address.IsPrivate()) << Flag(address.IsDeleted());
            row.Text(address.LastName())
                .Text(address.FirstName())
                .Text(address.Title())
                .Text(address.Company());
            for (int k = 1; k <= 5; ++k)
                row.Text(book.PhoneLabel(address.PhoneLabelId(k))).Text(address.Phone(k));
            // This order has to follow the seven names from displayedPhone to note in the header.
            for (auto text : {address.DisplayedPhone(), address.Address(), address.City(),
                              address.State(), address.Zip(), address.Country(), address.Note()})
                row.Text(text);
            for (int k = 1; k <= 4; ++k) row.Text(address.Custom(k));
            return nullptr;
        });
    result.PassOn(drain, true);
    return result;
}

ExportResult ToDoListCsv(const TPToDoList& list, const RecordSelection& selection,
                         const TextDrain& drain) {
    ExportResult result;
    CsvWriter(result.text)
        .Row({"recordId", "category", "private", "deleted", "description", "due", "completed",
              "priority", "note"});
    RecordTally& tally = result.Tally("to-do");
    WriteRecordsInOrder(
        list.Count(), result, tally, drain, [&](std::string& out, size_t i) -> const char* {
            if (const char* why = SelectionRefusal(list, i, selection)) return why;
            const ToDoRecordView item = list.Record(static_cast<int>(i));
            // Made before the Row exists, each in a try of its own: a ConvertError empties just
            // that cell, and the other two keep their values.
            std::string category, due, priority;
            try {
                category = ExportCategoryName(list.Categories(), item.CategoryPosition());
            } catch (const ConvertError&) {
            }
            try {
                DateTime d = item.DueDate();
                // The cell stays empty unless the value counts as a due date and also lies above
                // the lower bound.
                if (TPToDoList::IsDueDate(d) && d > -693593.0) due = DateText(DayNumber(d));
            } catch (const ConvertError&) {
            }
            try {
                // Keeps the low byte alone, so 257 is written as 1.
                priority = IntToText(item.Priority() & 0xFF);
            } catch (const ConvertError&) {
            }
            Row row(out);
            // The category is already converted by ExportCategoryName and goes in with <<. Text
            // would convert it a second time and garble letters outside ASCII.
            row << Number(list.Records().Value(i, TPToDoList::kRecordId)) << category
                << Flag(item.IsPrivate()) << Flag(item.IsDeleted());
            row.Text(item.Description()) << due << Flag(item.IsCompleted()) << priority;
            row.Text(item.Note());
            return nullptr;
        });
    result.PassOn(drain, true);
    return result;
}

ExportResult DateBookCsv(const TPDateBook& book, const RecordSelection& selection,
                         const TextDrain& drain) {
    ExportResult result;
    CsvWriter(result.text)
        .Row({"recordId", "category", "private", "deleted", "description", "start", "end",
              "untimed", "alarm", "alarmAdvance", "alarmUnit", "repeat", "repeatInterval",
              "repeatEnd", "repeatDays", "exceptions", "note"});
    // Gathered once before the loop and indexed below by the same record number as the book.
    const auto exceptions = ExceptionsByRecord(book);
    RecordTally& tally = result.Tally("event");
    WriteRecordsInOrder(
        book.Count(), result, tally, drain, [&](std::string& out, size_t i) -> const char* {
            if (const char* why = SelectionRefusal(book, i, selection)) return why;
            const EventRecordView event = book.Record(static_cast<int>(i));
            bool untimed = event.IsUntimed();
            bool repeating = event.IsRepeating();
            std::string excepted;
            // The excepted days share one cell, parted by blanks, as in "2024-05-01 2024-05-08".
            for (int day : exceptions[i]) {
                if (!excepted.empty()) excepted += ' ';
                excepted += DateText(day);
            }
            Row row(out);
            row << Number(event.Value(TPDateBook::kRecordId));
            row.Category(book.Categories(),
                         TryStrToInt(event.Value(TPDateBook::kCategory)).value_or(-1));
            row << Flag(event.IsPrivate()) << Flag(event.IsDeleted());
            row.Text(event.Description());
            // An untimed event gets dates without a time. Alarm and repeat details are left empty
            // when the event has none, but their cells are still written to keep the columns in
            // place.
            row << Moment(event.Value(TPDateBook::kStart), untimed)
                << Moment(event.Value(TPDateBook::kEnd), untimed) << Flag(untimed)
                << Flag(event.AlarmSet())
                << (event.AlarmSet() ? Number(event.Value(TPDateBook::kAlarmAdvance)) : "")
                << (event.AlarmSet() ? AlarmUnitName(event.Value(TPDateBook::kAlarmUnit)) : "")
                << RepeatName(event.Value(TPDateBook::kRepeatType))
                << (repeating ? Number(event.Value(TPDateBook::kRepeatInterval)) : "")
                << (repeating ? Moment(event.Value(TPDateBook::kRepeatEnd), true) : "")
                << (repeating ? RepeatDaysText(event) : "") << excepted;
            row.Text(event.Note());
            return nullptr;
        });
    result.PassOn(drain, true);
    return result;
}

}  // namespace lodestar
