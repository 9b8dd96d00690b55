/*
 * Turns an event's repeat type, times, date and description into the strings shown for it; each
 * function works alone and keeps no state.
 */
#include "viewer/model/EventDetails.h"

#include "common/FormatSettings.h"

namespace lodestar {

std::optional<std::string> RepeatTypeCaption(int repeatType) {
    switch (repeatType) {
        case 0:
            return "None";
        case 1:
            return "Daily";
        case 2:
            return "Weekly";
        case 3:
        case 4:
            return "Monthly";
        case 5:
            return "Yearly";
        default:
            return std::nullopt;
    }
}

std::string EventTimesCaption(bool untimed, DateTime start, DateTime end) {
    if (untimed) return "No Time";
    return FormatDateTime("t", start) + " - " + FormatDateTime("t", end);
}

std::string EventDateCaption(DateTime start) {
    return FormatDateTime("ddd " + CurrentFormatSettings().ShortDateFormat, start);
}

std::string ShortenedCaption(std::string_view text, const TextWidthFunction& width, int limit) {
    std::string caption(text);
    // With the default limit of 228, a text up to 218 pixels wide comes back whole.
    if (width(caption) + 10 <= limit) return caption;
    while (!caption.empty() && width(caption + "...") + 10 > limit) caption.pop_back();
    // Where not even the dots fit, the loop ends on an empty caption and the dots are returned
    // alone.
    return caption + "...";
}

}  // namespace lodestar
