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
class EventRecordView;

/// The long date format used when the system gives none.
inline constexpr const char* kFallbackLongDateFormat = "mmmm d, yyyy";

/// The alarm box's text (UTF-8) for a record of a date book and its alarm at `moment`: the
/// start of the occurrence alarmed for (for a repeating event, not the first of the series) in
/// the long date format, two blanks, its start and end in the short time format joined by
/// " - ", a line break, the description.
std::string AlarmText(const EventRecordView& event, const FormatSettings& formats, DateTime moment);

/// One tick: walks the pending-alarm list from its last entry to its first; every entry whose
/// moment is not later than now (read from the clock at each entry) is removed and `show` called
/// with the entry's record index (0-based) and moment; the book's EntryIndex stays. After `show`
/// returns the walk goes on with the entry before, or with the list's last entry when the list has
/// meanwhile become shorter (a nested tick removed entries), so it never reads past the list's end.
void RunAlarmTick(TPDateBook& book, const std::function<void(int record, DateTime moment)>& show);

}  // namespace lodestar
