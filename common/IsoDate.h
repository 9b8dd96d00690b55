#pragma once
// Date-time numbers as ISO 8601 texts, for the command-line tools and the exports.

#include <optional>
#include <string>

#include "common/DateTime.h"

namespace lodestar {

/// "YYYY-MM-DD" of a day number.
std::string IsoDate(int day);

/// "YYYY-MM-DDTHH:MM:SS" of a date-time number, rounded to the nearest second; nothing outside
/// the years 1 to 9999.
[[nodiscard]] std::optional<std::string> IsoDateTime(DateTime value);

/// The same text into `out` without making a string; its length (19, more only past the year
/// 9999 that rounding can reach), 0 outside the years 1 to 9999.
size_t IsoDateTimeChars(DateTime value, char (&out)[32]);

}  // namespace lodestar
