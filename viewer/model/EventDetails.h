#pragma once
// The captions of the event details page and the shortened description above an event's note.

#include <optional>
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "viewer/model/DrawOps.h"

namespace lodestar {

/// "None", "Daily", "Weekly", "Monthly" (both monthly types) or "Yearly"; none for any other
/// repeat type, which leaves the caption as it was.
std::optional<std::string> RepeatTypeCaption(int repeatType);

/// "No Time" for an untimed event, else both times in the short time format joined by " - ".
std::string EventTimesCaption(bool untimed, DateTime start, DateTime end);

/// The abbreviated weekday name, a blank and the short date.
std::string EventDateCaption(DateTime start);

/// A caption that fits a panel: when the text and 10 pixels are wider than `limit`, characters
/// come off its end until it, "..." and 10 pixels fit, and "..." is appended.
std::string ShortenedCaption(std::string_view text, const TextWidthFunction& width,
                             int limit = 228);

}  // namespace lodestar
