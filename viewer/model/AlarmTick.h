#pragma once
// The alarm timer's tick over the date book's pending-alarm list, and the alarm box's text.
// The box itself is the caller's: the tick hands each alarm that has fallen due to `show`,
// which returns when the box is closed and may run further ticks meanwhile (the box runs a
// modal loop that keeps delivering timer ticks).

#include <functional>
#include <string>

#include "common/FormatSettings.h"

namespace lodestar {

class TPDateBook;

/// The long date format used when the system gives none.
inline constexpr const char* kFallbackLongDateFormat = "mmmm d, yyyy";

/// The alarm box's text (UTF-8) for the book's current record and its alarm at `moment`: the
/// start of the occurrence alarmed for (for a repeating event, not the first of the series) in
/// the long date format, two blanks, its start and end in the short time format joined by
/// " - ", a line break, the description.
std::string AlarmText(const TPDateBook& book, const FormatSettings& formats, DateTime moment);

/// One tick: walks the pending-alarm list from its last entry to its first; every entry whose
/// moment is not later than now (read from the clock at each entry) is removed, the book's
/// EntryIndex set to its record, and `show` called with the entry's moment. After `show` returns
/// the walk goes on with the entry before, or with the list's last entry when the list has
/// meanwhile become shorter (a nested tick removed entries), so it never reads past the list's end.
/// `show` must read the record at once: a nested tick moves EntryIndex.
void RunAlarmTick(TPDateBook& book, const std::function<void(DateTime moment)>& show);

}  // namespace lodestar
