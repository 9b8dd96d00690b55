// lodestar-dump pdb FILE: a database of the handheld's own memo, address, to-do or date book
// application (as lodestar-convert writes them), header, categories and records.

#include <cstdio>

#include "common/ByteReader.h"
#include "common/FileImage.h"
#include "common/IsoDate.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"
#include "handheld/HandheldRecords.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// Decodes one handheld database and prints it as a single JSON object: header, application info,
// then records. Run finds the kind from the type and creator codes, and the kind picks both the
// application-info keys and the record decoder. Header and application info are gathered in one
// tree before the writer starts, so a failure there leaves nothing half printed. Records are built
// and written one by one, and one that is cut short is marked instead of ending the dump. The
// constant is the 24107 days from 1904 to 1970, times 86400 seconds.
constexpr std::uint32_t kSeconds1904To1970 = 2082844800;

// A header date; a value before 1970 when read as 1904 seconds was written as 1970 seconds.
Json HeaderDate(std::uint32_t seconds) {
    if (seconds == 0) return nullptr;
    // Values below the constant are moved up to the 1904 base. For example 86400 becomes
    // 2082931200, which is 24108 days after 1904-01-01 and so 1970-01-02. Zero never gets here: it
    // stands for no date and is printed as null.
    double s = seconds < kSeconds1904To1970 ? seconds + double(kSeconds1904To1970) : seconds;
    return IsoDateTime(EncodeDate(1904, 1, 1) + s / kSecondsPerDay).value_or("");
}

// The result has three shapes, and a reader of the JSON must accept each: null for the no-date
// mark, a date string for a real day, and a plain number for a value that unpacks to no day.
Json PackedDate(std::uint16_t packed) {
    if (packed == kNoPackedDate) return nullptr;
    auto day = UnpackDay(packed);
    if (!day) return packed;  // no calendar day: the raw number
    return IsoDate(*day);
}

// Both bytes must hold the no-time mark for the time to be null; with just one of them set, the
// numbers are printed as they are. The buffer fits the longest text two bytes can give, "255:255",
// which is seven characters and the closing zero.
Json TimeOfDay(std::uint8_t hour, std::uint8_t minute) {
    if (hour == kNoTime && minute == kNoTime) return nullptr;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

// Keeps a text that is absent, printed as null, apart from one that is present but empty.
Json Optional(const std::optional<std::string>& text) {
    return text ? Text(*text) : Json(nullptr);
}

Json ToDoJson(std::string_view data) {
    HandheldToDo t = DecodeToDo(data);
    return {{"due", PackedDate(t.due)},
            {"priority", t.priority},
            {"completed", t.completed},
            {"description", Text(t.description)},
            {"note", Text(t.note)}};
}

// Names and fields are matched by position alone, so kNames must stay in the order in which
// DecodeAddress fills its fields. A field the record does not have is left out of "fields", not
// printed as null.
Json AddressJson(std::string_view data) {
    static constexpr const char* kNames[kAddressFields] = {
        "lastName", "firstName", "company", "phone1",  "phone2", "phone3",  "phone4",
        "phone5",   "address",   "city",    "state",   "zip",    "country", "title",
        "custom1",  "custom2",   "custom3", "custom4", "note"};
    HandheldAddress a = DecodeAddress(data);
    Json fields = Json::object();
    for (size_t i = 0; i < kAddressFields; ++i)
        if (a.fields[i]) fields[kNames[i]] = Text(*a.fields[i]);
    Json labels = Json::array();
    for (auto l : a.phoneLabels) labels.push_back(l);
    // The displayed phone is printed one higher than it is decoded, so a decoded 0 comes out as 1.
    return {{"phoneLabels", std::move(labels)},
            {"displayedPhone", a.displayedPhone + 1},
            {"fields", std::move(fields)}};
}

// Alarm, repeat, exceptions, description and note are optional parts of the record. Each prints as
// null when absent, so every decoded event has the same keys. The end of a repeat goes through
// PackedDate, so a repeat with the no-date mark there has a null "end" inside a repeat that is not
// null.
Json EventJson(std::string_view data) {
    HandheldEvent e = DecodeEvent(data);
    Json out = {{"date", PackedDate(e.date)},
                {"start", TimeOfDay(e.startHour, e.startMinute)},
                {"end", TimeOfDay(e.endHour, e.endMinute)}};
    out["alarm"] =
        e.alarm ? Json{{"advance", e.alarm->advance}, {"unit", e.alarm->unit}} : Json(nullptr);
    if (e.repeat) {
        out["repeat"] = {{"type", e.repeat->type},
                         {"end", PackedDate(e.repeat->end)},
                         {"frequency", e.repeat->frequency},
                         {"repeatOn", e.repeat->repeatOn},
                         {"weekStart", e.repeat->weekStart}};
    } else {
        out["repeat"] = nullptr;
    }
    if (e.exceptions) {
        Json days = Json::array();
        for (auto d : *e.exceptions) days.push_back(PackedDate(d));
        out["exceptions"] = std::move(days);
    } else {
        out["exceptions"] = nullptr;
    }
    out["description"] = Optional(e.description);
    out["note"] = Optional(e.note);
    return out;
}

Json RecordJson(HandheldKind kind, size_t index, const HandheldRecord& r) {
    bool deleted = (r.attributes & kRecordDelete) != 0;
    bool busy = (r.attributes & kRecordBusy) != 0;
    Json out = {{"index", index},
                {"uniqueId", r.uniqueId},
                {"deleted", deleted},
                {"secret", (r.attributes & kRecordSecret) != 0},
                {"dirty", (r.attributes & kRecordDirty) != 0}};
    // In a deleted or busy record the low bits are no category.
    if (deleted || busy) {
        // Only this branch writes "archive"; other records carry a category number and no such
        // key.
        out["archive"] = (r.attributes & kRecordArchive) != 0;
        out["category"] = nullptr;
    } else {
        out["category"] = r.attributes & kRecordCategoryMask;
    }
    // The decoded fields collect in a local object and are merged only after decoding succeeds. A
    // truncated record therefore keeps its index, id and flags and gains "unreadable", but shows
    // no partial fields. Catching the exception here, not in Run, lets the dump go on to the next
    // record.
    try {
        Json fields;
        switch (kind) {
            case HandheldKind::Memos:
                // The outer braces make this an object with one member; the inner pair alone would
                // become an array of two strings.
                fields = {{"text", Text(DecodeMemo(r.data))}};
                break;
            case HandheldKind::ToDos:
                fields = ToDoJson(r.data);
                break;
            case HandheldKind::Addresses:
                fields = AddressJson(r.data);
                break;
            case HandheldKind::DateBook:
                fields = EventJson(r.data);
                break;
        }
        out.update(fields);
    } catch (const TruncatedData&) {
        out["unreadable"] = true;  // the record ends before its layout does
    }
    return out;
}

// Adds its keys to the caller's doc in place, and Run relies on that and ignores the returned
// copy.
Json AppInfoJson(HandheldKind kind, const HandheldAppInfo& info, Json& doc) {
    Json categories = Json::array();
    for (size_t i = 0; i < kCategorySlots; ++i) {
        // Unnamed slots are skipped, but the others keep their own numbers: names in slots 0 and 2
        // alone print as slots 0 and 2, not 0 and 1.
        if (info.categories.names[i].empty()) continue;
        categories.push_back({{"slot", i},
                              {"name", Text(info.categories.names[i])},
                              {"id", info.categories.ids[i]}});
    }
    doc["categories"] = std::move(categories);
    doc["lastCategoryId"] = info.categories.lastUniqueId;
    switch (kind) {
        case HandheldKind::Memos:
            doc["sortOrder"] = info.sortOrder;
            break;
        case HandheldKind::ToDos:
            doc["sortOrder"] = info.sortOrder;
            doc["changedSettings"] = info.changedSettings;
            break;
        case HandheldKind::DateBook:
            doc["startOfWeek"] = info.startOfWeek;
            break;
        case HandheldKind::Addresses: {
            Json labels = Json::array();
            for (const auto& l : info.labels) labels.push_back(Text(l));
            doc["labels"] = std::move(labels);
            doc["renamedLabels"] = info.renamedLabels;
            doc["country"] = info.country;
            doc["sortByCompany"] = info.sortByCompany;
            break;
        }
    }
    return doc;
}

int Run(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args, {});
    if (parsed.positional.size() != 1) throw UsageError{"pdb needs exactly one FILE"};
    const std::string& file = parsed.positional[0];

    HandheldDatabase db;
    try {
        // The image goes as soon as its records are copied out.
        db = ReadHandheldDatabase(ReadWholeFile(file));
    } catch (const NotHandheldDatabase& e) {
        throw LodestarError(file + ": not a database: " + e.what());
    }
    // The kind must be known before anything past the header is decoded, because the application
    // info and the records have a different layout for each application.
    auto kind = KindOf(db.type, db.creator);
    if (!kind)
        throw LodestarError(file + ": not a memo, address, to-do or date book database (type " +
                            Text(db.type).get<std::string>() + ", creator " +
                            Text(db.creator).get<std::string>() + ")");

    Json doc = {{"file", file},
                {"name", Text(db.name)},
                {"kind", std::string(InfoOf(*kind).label)},
                {"type", Text(db.type)},
                {"creator", Text(db.creator)},
                {"attributes", db.attributes},
                {"version", db.version},
                {"created", HeaderDate(db.created)},
                {"modified", HeaderDate(db.modified)},
                {"backedUp", HeaderDate(db.backedUp)},
                {"modificationNumber", db.modificationNumber},
                {"uniqueIdSeed", db.uniqueIdSeed}};
    try {
        AppInfoJson(*kind, DecodeAppInfo(*kind, db.appInfo), doc);
    } catch (const TruncatedData&) {
        throw LodestarError(file + ": the application-info block is too short");
    }
    // The records as they are made, one at a time: a tree of them all is several times the
    // database's size.
    JsonWriter out;
    out.BeginObject();
    // The members of doc are written one by one into an object that stays open, so that "records"
    // can follow them in the same object.
    for (const auto& [key, value] : doc.items()) out.Key(key).Value(value);
    out.Key("records").BeginArray();
    for (size_t i = 0; i < db.records.size(); ++i) out.Value(RecordJson(*kind, i, db.records[i]));
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

Commands::Add registration({"pdb", "pdb FILE",
                            "a memo, address, to-do or date book database of the handheld", Run});

}  // namespace
}  // namespace lodestar::dump
