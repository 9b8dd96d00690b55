// lodestar-sample DIR --scale: years of data at once, for measuring start, reload and the
// command-line programs on sizes a long-time user reaches. The same --now (and zone) gives the
// same bytes: every choice comes from a seeded generator.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/TimeZone.h"
#include "settings/Settings.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

using Rng = std::mt19937;

const char* const kWords[] = {
    "the",     "meeting", "call",   "buy",      "milk",   "project", "notes",  "garden",
    "invoice", "Friday",  "plan",   "travel",   "ticket", "office",  "ask",    "about",
    "review",  "budget",  "list",   "tomorrow", "and",    "for",     "with",   "caf\xE9",
    "3 pm",    "room",    "12",     "order",    "email",  "phone",   "back",   "new",
    "school",  "car",     "repair", "dinner",   "Monday", "report",  "client", "party"};
const char* const kLastNames[] = {
    "Smith",  "Jones",    "Garc\xED\x61", "M\xFCller", "Brown",  "Okafor", "Nakamura", "Rossi",
    "Dubois", "Kowalski", "Silva",        "Novak",     "Larsen", "Khan",   "O'Brien",  "Van Dijk"};
const char* const kFirstNames[] = {"John", "Mar\xED\x61", "Ken",  "Anna", "Luis",  "Zoe",
                                   "Sam",  "Ada",         "Omar", "Lena", "Chris", "Ines"};
const char* const kStreets[] = {"Main Street", "Mill Road",   "Calle Mayor",
                                "High Street", "Park Avenue", "Lake View"};
const char* const kCities[] = {"Springfield", "Madrid", "Berlin", "Leeds", "Lyon", "Osaka"};

template <size_t N>
const char* Pick(Rng& rng, const char* const (&list)[N]) {
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

int Between(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Words up to `length` bytes, a CR LF every 15 to 70 bytes.
std::string Words(Rng& rng, size_t length) {
    std::string text;
    size_t lineEnd = static_cast<size_t>(Between(rng, 15, 70));
    while (text.size() < length) {
        if (text.size() >= lineEnd) {
            text += "\r\n";
            lineEnd = text.size() + static_cast<size_t>(Between(rng, 15, 70));
        } else if (!text.empty() && text.back() != '\n') {
            text += ' ';
        }
        text += Pick(rng, kWords);
    }
    text.resize(length);
    return text;
}

// A line of words without breaks, `low` to `high` bytes.
std::string Line(Rng& rng, int low, int high) {
    const size_t length = static_cast<size_t>(Between(rng, low, high));
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        text += Pick(rng, kWords);
    }
    text.resize(length);
    return text;
}

std::string Phone(Rng& rng) {
    return "(555) " + std::to_string(Between(rng, 100, 999)) + "-" +
           std::to_string(Between(rng, 1000, 9999));
}

// Memo texts mostly short with a long tail up to 600 bytes; nine category indexes, some
// without an entry; every 17th private, every 53rd deleted;
// every 64th has a drawing in the drawing database.
void WriteMemoPad(const SampleContext& ctx) {
    Rng rng(20260101);
    fixtures::MemoPadBuilder b;
    b.Category(3, "Personal").Category(1, "Business").Category(7, "Travel").Category(2, "Ideas");
    std::gamma_distribution<double> length(2.0, 90.0);
    for (int i = 0; i < kScaleMemos; ++i) {
        fixtures::MemoRecord m;
        m.recordId = kScaleFirstMemoId + i;
        m.text = Words(rng, std::clamp<size_t>(static_cast<size_t>(20 + length(rng)), 20, 600));
        m.category = Between(rng, 0, 8);
        m.privateValue = i % 17 == 0;
        m.status = i % 53 == 0 ? 128 : 0;
        b.Memo(m);
    }
    MakeDirs(ctx.root + "/memopad");
    b.WriteTo(ctx.root + "/memopad/memopad.dat");
}

// A drawing for every 64th memo, each a little different.
void WriteDrawings(const SampleContext& ctx) {
    fixtures::DrawingDbBuilder b("G010G201");
    std::string drawing = fixtures::FilledDrawing(0);
    for (int i = 0; i < kScaleMemos; i += 64) {
        drawing[static_cast<size_t>(i / 64 * 37) % drawing.size()] = '\x5A';
        b.G010(kScaleFirstMemoId + i, "Drawing " + std::to_string(i), drawing);
    }
    MakeDirs(ctx.root + "/Backup");
    b.WriteTo(ctx.root + "/Backup/MemoPlusDrawingDB.PDB");
}

// Names, most with a first name, every third with a company; one to three phones; half with a
// postal address; custom fields on every seventh, a note on every tenth; five categories, every
// 17th private, every 53rd deleted.
void WriteAddressBook(const SampleContext& ctx) {
    Rng rng(20260102);
    fixtures::AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "Customer No.", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal")
        .Category(3, "QuickList")
        .Category(5, "Suppliers");
    for (int i = 0; i < kScaleAddresses; ++i) {
        fixtures::AddressRecord r;
        const std::string n = std::to_string(i);
        r.id = 3000000 + i;
        r.lastName = std::string(Pick(rng, kLastNames)) + (i % 2 ? "" : "-" + n);
        if (i % 6) r.firstName = Pick(rng, kFirstNames);
        if (i % 3 == 0)
            r.company = std::string(Pick(rng, kCities)) + " " + Line(rng, 5, 20) + " Ltd";
        if (i % 5 == 0) r.title = "Manager";
        const int phones = Between(rng, 1, 3);
        for (int p = 0; p < 5; ++p) {
            r.phoneLabelIds[static_cast<size_t>(p)] = Between(rng, 0, 7);
            if (p < phones)
                r.phones[static_cast<size_t>(p)] = r.phoneLabelIds[static_cast<size_t>(p)] == 4
                                                       ? "person" + n + "@example.com"
                                                       : Phone(rng);
        }
        r.displayedPhone = Between(rng, 1, phones);
        if (i % 2 == 0) {
            r.address = std::to_string(Between(rng, 1, 400)) + " " + Pick(rng, kStreets);
            r.city = Pick(rng, kCities);
            r.zip = std::to_string(Between(rng, 10000, 99999));
            if (i % 4 == 0) r.country = "USA";
        }
        if (i % 7 == 0)
            r.custom = {"May " + std::to_string(1 + i % 28), Pick(rng, kFirstNames), "C-" + n, ""};
        if (i % 10 == 0) r.note = Words(rng, static_cast<size_t>(Between(rng, 20, 200)));
        r.category = Between(rng, 0, 5);
        r.isPrivate = i % 17 == 0;
        r.status = i % 53 == 0 ? 128 : 0;
        b.Add(r);
    }
    MakeDirs(ctx.root + "/address");
    b.WriteTo(ctx.root + "/address/address.dat");
}

// Descriptions of 5 to 40 bytes, five priorities, two thirds due within a year either side of
// the day the data is made, every eighth with a note, every fifth completed.
void WriteToDo(const SampleContext& ctx) {
    Rng rng(20260103);
    fixtures::ToDoBuilder b;
    b.Category(1, "Business").Category(2, "Personal").Category(4, "Errands");
    for (int i = 0; i < kScaleToDos; ++i) {
        fixtures::ToDoItem t;
        t.id = 4000000 + i;
        t.description = Line(rng, 5, 40);
        if (i % 3) t.due = fixtures::DueSeconds(ctx.today + Between(rng, -365, 365));
        t.completed = i % 5 == 0;
        t.priority = Between(rng, 1, 5);
        t.isPrivate = i % 17 == 0;
        t.category = Between(rng, 0, 4);
        if (i % 8 == 0) t.note = Words(rng, static_cast<size_t>(Between(rng, 10, 100)));
        t.status = i % 53 == 0 ? 128 : 0;
        b.Add(t);
    }
    MakeDirs(ctx.root + "/todo");
    b.WriteTo(ctx.root + "/todo/todo.dat");
}

// Events over the ten years up to a year after the day the data is made, on the quarter hour;
// every fifth repeats weekly on its start's weekday (half of those until an end, every third
// with two exceptions); every eleventh untimed, every seventh with a note, every sixth with an
// alarm, three categories.
void WriteDateBook(const SampleContext& ctx) {
    Rng rng(20260104);
    const TimeZoneInfo zone = CurrentTimeZone();
    auto seconds = [&](DateTime local) { return fixtures::LocalSeconds(local, zone); };
    fixtures::DateBookBuilder b;
    b.Category(1, "Work").Category(2, "Personal").Category(3, "Business");
    const int firstDay = static_cast<int>(ctx.today) - 9 * 365;
    for (int i = 0; i < kScaleEvents; ++i) {
        fixtures::DateBookEvent e;
        e.id = 5000000 + i;
        const int day = firstDay + Between(rng, 0, 10 * 365);
        const DateTime start = day + Between(rng, 28, 80) / 96.0;
        e.untimed = i % 11 == 0;
        e.start = seconds(e.untimed ? DateTime(day) : start);
        e.end = seconds(e.untimed ? DateTime(day) : start + Between(rng, 1, 8) / 96.0);
        e.description = Line(rng, 6, 36);
        if (i % 7 == 0) e.note = Words(rng, static_cast<size_t>(Between(rng, 10, 120)));
        e.category = Between(rng, 0, 3);
        e.isPrivate = i % 19 == 0;
        e.status = i % 53 == 0 ? 128 : 0;
        if (i % 6 == 0) {
            e.alarm = true;
            e.advance = Between(rng, 5, 30);
            e.unit = 0;
        }
        if (i % 5 == 0) {
            // A rule without an end ends on the last day the sample uses for one (0 would end it
            // in 1970, before it began).
            const std::int32_t end = i % 2 ? seconds(day + Between(rng, 30, 2000))
                                           : seconds(EncodeDate(2037, 12, 31));
            e.repeat = fixtures::Rule(2, Between(rng, 1, 2), end, 1 << (DayOfWeek(day) - 1));
            if (i % 3 == 0)
                e.repeat.exceptions = {seconds(start + 7 * Between(rng, 1, 20)),
                                       seconds(start + 7 * Between(rng, 21, 40))};
        }
        b.Event(e);
    }
    MakeDirs(ctx.root + "/datebook");
    b.WriteTo(ctx.root + "/datebook/datebook.dat");
}

// The settings file that opens the window on the files above, every list on "All" (a category
// entry past the last selects it), so that a start builds every row.
void WriteSettings(const SampleContext& ctx) {
    const std::string root = std::filesystem::absolute(ctx.root).lexically_normal().string();
    const std::string path = ctx.root + "/" + kDefaultSettingsName;
    std::ofstream ini(path, std::ios::binary);
    ini << "[SETTINGS]\r\nActivePage=MemoPad\r\n"
        << "[MEMOPAD]\r\nMemoPadFile=" << root << "/memopad/memopad.dat\r\nCategory=99\r\n"
        << "[ADDRESSBOOK]\r\nAddressBookFile=" << root << "/address/address.dat\r\nCategory=99\r\n"
        << "[DATEBOOK]\r\nDateBookFile=" << root << "/datebook/datebook.dat\r\n"
        << "[TODOLIST]\r\nToDoListFile=" << root << "/todo/todo.dat\r\nCategory=99\r\n";
    ini.close();
    if (!ini) throw std::system_error(errno, std::generic_category(), "cannot write " + path);
}

}  // namespace

void WriteScale(const SampleContext& ctx) {
    WriteMemoPad(ctx);
    WriteDrawings(ctx);
    WriteAddressBook(ctx);
    WriteToDo(ctx);
    WriteDateBook(ctx);
    WriteSettings(ctx);
}

}  // namespace lodestar::sample
