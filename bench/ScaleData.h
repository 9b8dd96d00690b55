#pragma once
// Years of data at once, for the window's benchmarks: 100,000 memos, 50,000 addresses, 50,000
// to-dos and 100,000 events (a fifth of them repeating weekly), about 67 MB, with a settings
// file that names them, all in one folder.

#include <cstdint>
#include <string>

#include "bench/MemoPadSample.h"
#include "bench/Samples.h"
#include "builders/DateBookBuilder.h"

namespace lodestar::bench {

/// 100,000 events from 2020 on, one every 50 minutes; every fifth repeats weekly on its
/// weekday with no end, every seventh has a note, every fifth an alarm.
inline std::string ScaleDateBook(int events = 100000) {
    fixtures::DateBookBuilder b;
    b.Category(1, "Work").Category(2, "Personal");
    for (int i = 0; i < events; ++i) {
        fixtures::DateBookEvent e;
        e.id = i + 1;
        e.start = fixtures::UtcSeconds(2020, 1, 1, 8) + i * 3000;
        e.end = e.start + 3600;
        e.description = "Meeting about item " + std::to_string(i) + " with the team";
        if (i % 7 == 0) e.note = "Agenda:\r\n1. Figures\r\n2. Travel\r\n3. Anything else";
        e.category = i % 3;
        e.untimed = i % 11 == 0;
        e.alarm = i % 5 == 0;
        e.advance = 15;
        if (i % 5 == 0) {
            // Weekly on the start's weekday (bit 0 Sunday), for ever.
            const int weekday = static_cast<int>((e.start / 86400 + 4) % 7);
            e.repeat = fixtures::Rule(2, 1, 0, 1 << weekday);
        }
        b.Event(e);
    }
    return b.Build();
}

/// The four files and a settings file (opening `activePage`) in `folder`; the settings
/// file's path.
inline std::string WriteScaleData(const std::string& folder,
                                  const std::string& activePage = "MemoPad") {
    WriteMemoPadFile(folder + "/memopad.dat");
    fixtures::WriteFile(folder + "/address.dat", AddressBookSample(50000));
    fixtures::WriteFile(folder + "/todo.dat", ToDoSample(50000));
    fixtures::WriteFile(folder + "/datebook.dat", ScaleDateBook());
    const std::string settings = folder + "/Wayfinder.ini";
    fixtures::WriteFile(
        settings, "[SETTINGS]\nActivePage=" + activePage + "\n[MEMOPAD]\nMemoPadFile=" + folder +
                      "/memopad.dat\n[ADDRESSBOOK]\nAddressBookFile=" + folder +
                      "/address.dat\n[DATEBOOK]\nDateBookFile=" + folder +
                      "/datebook.dat\n[TODOLIST]\nToDoListFile=" + folder + "/todo.dat\n");
    return settings;
}

}  // namespace lodestar::bench
