#pragma once
// The date book and the to-do list as iCalendar (RFC 5545): one VEVENT per event with its
// repeat rule, exceptions and alarm, one VTODO per to-do item.

#include <optional>
#include <string>

#include "common/DateTime.h"
#include "common/TimeZone.h"
#include "export/RecordSelection.h"

namespace lodestar {

class TPDateBook;
class TPToDoList;

struct CalendarOptions {
    /// Floating local times (no zone) instead of local times with the zone's TZID.
    bool floating = false;
    /// The zone the date book's local times are in, and the TZID it is written under.
    TimeZoneInfo zone;
    std::string zoneName = "Local";
    /// DTSTAMP of the events and of the to-do items: UTC date-time numbers, by convention the
    /// time their file last changed, so an export of the same file is the same text.
    DateTime eventStamp = kUnixEpochDay;
    DateTime todoStamp = kUnixEpochDay;
};

/// A calendar of the events of `book` and the items of `list` that the selections take;
/// either may be null. An event whose rule gives no day at all is left out. With a drain the
/// text goes there in pieces as it is made.
ExportResult ICalendarExport(const TPDateBook* book, const RecordSelection& events,
                             const TPToDoList* list, const RecordSelection& items,
                             const CalendarOptions& options, const TextDrain& drain = {});

/// The VTIMEZONE component of a zone, its STANDARD and DAYLIGHT parts repeating yearly as the
/// zone's rule says (made with libical).
std::string VTimeZoneText(const TimeZoneInfo& zone, const std::string& name);

/// The name of this process's zone for a TZID: the zone TZ or /etc/localtime names, else the
/// standard part of a POSIX rule in TZ ("EST5EDT"), else "UTC"; never a character that a
/// parameter value would have to quote.
std::string CurrentZoneName();

/// When a file last changed, as a UTC date-time number; nothing when it cannot be asked.
std::optional<DateTime> FileChangeTime(const std::string& path);

}  // namespace lodestar
