/*
 * Turns a desktop memo, to-do, address or date book file into a handheld database, with notes on
 * what was changed or lost. The converter for the kind loads the file through its reader, has the
 * Assembler map the categories, releases the raw image, then encodes the records one by one into
 * pending entries. The Assembler finally gives out unique ids, sorts, cuts to the record limit and
 * fills the database. The category table must be built before the image is released and before the
 * first record, because records look up their slot in it.
 */
#include "handheld/convert/DesktopConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

#include "common/Convert.h"
#include "common/IsoDate.h"
#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "handheld/HandheldRecords.h"

namespace lodestar {

namespace {

// One less than the 16-byte category and label fields, which leaves room for a zero byte.
constexpr size_t kNameLimit = 15;
constexpr size_t kShortTextLimit = 255;
constexpr size_t kLongTextLimit = 4096;
constexpr std::int32_t kNoDueSeconds = 1924992000;  // 2031-01-01, the desktop's no-date threshold

bool IsArchivedStatus(std::int32_t status) {
    return status == 128 || status == 129;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

/// How a text fared on its way into the handheld's rules.
struct TextFate {
    // Both can be set for one text, since what is left before the zero byte may still be over the
    // limit.
    bool cutAtZero = false;
    bool cutAtLimit = false;
};

/// Appends a desktop text as the handheld keeps it: up to its first zero byte, every CR LF and
/// every lone CR as LF, at most `limit` bytes; every other byte unchanged.
TextFate AppendHandheldText(std::string& out, std::string_view text, size_t limit) {
    TextFate fate;
    // The cut at the zero byte comes first, so the limit is measured on the part that is kept.
    if (size_t zero = text.find('\0'); zero != std::string_view::npos) {
        text = text.substr(0, zero);
        fate.cutAtZero = true;
    }
    size_t start = out.size();
    // Without a CR nothing needs replacing, and the text is copied in one piece.
    if (text.find('\r') == std::string_view::npos) {
        out.append(text.substr(0, limit));
    } else {
        out.reserve(start + text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r') {
                out.push_back(text[i]);
            } else {
                out.push_back('\n');
                // Skips the LF of a CR LF pair, whose line end is already written: "a\r\nb\rc"
                // becomes "a\nb\nc".
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            }
        }
        // The limit applies after line ends are converted, because a CR LF pair shrinks to one
        // byte and a text over the limit on the desktop may fit.
        if (out.size() - start > limit) {
            fate.cutAtLimit = true;
            out.resize(start + limit);
        }
        return fate;
    }
    fate.cutAtLimit = text.size() > limit;
    return fate;
}

/// Local seconds since 1970 of a date-time number the date book reader made from whole seconds.
std::int64_t LocalSeconds(DateTime local) {
    // A date-time is a fraction of days in floating point, so the product can fall just beside a
    // whole second. Rounding rather than truncating keeps 10:00:00 from turning into 09:59:59.
    return std::llround((local - kUnixEpochDay) * kSecondsPerDay);
}
// Rounds toward minus infinity, where C++ division rounds toward zero. For times before 1970 this
// matters: -1 / 86400 is 0, but FloorDiv gives -1, the day before the epoch.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
int DayOfSeconds(std::int64_t seconds) {
    return static_cast<int>(FloorDiv(seconds, 86400) + static_cast<std::int64_t>(kUnixEpochDay));
}

/// Where a record goes in the order the handheld's applications rely on.
struct SortKey {
    // The converters give these fields their meaning. To-dos use due date, priority and category
    // name; addresses use two names; events use date and minute. Memos leave the defaults, so
    // their keys compare equal.
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::string text1, text2;
};

// One record between conversion and database. The data is already encoded; uniqueId stays 0 until
// AssignUniqueIds runs.
struct Pending {
    int record = 0;
    std::int32_t id = 0;
    bool deleted = false;
    std::uint8_t attributes = 0;
    std::uint32_t uniqueId = 0;
    SortKey key;
    std::string data;
};

// Collects the records of one conversion and makes the database of them.
class Assembler {
  public:
    // Options and result are held by reference, so both must outlive the Assembler. Notes go into
    // the result as they arise, its database in Finish.
    Assembler(HandheldKind kind, const ConversionOptions& options, Conversion& out)
        : kind_(kind), options_(options), out_(out) {}

    /// The category table from the file's header; `sorted` as the reader sorts its list.
    void BuildCategories(std::string_view image, bool sorted);
    const CategoryTable& Categories() const { return table_; }
    // Takes a position in the category list as the reader orders it. A position outside the list
    // gives slot 0, Unfiled.
    std::uint8_t SlotOf(int position) const {
        return position >= 0 && static_cast<size_t>(position) < slotOfPosition_.size()
                   ? slotOfPosition_[static_cast<size_t>(position)]
                   : 0;
    }

    /// Starts a record; null when it is not written (deleted without --deleted).
    Pending* Begin(int record, std::int32_t id, bool deleted, bool archived, bool secret,
                   int position) {
        // Sets the record that later notes are filed under. This happens even for a deleted record
        // that is then skipped.
        note_ = {record, id, false, {}};
        if (deleted && !options_.deleted) return nullptr;
        // The returned pointer leads into pending_, so it must not be used once another record is
        // begun or this one is dropped.
        Pending& p = pending_.emplace_back();
        p.record = record;
        p.id = id;
        p.deleted = deleted;
        // A deleted record carries the delete and archive flags instead of a category slot. The
        // archive flag is set for deleted records alone.
        if (deleted)
            p.attributes = kRecordDelete | (archived ? kRecordArchive : 0);
        else
            p.attributes = SlotOf(position);
        if (secret) p.attributes |= kRecordSecret;
        return &p;
    }
    /// Drops the record begun last (a loss already reported).
    void Drop() { pending_.pop_back(); }

    // Change reports a value written differently, Loss something that did not get through. Only a
    // loss makes Conversion::Lossy true.
    void Change(std::string what) { Note(false, std::move(what)); }
    void Loss(std::string what) { Note(true, std::move(what)); }

    /// A text of the record begun last, appended with its string's zero byte.
    void Text(std::string& out, std::string_view text, size_t limit, const char* what) {
        // Appends straight to the record's bytes. One text can produce two notes, one for each
        // kind of cut.
        TextFate fate = AppendHandheldText(out, text, limit);
        out.push_back('\0');
        if (fate.cutAtZero) Loss(std::string(what) + " cut at a zero byte");
        if (fate.cutAtLimit)
            Loss(std::string(what) + " longer than " + IntToText(limit) + " bytes, cut");
    }
    // For texts that are encoded later: the zero byte is taken off again because the encoder
    // writes its own.
    std::string Text(std::string_view text, size_t limit, const char* what) {
        std::string out;
        Text(out, text, limit, what);
        out.pop_back();
        return out;
    }

    /// Unique ids, record order and the header; the application-info block as given.
    void Finish(const HandheldAppInfo& info);

    /// The image handed over to the conversion, if any, to let go of in Loaded().
    void HandOver(std::string* image) { image_ = image; }
    /// The desktop file is read (the reader and the category table have what they need of the
    /// image): the handed-over image goes, so the file is held only once, and the list takes
    /// room for `records` at once rather than growing by doubling, which holds it up to three
    /// times over while it moves.
    void Loaded(size_t records) {
        // Swapping with an empty string releases the memory, which clear() need not do. Views into
        // the image are invalid from here on.
        if (image_) std::string().swap(*image_);
        pending_.reserve(records);
    }

  private:
    // Works on a copy of note_, so several notes about one record keep the same record number and
    // id.
    void Note(bool loss, std::string what) {
        ConversionNote n = note_;
        n.loss = loss;
        n.what = std::move(what);
        out_.notes.push_back(std::move(n));
    }
    void AssignUniqueIds();

    HandheldKind kind_;
    const ConversionOptions& options_;
    Conversion& out_;
    CategoryTable table_;
    // Handheld slot for each category position as the reader numbers it, built by BuildCategories
    // and read by SlotOf.
    std::vector<std::uint8_t> slotOfPosition_;
    std::vector<Pending> pending_;
    ConversionNote note_;
    std::string* image_ = nullptr;
};

// Three numberings meet here: a category's place in the file, the key that the header's positions
// table maps to that place, and the handheld slot. Sorting moves places but not keys, so keys link
// the file's order to the reader's. If "Work" is at file place 2 with key 5, it gets slot 5; if
// sorting puts it at place 1, slotOfPosition_[1] becomes 5.
void Assembler::BuildCategories(std::string_view image, bool sorted) {
    FileHeader file;
    try {
        ByteReader in(image);
        file = ReadFileHeader(in, /*sort=*/false);
    } catch (const TruncatedData&) {
        // A file too short for its header is treated as having Unfiled alone, so the loops over
        // places from 1 on do nothing.
        file = FileHeader{};
        file.categories = {"Unfiled"};
    }
    // Two copies are needed: file order decides the slots and notes, the reader's order is what
    // records refer to.
    FileHeader seen = file;
    if (sorted) SortCategoryList(seen.categories, seen.positions);

    // Notes about categories belong to no record, so the current record is cleared first.
    note_ = {};
    const size_t n = file.categories.size();
    // The inverse of the header's positions table. A place that no key points to stays at -1, and
    // when several keys share a place the highest one wins.
    std::vector<int> keyAt(n, -1);  // file position -> the key the reader gave it
    for (size_t key = 0; key < file.positions.size(); ++key)
        if (file.positions[key] > 0)
            keyAt[static_cast<size_t>(file.positions[key])] = static_cast<int>(key);

    // Zero means no slot has been given. A key left at zero sends its records to Unfiled.
    std::array<int, 17> slotOfKey;
    slotOfKey.fill(0);
    std::array<bool, kCategorySlots> used{};
    used[0] = true;
    // Keys 1 to 15 claim the slot of the same number before another key looks for a free one. In a
    // single pass, an outside key could take a slot that a later category is entitled to.
    for (size_t p = 1; p < n; ++p) {
        int key = keyAt[p];
        if (key >= 1 && key < static_cast<int>(kCategorySlots)) {
            slotOfKey[static_cast<size_t>(key)] = key;
            used[static_cast<size_t>(key)] = true;
        }
    }
    table_.names[0] = "Unfiled";
    for (size_t p = 1; p < n; ++p) {
        const std::string& name = file.categories[p];
        int key = keyAt[p];
        if (key < 0) {
            Loss("category " + Quoted(name) +
                 " left out: no record can be in it (its index has no place or a later category "
                 "has it)");
            continue;
        }
        int slot = slotOfKey[static_cast<size_t>(key)];
        // Keys outside 1 to 15 take the lowest free slot: with 0 to 3 in use, key 16 gets slot 4.
        if (slot == 0) {
            auto free = std::find(used.begin(), used.end(), false);
            if (free == used.end()) {
                Loss("category " + Quoted(name) +
                     " left out: all 15 categories are taken; its records go to Unfiled");
                continue;
            }
            *free = true;
            slot = static_cast<int>(free - used.begin());
            slotOfKey[static_cast<size_t>(key)] = slot;
        }
        table_.names[static_cast<size_t>(slot)] =
            Text(name, kNameLimit, ("category name " + Quoted(name)).c_str());
    }
    // Ids equal slot numbers, and a bit is set for each named slot. Names in slots 0, 1 and 5 give
    // renamed = 0x0023. Bit 0 is set too, because slot 0 is named Unfiled.
    for (size_t i = 0; i < kCategorySlots; ++i) {
        table_.ids[i] = static_cast<std::uint8_t>(i);
        if (!table_.names[i].empty()) table_.renamed |= static_cast<std::uint16_t>(1u << i);
    }
    table_.lastUniqueId = kCategorySlots - 1;

    // Positions that no key reaches keep slot 0, so their records land in Unfiled.
    slotOfPosition_.assign(seen.categories.size(), 0);
    for (size_t key = 0; key < seen.positions.size(); ++key) {
        int position = seen.positions[key];
        if (position > 0)
            slotOfPosition_[static_cast<size_t>(position)] =
                static_cast<std::uint8_t>(slotOfKey[key]);
    }
}

// Gives the pending records distinct ids, keeping a desktop id where it is in range and not yet
// used. Ids 5, 5, 0, 9 become 5, 10, 11, 9: the first 5 and the 9 are kept, and the others are
// numbered from the highest kept id plus one.
void Assembler::AssignUniqueIds() {
    // Kept ids first, in desktop order; a record id taken already or out of range gets a new one.
    // The bitmap of ids in use reaches only as far as the ids do.
    auto fits = [](std::int32_t id) {
        return id >= 1 && static_cast<std::uint32_t>(id) <= kLargestUniqueId;
    };
    std::uint32_t most = 0;
    for (const auto& p : pending_)
        if (fits(p.id)) most = std::max(most, static_cast<std::uint32_t>(p.id));
    // Indexed by the id itself, hence one entry more than the highest id; entry 0 is never handed
    // out.
    std::vector<bool> taken(static_cast<size_t>(most) + 1, false);
    auto take = [&](std::uint32_t id) {
        if (id >= taken.size()) taken.resize(static_cast<size_t>(id) + 1, false);
        taken[id] = true;
    };
    // Pointers into pending_, which must not grow or shrink until the loop below is done.
    std::vector<Pending*> fresh;
    for (auto& p : pending_) {
        auto id = static_cast<std::uint32_t>(p.id);
        // The range test must come first: a negative id cast to unsigned would index far beyond
        // the bitmap.
        if (fits(p.id) && !taken[id]) {
            take(id);
            p.uniqueId = id;
        } else {
            fresh.push_back(&p);
        }
    }
    std::uint32_t next = most + 1;
    std::uint32_t low = 1;  // once the numbers above run out, the lowest unused ones
    for (Pending* p : fresh) {
        std::uint32_t id = next;
        if (next <= kLargestUniqueId) {
            ++next;
        } else {
            while (low < taken.size() && taken[low]) ++low;
            // low never moves back, since an id once taken stays taken, so the whole search passes
            // over the bitmap just once.
            id = low;
        }
        take(id);
        p->uniqueId = id;
    }
}

void Assembler::Finish(const HandheldAppInfo& info) {
    // Ids are given before sorting, so that among records with the same desktop id the first in
    // desktop order keeps it.
    AssignUniqueIds();
    auto before = [](const Pending& a, const Pending& b) {
        // Deleted records go behind the others whatever their keys say.
        if (a.deleted != b.deleted) return b.deleted;
        if (a.key.first != b.key.first) return a.key.first < b.key.first;
        if (a.key.second != b.key.second) return a.key.second < b.key.second;
        if (int c = CompareTextAscii(a.key.text1, b.key.text1); c != 0) return c < 0;
        return CompareTextAscii(a.key.text2, b.key.text2) < 0;
    };
    // Memo keys are equal, so for memos sorting only moves deleted records to the end, and without
    // those there is nothing to do. The sort is stable, so records with equal keys stay in desktop
    // order.
    if (kind_ != HandheldKind::Memos || options_.deleted)
        std::stable_sort(pending_.begin(), pending_.end(), before);
    // Cutting after the sort takes records from the end, which means deleted ones go first. A loss
    // is noted for each record left out.
    if (pending_.size() > kMostRecords) {
        for (size_t i = kMostRecords; i < pending_.size(); ++i) {
            note_ = {pending_[i].record, pending_[i].id, false, {}};
            Loss("left out: a database holds at most 65535 records");
        }
        pending_.resize(kMostRecords);
    }

    const HandheldKindInfo& k = InfoOf(kind_);
    HandheldDatabase& db = out_.db;
    db.name = std::string(k.name);
    db.attributes = kDatabaseBackup;
    db.version = 0;
    db.created = db.modified = options_.now;
    db.type = std::string(kDataType);
    db.creator = std::string(k.creator);
    // The converters fill in the fields of their own kind; the category table is put in here for
    // all four.
    HandheldAppInfo withTable = info;
    withTable.categories = table_;
    db.appInfo = EncodeAppInfo(kind_, withTable);
    db.records.reserve(pending_.size());
    std::uint32_t highest = 0;
    for (auto& p : pending_) {
        highest = std::max(highest, p.uniqueId);
        db.records.push_back({p.attributes, p.uniqueId, std::move(p.data)});
    }
    // The seed is one above the highest id in use, such as 43 after 42, or 0 for an empty
    // database.
    db.uniqueIdSeed = db.records.empty() ? 0 : highest + 1;
    // The notes on records over the limit were added last, so sorting by record puts them beside
    // the earlier ones. Being stable, the sort keeps the order within a record.
    std::stable_sort(
        out_.notes.begin(), out_.notes.end(),
        [](const ConversionNote& a, const ConversionNote& b) { return a.record < b.record; });
}

// --- memo pad -------------------------------------------------------------------------------

HandheldAppInfo ConvertMemos(std::string_view image, Assembler& a, Conversion& out) {
    TPMemoPad pad;
    pad.LoadFromBuffer(image);
    out.truncated = pad.Truncated();
    // Must come before Loaded, which may empty the string that image views.
    a.BuildCategories(image, /*sorted=*/true);
    a.Loaded(pad.Memos().size());
    const auto& memos = pad.Memos();
    for (size_t i = 0; i < memos.size(); ++i) {
        const TPMemo& m = memos[i].second;
        // Records are numbered from 1 in the notes.
        Pending* p = a.Begin(static_cast<int>(i) + 1, m.RecordId, m.IsDeleted,
                             IsArchivedStatus(m.Status & 0xFF), m.IsPrivate, m.Category);
        if (!p) continue;
        // A memo record is just its text and a zero byte, so the text goes directly into the data,
        // with one byte reserved for the zero.
        p->data.reserve(m.Text.size() + 1);
        a.Text(p->data, m.Text, kLongTextLimit, "memo text");
    }
    return {};
}

// --- to-do list -----------------------------------------------------------------------------

std::int32_t IntValue(const RecordStore& records, size_t record, int value) {
    // A value that is not a number reads as 0.
    return TryStrToInt(records.Value(record, static_cast<size_t>(value))).value_or(0);
}

HandheldAppInfo ConvertToDos(std::string_view image, Assembler& a, Conversion& out) {
    TPToDoList list;
    list.LoadFromBuffer(image);
    out.truncated = list.Truncated();
    a.BuildCategories(image, /*sorted=*/true);
    a.Loaded(list.Count());
    const RecordStore& records = list.Records();
    for (size_t i = 0; i < list.Count(); ++i) {
        // Selects the entry that IsDeleted, IsPrivate, Description and the like answer for, so it
        // must come before them in each round.
        list.SetEntryIndex(static_cast<int>(i));
        std::int32_t status = IntValue(records, i, TPToDoList::kStatus);
        int position = IntValue(records, i, TPToDoList::kCategory);
        Pending* p =
            a.Begin(static_cast<int>(i) + 1, IntValue(records, i, TPToDoList::kRecordId),
                    list.IsDeleted(), IsArchivedStatus(status), list.IsPrivate(), position);
        if (!p) continue;
        HandheldToDo todo;
        std::int32_t due = IntValue(records, i, TPToDoList::kDueDate);
        if (due < kNoDueSeconds) {
            auto packed = PackDay(DayOfSeconds(due));
            if (packed)
                todo.due = *packed;
            else
                a.Loss("due date before 1904, written without one");
        }
        todo.completed = list.IsCompleted();
        // Only the low byte counts, then it is held to 1 to 5: 0 is written as 1 and 7 as 5, each
        // with a note.
        int priority = IntValue(records, i, TPToDoList::kPriority) & 0xFF;
        todo.priority = static_cast<std::uint8_t>(std::clamp(priority, 1, 5));
        if (todo.priority != priority)
            a.Change("priority " + IntToText(priority) + " written as " + IntToText(todo.priority));
        todo.description = a.Text(list.Description(), kShortTextLimit, "description");
        todo.note = a.Text(list.Note(), kLongTextLimit, "note");
        // Two bytes of due date, one of priority, then both strings with their zero bytes.
        p->data.reserve(3 + todo.description.size() + 1 + todo.note.size() + 1);  // as laid out
        AppendToDo(p->data, todo);
        // Undated to-dos sort last, because kNoPackedDate (0xFFFF) is above every packed date.
        // Ties go by priority, then by category name.
        p->key.first = todo.due;
        p->key.second = todo.priority;
        p->key.text1 = a.Categories().names[p->attributes & kRecordCategoryMask];
    }
    return {};
}

// --- address book ---------------------------------------------------------------------------

HandheldAppInfo ConvertAddresses(std::string_view image, Assembler& a, Conversion& out) {
    TPAddressBook book;
    book.LoadFromBuffer(image);
    out.truncated = book.Truncated();
    a.BuildCategories(image, /*sorted=*/true);
    a.Loaded(book.Count());

    // The labels start as the built-in set, and the loop below replaces those the desktop file has
    // renamed.
    HandheldAppInfo info;
    for (size_t j = 0; j < kAddressLabels; ++j)
        info.labels[j] = std::string(DefaultAddressLabels()[j]);
    info.country = kUnitedStates;
    for (int k = 1; k <= 4; ++k) {
        const std::string& label = book.CustomLabel(k);
        std::string written = a.Text(label, kNameLimit, ("custom label " + Quoted(label)).c_str());
        // An empty custom label keeps the built-in one, and its renamed bit stays clear.
        if (written.empty()) continue;
        info.labels[kAddrCustom1 + static_cast<size_t>(k) - 1] = std::move(written);
        // The bit is the label's index: custom 1 is label 14 and sets 0x4000.
        info.renamedLabels |= 1u << (kAddrCustom1 + static_cast<size_t>(k) - 1);
    }

    const RecordStore& records = book.Records();
    // Desktop value index of each handheld field.
    static constexpr int kSourceOf[kAddressFields] = {TPAddressBook::kLastName,
                                                      TPAddressBook::kFirstName,
                                                      TPAddressBook::kCompany,
                                                      TPAddressBook::kPhone1LabelId + 1,
                                                      TPAddressBook::kPhone1LabelId + 3,
                                                      TPAddressBook::kPhone1LabelId + 5,
                                                      TPAddressBook::kPhone1LabelId + 7,
                                                      TPAddressBook::kPhone1LabelId + 9,
                                                      TPAddressBook::kAddress,
                                                      TPAddressBook::kCity,
                                                      TPAddressBook::kState,
                                                      TPAddressBook::kZip,
                                                      TPAddressBook::kCountry,
                                                      TPAddressBook::kTitle,
                                                      TPAddressBook::kCustom1,
                                                      TPAddressBook::kCustom1 + 1,
                                                      TPAddressBook::kCustom1 + 2,
                                                      TPAddressBook::kCustom1 + 3,
                                                      TPAddressBook::kNote};
    // Used in notes; the order must match kSourceOf and the AddressField values, since one index
    // runs through all three.
    static constexpr const char* kFieldNames[kAddressFields] = {
        "last name", "first name", "company",  "phone 1",  "phone 2", "phone 3", "phone 4",
        "phone 5",   "address",    "city",     "state",    "zip",     "country", "title",
        "custom 1",  "custom 2",   "custom 3", "custom 4", "note"};
    for (size_t i = 0; i < book.Count(); ++i) {
        book.SetEntryIndex(static_cast<int>(i));
        std::int32_t status = IntValue(records, i, TPAddressBook::kStatus);
        Pending* p = a.Begin(static_cast<int>(i) + 1,
                             IntValue(records, i, TPAddressBook::kRecordId), book.IsDeleted(),
                             IsArchivedStatus(status), book.IsPrivate(), book.CategoryPosition());
        if (!p) continue;
        HandheldAddress address;
        for (size_t f = 0; f < kAddressFields; ++f) {
            // Phone labels and numbers alternate on the desktop, so the number of phone k is at
            // kPhone1LabelId + 2k - 1.
            std::string_view value = records.Value(i, static_cast<size_t>(kSourceOf[f]));
            size_t limit = f == kAddrNote ? kLongTextLimit : kShortTextLimit;
            std::string text = a.Text(value, limit, kFieldNames[f]);
            // Empty fields stay unset, so AppendAddress neither marks nor writes them.
            if (!text.empty()) address.fields[f] = std::move(text);
        }
        for (int k = 1; k <= 5; ++k) {
            int id = book.PhoneLabelId(k);
            // AppendAddress keeps four bits of a label, so an unchecked 18 would turn into 2. Ids
            // outside 0 to 7 are replaced by 3 and noted.
            if (id < 0 || id > 7) {
                a.Change("phone " + IntToText(k) + " label " + IntToText(id) + " written as Other");
                id = 3;
            }
            address.phoneLabels[static_cast<size_t>(k) - 1] = static_cast<std::uint8_t>(id);
        }
        // The desktop counts phones from 1 and the handheld from 0; a value outside 1 to 5 shows
        // the first phone.
        int shown = IntValue(records, i, TPAddressBook::kDisplayedPhone);
        address.displayedPhone =
            shown >= 1 && shown <= 5 ? static_cast<std::uint8_t>(shown - 1) : 0;
        AppendAddress(p->data, address);
        const auto& last = address.fields[kAddrLastName];
        const auto& company = address.fields[kAddrCompany];
        // An entry without a last name is sorted by its company, among the last names of the
        // others.
        p->key.text1 = last ? *last : company.value_or("");
        p->key.text2 = address.fields[kAddrFirstName].value_or("");
    }
    return info;
}

// --- date book ------------------------------------------------------------------------------

const char* UnitName(int unit) {
    // The unit must be 0 to 2; AlarmOf corrects it before calling.
    static constexpr const char* kUnits[] = {"minutes", "hours", "days"};
    return kUnits[unit];
}

/// Hour and minute of local seconds; the seconds are dropped.
std::pair<std::uint8_t, std::uint8_t> TimeOf(std::int64_t local) {
    // The floored day keeps the remainder at 0 or above before 1970 too: -60 seconds leaves 86340,
    // which is 23:59.
    std::int64_t r = local - FloorDiv(local, 86400) * 86400;
    return {static_cast<std::uint8_t>(r / 3600), static_cast<std::uint8_t>(r % 3600 / 60)};
}

HandheldAlarm AlarmOf(const TPDateBook& book, Assembler& a) {
    std::int64_t advance = book.AlarmAdvance();
    int unit = book.AlarmUnit();
    if (unit < 0 || unit > 2) {
        a.Change("alarm unit " + IntToText(unit) + " taken as minutes");
        unit = 0;
    }
    if (advance < 0) {
        a.Change("alarm advance " + IntToText(advance) + " written as 0");
        advance = 0;
    }
    // The handheld counts at most 99 units: a larger advance moves to the next unit when it
    // divides exactly.
    const std::int64_t original = advance;
    // The loop changes advance and unit, so the values as read are kept for the note.
    const int originalUnit = unit;
    // 7200 minutes become 120 hours and then 5 days. 100 minutes do not divide by 60 and end up as
    // 99 minutes below.
    while (advance > 99 && unit < 2) {
        const int step = unit == 0 ? 60 : 24;
        if (advance % step != 0) break;
        advance /= step;
        ++unit;
    }
    if (advance > 99) {
        a.Change("alarm " + IntToText(original) + " " + UnitName(originalUnit) +
                 " before written as 99 " + UnitName(unit));
        advance = 99;
    }
    // The advance is 0 to 99 by now, so it fits the signed byte.
    return HandheldAlarm{static_cast<std::int8_t>(advance), static_cast<std::uint8_t>(unit)};
}

/// The repeat block of a repeating event; none when the viewer would never show the rule.
std::optional<HandheldRepeat> RepeatOf(const TPDateBook& book, int type, int day,
                                       std::uint16_t date, Assembler& a) {
    // Expects a type from kRepeatDaily to kRepeatYearly, which the caller has checked, and date as
    // the packed form of day.
    HandheldRepeat r;
    r.type = static_cast<std::uint8_t>(type);
    // Only the low byte counts, so an interval of 256 reads as 0 and is written as 1.
    int interval = book.RepeatInterval() & 0xFF;
    if (interval == 0 || interval > 99) {
        int written = interval == 0 ? 1 : 99;
        a.Change("repeat interval " + IntToText(interval) + " written as " + IntToText(written));
        interval = written;
    }
    r.frequency = static_cast<std::uint8_t>(interval);
    const int endDay = DayOfSeconds(LocalSeconds(book.RepeatEnd()));
    // With the end moved to the event's own date, the repeat block stays valid and covers the
    // first day alone.
    if (endDay < day) {
        a.Change("repeat end " + IsoDate(endDay) +
                 " before the event's date, written as that date");
        r.end = date;
    } else {
        // A day beyond the last the handheld can date means no end; every earlier one is kept.
        r.end = PackDay(endDay).value_or(kNoPackedDate);
    }
    const int weekday = DayOfWeek(day) - 1;  // 0 Sunday
    switch (type) {
        case kRepeatWeekly: {
            // One bit per weekday with Sunday as bit 0. An empty mask on a Wednesday event becomes
            // 1 << 3 = 8.
            int mask = book.RepeatDayValue() & 0x7F;
            if (mask == 0) {
                a.Change("weekly repeat on no day, written as on the event's weekday");
                mask = 1 << weekday;
            }
            r.repeatOn = static_cast<std::uint8_t>(mask);
            break;
        }
        case kRepeatMonthlyByWeekday: {
            int onDay = book.RepeatDayValue(), week = book.RepeatWeekValue();
            if (onDay < 0 || onDay > 6 || week < 0 || week > 4) {
                a.Loss("left out: its monthly repeat on weekday " + IntToText(onDay) + " of week " +
                       IntToText(week) + " never occurs");
                // The caller drops the record when it gets none; the loss is already noted here.
                return std::nullopt;
            }
            // Week and weekday share one byte, from 0 to 34: week 1 with weekday 2 gives 9.
            r.repeatOn = static_cast<std::uint8_t>(week * 7 + onDay);
            break;
        }
        default:
            r.repeatOn = 0;  // daily, monthly by date and yearly take all from the event's date
            break;
    }
    return r;
}

HandheldAppInfo ConvertEvents(std::string_view image, Assembler& a, Conversion& out) {
    TPDateBook book;
    book.LoadFromBuffer(image);
    out.truncated = book.Truncated();
    a.BuildCategories(image, /*sorted=*/false);
    a.Loaded(static_cast<size_t>(book.RecordCount()));
    const RecordStore& records = book.Records();
    const size_t count = static_cast<size_t>(book.RecordCount());
    // Groups the exceptions by record once, so that the loop finds an event's own days by its
    // index.
    std::vector<std::vector<int>> exceptionDays(count);
    for (const auto& e : book.ExceptionIndex())
        exceptionDays[static_cast<size_t>(e.record)].push_back(e.day);

    for (size_t i = 0; i < count; ++i) {
        book.SetEntryIndex(static_cast<int>(i));
        std::int32_t status = IntValue(records, i, TPDateBook::kStatus);
        Pending* p = a.Begin(static_cast<int>(i) + 1, IntValue(records, i, TPDateBook::kRecordId),
                             book.IsDeleted(), IsArchivedStatus(status), book.IsPrivate(),
                             IntValue(records, i, TPDateBook::kCategory));
        if (!p) continue;
        // A ConvertError from one event costs that event alone: the record begun last is dropped
        // and the loop goes on.
        try {
            HandheldEvent e;
            const std::int64_t start = LocalSeconds(book.StartDateTime());
            const int day = DayOfSeconds(start);
            auto date = PackDay(day);
            // Without a packable date the event cannot be stored, so the record is dropped after
            // its loss is noted.
            if (!date) {
                a.Loss("left out: its date " + IsoDate(day) + " is outside 1904 to 2031");
                a.Drop();
                continue;
            }
            e.date = *date;
            // An untimed event keeps the kNoTime defaults in its four time bytes.
            if (!book.IsUntimed()) {
                std::tie(e.startHour, e.startMinute) = TimeOf(start);
                const std::int64_t end = LocalSeconds(book.EndDateTime());
                // The record has one date for start and end. TimeOf drops the day, so an event
                // from 22:00 to 01:00 would otherwise end before it starts.
                if (DayOfSeconds(end) > day) {
                    a.Change("end on a later day, written as 23:59");
                    e.endHour = 23;
                    e.endMinute = 59;
                } else if (end < start) {
                    a.Change("end before the start, written as the start time");
                    e.endHour = e.startHour;
                    e.endMinute = e.startMinute;
                } else {
                    std::tie(e.endHour, e.endMinute) = TimeOf(end);
                }
            }
            if (book.AlarmSet()) e.alarm = AlarmOf(book, a);
            const int type = book.RepeatType();
            // Other types make a single event, which has neither a repeat block nor an exception
            // list.
            if (type >= kRepeatDaily && type <= kRepeatYearly) {
                e.repeat = RepeatOf(book, type, day, e.date, a);
                if (!e.repeat) {
                    a.Drop();
                    continue;
                }
                std::vector<std::uint16_t> days;
                for (int d : exceptionDays[i]) {
                    if (auto packed = PackDay(d))
                        days.push_back(*packed);
                    else
                        a.Loss("exception on " + IsoDate(d) + " left out: outside 1904 to 2031");
                }
                // unique removes only neighbours that are equal, so the days have to be sorted
                // first.
                std::sort(days.begin(), days.end());
                days.erase(std::unique(days.begin(), days.end()), days.end());
                if (!days.empty()) e.exceptions = std::move(days);
            }
            // The description is set even when empty, so its flag and zero byte are written for
            // every event kept. An empty note is left out.
            e.description = a.Text(book.Description(), kShortTextLimit, "description");
            std::string note = a.Text(book.Note(), kLongTextLimit, "note");
            if (!note.empty()) e.note = std::move(note);
            AppendEvent(p->data, e);
            // Repeating events first, then by date and start, an untimed event first of its day.
            if (!e.repeat) {
                // Repeating events keep the default key of 0, so adding 1 puts dated events behind
                // them. A start at 9:30 gives 9 * 60 + 30 = 570, and -1 puts an untimed event
                // before midnight's 0.
                p->key.first = 1 + static_cast<std::int64_t>(e.date);
                p->key.second = e.Untimed() ? -1 : e.startHour * 60 + e.startMinute;
            }
        } catch (const ConvertError& error) {
            a.Loss(std::string("left out: ") + error.what());
            a.Drop();
        }
    }
    return {};
}

// `owned`, when given, holds the bytes `image` views; it is emptied once they are read.
Conversion Convert(HandheldKind kind, std::string_view image, std::string* owned,
                   const ConversionOptions& options) {
    // Checked before a reader sees the bytes, so a handheld database is refused with its own
    // error.
    if (LooksLikeHandheldDatabase(image))
        throw AlreadyHandheldDatabase(
            "is a database of the handheld already; only desktop data "
            "files are converted");
    Conversion out;
    Assembler a(kind, options, out);
    a.HandOver(owned);
    // The records are put in order once the reader is gone: the sort's room and the reader's
    // records are never held at once.
    HandheldAppInfo info;
    switch (kind) {
        case HandheldKind::Memos:
            info = ConvertMemos(image, a, out);
            break;
        case HandheldKind::ToDos:
            info = ConvertToDos(image, a, out);
            break;
        case HandheldKind::Addresses:
            info = ConvertAddresses(image, a, out);
            break;
        case HandheldKind::DateBook:
            info = ConvertEvents(image, a, out);
            break;
    }
    // Must run after the converter, since it needs the full list of records and the category
    // table.
    a.Finish(info);
    return out;
}

}  // namespace

// Notes of changed values do not count, so a conversion can have notes and still not be lossy.
bool Conversion::Lossy() const {
    return std::any_of(notes.begin(), notes.end(), [](const ConversionNote& n) { return n.loss; });
}

Conversion ConvertDesktopFile(HandheldKind kind, std::string&& image,
                              const ConversionOptions& options) {
    // Moved into a local string that Convert both views and may empty, so the file's bytes can go
    // before the database is built.
    std::string owned = std::move(image);
    return Convert(kind, owned, &owned, options);
}

Conversion ConvertDesktopFile(HandheldKind kind, std::string_view image,
                              const ConversionOptions& options) {
    // The caller keeps the bytes: without an owned string, Loaded releases nothing.
    return Convert(kind, image, nullptr, options);
}

}  // namespace lodestar
