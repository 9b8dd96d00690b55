// The handheld's own databases read as sources by the programs: lodestar-dump of the sample
// databases beside the JSON it must print, the refusals of every program, and every view of
// the window the same on a random desktop file and on its conversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "handheld/HandheldDatabase.h"
#include "tests/dump/DumpSupport.h"
#include "tests/fixtures/RandomFiles.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using dumptest::ReadBack;
using dumptest::RunDump;
using List = std::vector<std::string>;
using Json = nlohmann::json;

const fs::path kGolden = fs::path(LODESTAR_SOURCE_DIR) / "tests" / "golden" / "handheld";
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

class DatabaseSource : public dumptest::DumpFolderTest {};

// The four sample databases (what lodestar-convert makes of the sample data) dumped as the
// desktop files are. LODESTAR_UPDATE_GOLDEN=1 writes the JSON anew after a deliberate change.
TEST_F(DatabaseSource, SampleDatabasesDumpAsTheirDesktopFiles) {
    struct Case {
        List args;
        const char* golden;
    } cases[] = {
        {{"memopad", "MemoDB.pdb"}, "memopad.json"},
        {{"address", "AddressDB.pdb"}, "address.json"},
        {{"todo", "ToDoDB.pdb"}, "todo.json"},
        {{"datebook", "DatebookDB.pdb", "--from", "2026-03-10", "--to", "2026-03-16", "--now",
          "2026-03-14T10:20:30"},
         "datebook.json"},
    };
    const bool update = std::getenv("LODESTAR_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The database's times are the handheld's own: no zone moves them.
        for (const char* zone : {"UTC0", kEastern}) {
            DumpRun r = RunDump(c.args, {.dir = kGolden, .env = {{"TZ", zone}}});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            if (update) std::ofstream(kGolden / c.golden, std::ios::binary) << r.out;
            EXPECT_EQ(r.out, ReadBack(kGolden / c.golden));
        }
    }
}

TEST_F(DatabaseSource, EveryProgramRefusesTheWrongDatabaseWithTheReason) {
    const std::string memos = ReadBack(kGolden / "MemoDB.pdb");
    fixtures::WriteFile((dir_ / "cut.pdb").string(), memos.substr(0, 70));
    std::string pastTheEnd = memos;
    pastTheEnd[0x4C] = '\x40';  // 16,000 records and more listed
    fixtures::WriteFile((dir_ / "list.pdb").string(), pastTheEnd);
    const std::string addressDb = (kGolden / "AddressDB.pdb").string();
    const std::string toDoDb = (kGolden / "ToDoDB.pdb").string();
    const std::string dateDb = (kGolden / "DatebookDB.pdb").string();
    const std::string memoDb = (kGolden / "MemoDB.pdb").string();
    const std::string cut = (dir_ / "cut.pdb").string();
    const std::string list = (dir_ / "list.pdb").string();
    auto ini = [&](const char* section, const char* key, const std::string& file) {
        const fs::path path = dir_ / (std::string(key) + ".ini");
        std::ofstream(path) << "[" << section << "]\n" << key << "=" << file << "\n";
        return path.string();
    };
    struct Case {
        const char* program;
        List args;
        std::string message;
    } cases[] = {
        {LODESTAR_DUMP,
         {"memopad", addressDb},
         addressDb + " is the handheld's address database, not a memo database"},
        {LODESTAR_DUMP,
         {"address", toDoDb},
         toDoDb + " is the handheld's to-do database, not an address database"},
        {LODESTAR_DUMP,
         {"todo", dateDb},
         dateDb + " is the handheld's date book database, not a to-do database"},
        {LODESTAR_DUMP,
         {"datebook", memoDb},
         memoDb + " is the handheld's memo database, not a date book database"},
        {LODESTAR_DUMP,
         {"memopad", cut},
         cut + " cannot be read as a handheld database: shorter than a database header"},
        {LODESTAR_DUMP,
         {"memopad", list},
         list + " cannot be read as a handheld database: the record list runs past the end"},
        {LODESTAR_DUMP,
         {"view", "memos", "--settings", ini("MEMOPAD", "MemoPadFile", dateDb)},
         dateDb + " is the handheld's date book database, not a memo database"},
        {LODESTAR_DUMP,
         {"view", "address", "--settings", ini("ADDRESSBOOK", "AddressBookFile", memoDb)},
         memoDb + " is the handheld's memo database, not an address database"},
        {LODESTAR_EXPORT,
         {"contacts", toDoDb},
         toDoDb + " is the handheld's to-do database, not an address database"},
        {LODESTAR_EXPORT,
         {"calendar", addressDb},
         addressDb + " is the handheld's address database, not a date book database"},
        {LODESTAR_EXPORT,
         {"calendar", "--todo", memoDb},
         memoDb + " is the handheld's memo database, not a to-do database"},
        {LODESTAR_EXPORT,
         {"csv", "todo", list},
         list + " cannot be read as a handheld database: the record list runs past the end"},
        {LODESTAR_EXPORT,
         {"memos", addressDb, "--dir", (dir_ / "out").string()},
         addressDb + " is the handheld's address database, not a memo database"},
        {LODESTAR_CONVERT,
         {"memos", memoDb, "-o", (dir_ / "again.pdb").string()},
         memoDb + " is a database of the handheld already; only desktop data files are "
                  "converted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        DumpRun r = dumptest::RunProgram(c.program, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, fs::path(c.program).filename().string() + ": " + c.message + "\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "again.pdb"));
}

// What a view shows, with what depends on the record order made alike: the record indexes
// and numbers as record ids, a to-do row's sort key without its index, a memo row without its
// number, rows as a set (each view sorts by its own key; the handheld orders its records
// otherwise).
Json Comparable(Json v, const std::vector<std::string>& ids) {
    if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            if (key == "index" && value.is_number_integer()) {
                int i = value.get<int>();
                value = i >= 0 && static_cast<size_t>(i) < ids.size() ? ids[i] : "?";
            } else if (key == "record" && value.is_number_integer()) {
                // A day row's record number, 0 for an hour without an event.
                int n = value.get<int>();
                value = n >= 1 && static_cast<size_t>(n) <= ids.size() ? ids[n - 1] : "none";
            } else if (key == "key" && value.is_string()) {
                std::string s = value.get<std::string>();
                value = s.substr(0, s.rfind("QQ"));
            } else if (key == "text" && value.is_string()) {
                // " 12. Title": the number up to its ". " goes.
                std::string text = value.get<std::string>();
                const size_t digits = text.find_first_not_of(' ');
                const size_t dot = text.find(". ");
                if (digits != std::string::npos && dot != std::string::npos && dot > digits &&
                    text.find_first_not_of("0123456789", digits) == dot)
                    text.erase(0, dot + 2);
                value = text;
            } else {
                value = Comparable(value, ids);
            }
        }
    } else if (v.is_array()) {
        for (auto& e : v) e = Comparable(e, ids);
        if (!v.empty() && v.front().is_object() &&
            (v.front().contains("index") || v.front().contains("record"))) {
            std::sort(v.begin(), v.end(),
                      [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
        }
    }
    return v;
}

// Leaves out a day view's blank rows that are not on the hour.
void OffTheHour(Json& rows) {
    Json kept = Json::array();
    for (const Json& row : rows)
        if (row["record"] != "none" || row["t"].get<std::string>().substr(3) == "00:00")
            kept.push_back(row);
    rows = std::move(kept);
}

class DatabaseViews : public dumptest::DumpFolderTest {
  protected:
    struct Source {
        std::string ini;   // deleted records shown
        std::string live;  // deleted records hidden
        std::vector<std::string> memoIds, addressIds, toDoIds, eventIds;
    };

    // The four files of a seed as desktop files and as their conversions, each set with a
    // settings file that shows deleted records.
    void Make(std::uint32_t seed) {
        const fs::path desk = dir_ / "desktop", hand = dir_ / "handheld";
        fs::create_directories(desk);
        fs::create_directories(hand);
        struct File {
            const char* kind;
            std::string name;
            std::string bytes;
        } files[] = {
            {"memos", "memopad.dat", fixtures::RandomMemoPad(seed, 40)},
            {"addresses", "address.dat", fixtures::RandomAddressBook(seed, 40)},
            {"todos", "todo.dat", fixtures::RandomToDoList(seed, 40)},
            {"datebook", "datebook.dat", fixtures::RandomDateBook(seed, 40, fixtures::UsEastern())},
        };
        for (const File& f : files) {
            fixtures::WriteFile((desk / f.name).string(), f.bytes);
            DumpRun r = dumptest::RunProgram(
                LODESTAR_CONVERT,
                {f.kind, (desk / f.name).string(), "-o", (hand / f.name).string(), "--deleted"},
                {.env = {{"TZ", kEastern}}});
            ASSERT_EQ(r.status, 0) << r.err;
        }
        desktop_ = Describe(desk, "desktop");
        handheld_ = Describe(hand, "handheld");
    }

    Source Describe(const fs::path& folder, const std::string& name) {
        Source s;
        s.ini = (dir_ / (name + ".ini")).string();
        s.live = (dir_ / (name + "-live.ini")).string();
        for (const std::string* ini : {&s.ini, &s.live})
            std::ofstream(*ini) << "[SETTINGS]\nShowDeleted=" << (ini == &s.ini ? 1 : 0) << "\n"
                                << "[MEMOPAD]\nMemoPadFile=" << (folder / "memopad.dat").string()
                                << "\nCategory=99\n"
                                << "[ADDRESSBOOK]\nAddressBookFile="
                                << (folder / "address.dat").string() << "\nCategory=99\n"
                                << "[TODOLIST]\nToDoListFile=" << (folder / "todo.dat").string()
                                << "\nCategory=99\n"
                                << "[DATEBOOK]\nDateBookFile=" << (folder / "datebook.dat").string()
                                << "\n";
        // The record ids in record order, from the file's own layout.
        auto ids = [&](const char* name, auto component) {
            std::vector<std::string> out;
            const std::string bytes = ReadBack(folder / name);
            if (folder.filename() == "handheld") {
                for (const auto& r : ReadHandheldDatabase(bytes).records)
                    out.push_back(std::to_string(r.uniqueId));
            } else {
                component.LoadFromBuffer(bytes);
                for (int i = 0; i < component.RecordCount(); ++i)
                    out.push_back(component.Values(i)[0]);
            }
            return out;
        };
        s.addressIds = ids("address.dat", TPAddressBook());
        s.toDoIds = ids("todo.dat", TPToDoList());
        s.eventIds = ids("datebook.dat", TPDateBook());
        if (folder.filename() == "handheld") {
            for (const auto& r : ReadHandheldDatabase(ReadBack(folder / "memopad.dat")).records)
                s.memoIds.push_back(std::to_string(r.uniqueId));
        } else {
            TPMemoPad pad;
            pad.LoadFromBuffer(ReadBack(folder / "memopad.dat"));
            for (const auto& [title, memo] : pad.Memos())
                s.memoIds.push_back(std::to_string(memo.RecordId));
        }
        return s;
    }

    Json View(const std::string& ini, List args, const std::vector<std::string>& ids) {
        args.insert(args.begin(), "view");
        args.insert(args.end(), {"--settings", ini});
        DumpRun r = RunDump(args, {.env = {{"TZ", kEastern}}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Comparable(Json::parse(r.out), ids);
    }

    Source desktop_, handheld_;
};

TEST_F(DatabaseViews, EveryViewIsTheSameOnBothSources) {
    for (std::uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        Make(seed);
        // Where the handheld's record order shows, the view is compared without what
        // depends on it: the month view's marks take the colour of the first event of the file
        // in their part of the day, grey for a deleted one, so it is compared with the deleted
        // events hidden; the day view's blank row at an event's end depends on the event after
        // it in the file, so blank rows off the hour are left out (OffTheHour).
        struct Case {
            List args;
            std::vector<std::string> Source::*ids;
            std::string Source::*ini = &Source::ini;
        } cases[] = {
            {{"memos"}, &Source::memoIds},
            {{"memos"}, &Source::memoIds, &Source::live},
            {{"address"}, &Source::addressIds},
            {{"todo", "--today", "2026-03-14"}, &Source::toDoIds},
            {{"day", "2026-03-09"}, &Source::eventIds},
            {{"day", "2026-03-14"}, &Source::eventIds},
            {{"day", "2026-04-02"}, &Source::eventIds},
            {{"day", "2026-05-20"}, &Source::eventIds},
            {{"month", "2026-03", "--today", "2026-03-14"}, &Source::eventIds, &Source::live},
            {{"month", "2026-04", "--today", "2026-03-14"}, &Source::eventIds, &Source::live},
            {{"month", "2026-06", "--today", "2026-03-14"}, &Source::eventIds, &Source::live},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args) + " " + handheld_.*c.ini);
            Json h = View(handheld_.*c.ini, c.args, handheld_.*c.ids);
            Json d = View(desktop_.*c.ini, c.args, desktop_.*c.ids);
            if (c.args[0] == "day") {
                OffTheHour(h);
                OffTheHour(d);
            }
            EXPECT_EQ(h, d);
        }
        // The card of each address, found by its record id.
        for (size_t i = 0; i < desktop_.addressIds.size(); i += 7) {
            auto at = std::find(handheld_.addressIds.begin(), handheld_.addressIds.end(),
                                desktop_.addressIds[i]);
            ASSERT_NE(at, handheld_.addressIds.end());
            const std::string j = std::to_string(at - handheld_.addressIds.begin());
            EXPECT_EQ(View(handheld_.ini, {"card", j}, handheld_.addressIds),
                      View(desktop_.ini, {"card", std::to_string(i)}, desktop_.addressIds));
        }
    }
}

}  // namespace
}  // namespace lodestar
