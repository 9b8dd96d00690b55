#pragma once
// The regional date and time formats, in the pattern language of the desktop software (d, m,
// y, h, n, s, am/pm, '/' and ':' for the separators). The window fills them once at start from
// the system's locale; tests set them through the seam below.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/DateTime.h"

namespace lodestar {

struct FormatSettings {
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    /// Sunday first.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    bool operator==(const FormatSettings&) const = default;
};

/// The formats in use: the defaults above until the window or a test sets others.
const FormatSettings& CurrentFormatSettings();
void SetFormatSettings(const FormatSettings& settings);

/// Formats a date-time number with a pattern:
///   d dd ddd dddd ddddd (short date) dddddd (long date), m mm mmm mmmm (a minute right after
///   an hour), yy yyyy, h hh, n nn, s ss, z zzz, t (short time), tt (long time), c (short date
///   and long time), am/pm a/p ampm (the locale's AM/PM strings), / and : (the separators),
///   'text' and "text" taken literally. Letters are matched without regard to case.
std::string FormatDateTime(std::string_view pattern, DateTime value,
                           const FormatSettings& fs = CurrentFormatSettings());

/// The short due-date format: month and day in the order of the short date format, joined by
/// the date separator ("d/M" when the day comes first, else "M/d").
std::string ShortDueDateFormat(std::string_view shortDateFormat, char dateSeparator);

}  // namespace lodestar
