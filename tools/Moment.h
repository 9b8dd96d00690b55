/*
 * Turns option text into a DateTime, or into an empty optional when the text does not match the
 * format as a whole.
 */
#pragma once
// The moments and days the command-line programs take as options.

#include <cstdio>
#include <optional>
#include <string>

#include "common/DateTime.h"

namespace lodestar::tools {

// "YYYY-MM-DD", optionally followed by "THH:MM:SS".
inline std::optional<DateTime> ParseMoment(const std::string& text, bool withTime) {
    int y, mo, d, h = 0, mi = 0, s = 0, used = 0;
    int fields = withTime ? std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h,
                                        &mi, &s, &used)
                          : std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used);
    if (fields != (withTime ? 6 : 3) || static_cast<size_t>(used) != text.size()) return {};
    // The widths in the sscanf format are only upper limits: 2024-1-5 fills three fields and uses
    // all its 8 characters, and is refused here for not having 10.
    if (text.size() != (withTime ? 19u : 10u) || !IsValidDate(y, mo, d)) return {};
    if (h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return {};
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s);
}

}  // namespace lodestar::tools
