/*
 * Builds date and time text by walking a pattern from left to right: each run of one letter,
 * whatever its case, picks a date or time part, quoted text is copied, and other characters pass
 * through. Names, separators and the sub-patterns behind t, c and ddddd come from the settings
 * handed to the call, and a sub-pattern is expanded by the same routine calling itself. One
 * settings object is shared by the whole process; readers get a reference to it, so a later
 * replacement shows through references already held. No lock guards it, so a replacement must not
 * overlap a read on another thread.
 */
#include "common/FormatSettings.h"

#include <cctype>
#include <cstdio>

namespace lodestar {

namespace {
FormatSettings& Current() {
    static FormatSettings settings;
    return settings;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Needs `at` to be no greater than the text's size, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

// At least 1 for an `at` inside the text, so a caller that steps by the result moves forward.
size_t RunOf(std::string_view text, size_t at) {
    size_t n = 1;
    while (at + n < text.size() && Lower(text[at + n]) == Lower(text[at])) ++n;
    return n;
}

// `digits` is a least width and cuts nothing: 7 with 2 digits gives "07", 123 with 2 gives "123".
std::string Number(int value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

void Format(std::string& out, std::string_view p, DateTime value, const FormatSettings& fs,
            int depth) {
    // The caller's pattern runs at depth 0 and two nested levels are expanded; a deeper one adds
    // nothing and the outer patterns go on.
    if (depth > 2) return;  // a format that names itself through t, c or ddddd
    DateParts date = DecodeDate(value);
    TimeParts time = DecodeTime(value);
    // Decides whether m or mm means minutes or the month. Each nested pattern starts with its own
    // flag.
    bool lastWasHour = false;
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        char lc = Lower(c);
        if (c == '\'' || c == '"') {
            size_t end = p.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern; `i` then passes the end and the
            // loop stops.
            if (end == std::string_view::npos) end = p.size();
            out.append(p.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (lc == 'a') {
            bool pm = time.hour >= 12;
            if (StartsWithNoCase(p, i, "ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else if (StartsWithNoCase(p, i, "am/pm")) {
                // The marker's letters come from the pattern, so its case is kept: at 15 hours
                // "AM/PM" gives "PM" and "am/pm" gives "pm".
                std::string_view w = p.substr(i + (pm ? 3 : 0), 2);
                out.append(w);
                i += 5;
            } else if (StartsWithNoCase(p, i, "a/p")) {
                out += p[i + (pm ? 2 : 0)];
                i += 3;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        size_t n = RunOf(p, i);
        switch (lc) {
            case 'd':
                if (n == 1 || n == 2)
                    out += Number(date.day, int(n));
                else if (n == 3)
                    out += fs.ShortDayNames[DayOfWeek(value) - 1];
                else if (n == 4)
                    out += fs.LongDayNames[DayOfWeek(value) - 1];
                else if (n == 5)
                    Format(out, fs.ShortDateFormat, value, fs, depth + 1);
                else
                    Format(out, fs.LongDateFormat, value, fs, depth + 1);
                break;
            case 'm':
                // In "h:mm" the mm gives minutes, in "d/mm" the month; three or more letters name
                // the month even after an hour.
                if (lastWasHour && n <= 2)
                    out += Number(time.minute, int(n));
                else if (n <= 2)
                    out += Number(date.month, int(n));
                else if (n == 3)
                    out += fs.ShortMonthNames[date.month - 1];
                else
                    out += fs.LongMonthNames[date.month - 1];
                break;
            case 'y':
                // The year 2007 gives "07" for y or yy and "2007" for a longer run.
                out += n <= 2 ? Number(date.year % 100, 2) : Number(date.year, 4);
                break;
            case 'h': {
                int h = time.hour;
                // A 12-hour clock when an AM/PM marker follows somewhere in the pattern.
                for (size_t k = i; k < p.size(); ++k)
                    if (Lower(p[k]) == 'a' &&
                        (StartsWithNoCase(p, k, "ampm") || StartsWithNoCase(p, k, "am/pm") ||
                         StartsWithNoCase(p, k, "a/p"))) {
                        // Hours 0 and 12 both show as 12, and 15 shows as 3.
                        h %= 12;
                        if (h == 0) h = 12;
                        break;
                    }
                out += Number(h, n >= 2 ? 2 : 1);
                break;
            }
            case 'n':
                out += Number(time.minute, n >= 2 ? 2 : 1);
                break;
            case 's':
                out += Number(time.second, n >= 2 ? 2 : 1);
                break;
            case 'z':
                // 7 milliseconds give "7" for z or zz and "007" from three letters on.
                out += Number(time.millisecond, n >= 3 ? 3 : 1);
                break;
            case 't':
                Format(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs, depth + 1);
                break;
            case 'c':
                Format(out, fs.ShortDateFormat, value, fs, depth + 1);
                out += ' ';
                Format(out, fs.LongTimeFormat, value, fs, depth + 1);
                break;
            case '/':
                out.append(n, fs.DateSeparator);
                break;
            case ':':
                out.append(n, fs.TimeSeparator);
                break;
            default:
                out.append(p.substr(i, n));
                break;
        }
        // Colons and spaces keep the flag, so the minutes in "h : m" are still found; any other
        // run clears it.
        if (lc == 'h')
            lastWasHour = true;
        else if (lc != ':' && lc != ' ')
            lastWasHour = false;
        i += n;
    }
}
}  // namespace

const FormatSettings& CurrentFormatSettings() {
    return Current();
}
void SetFormatSettings(const FormatSettings& settings) {
    Current() = settings;
}

std::string FormatDateTime(std::string_view pattern, DateTime value, const FormatSettings& fs) {
    std::string out;
    Format(out, pattern, value, fs, 0);
    return out;
}

std::string ShortDueDateFormat(std::string_view shortDateFormat, char dateSeparator) {
    // Places count from 1, so 0 means the letter has not been found.
    size_t m = 0, d = 0;
    for (size_t i = 0; i < shortDateFormat.size(); ++i) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(shortDateFormat[i])));
        if (c == 'M' && m == 0) m = i + 1;
        if (c == 'D' && d == 0) d = i + 1;
    }
    std::string sep(1, dateSeparator);
    // "dd/mm/yyyy" has d at 1 and m at 4, which puts the day first; "mm/dd/yyyy" puts the month
    // first, as does a pattern with neither letter.
    return m > d ? "d" + sep + "M" : "M" + sep + "d";
}

}  // namespace lodestar
