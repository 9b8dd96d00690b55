// The captions of the event details page and the shortened header of the note page.

#include "viewer/model/EventDetails.h"

#include <gtest/gtest.h>

#include "common/FormatSettings.h"

namespace lodestar {
namespace {

TEST(EventDetails, RepeatTypeCaptions) {
    // The index is the repeat type. Types 3 and 4 share one caption, and a type outside 0 to 5
    // gives no caption at all instead of a default one.
    const char* captions[] = {"None", "Daily", "Weekly", "Monthly", "Monthly", "Yearly"};
    for (int type = 0; type <= 5; ++type) EXPECT_EQ(RepeatTypeCaption(type), captions[type]);
    EXPECT_EQ(RepeatTypeCaption(6), std::nullopt);
    EXPECT_EQ(RepeatTypeCaption(-1), std::nullopt);
}

TEST(EventDetails, TimesAndDateCaptions) {
    SetFormatSettings(FormatSettings{});
    DateTime start = EncodeDateTime(2001, 3, 5, 9, 0, 0),
             end = EncodeDateTime(2001, 3, 5, 10, 30, 0);
    EXPECT_EQ(EventTimesCaption(false, start, end), "9:00 AM - 10:30 AM");
    // The untimed flag wins over the times, even when both are given.
    EXPECT_EQ(EventTimesCaption(true, start, end), "No Time");
    EXPECT_EQ(EventDateCaption(start), "Mon 3/5/2001");
    // The second set changes order, separator, clock and day name together, to show that nothing
    // in the captions is fixed. Day names are indexed from Sunday at 0, so 1 is Monday.
    FormatSettings day_first;
    day_first.ShortDateFormat = "dd.MM.yyyy";
    day_first.DateSeparator = '.';
    day_first.ShortTimeFormat = "hh:nn";
    day_first.ShortDayNames[1] = "Mo";
    SetFormatSettings(day_first);
    EXPECT_EQ(EventTimesCaption(false, start, end), "09:00 - 10:30");
    EXPECT_EQ(EventDateCaption(start), "Mo 05.03.2001");
    // The formats are global and outlive the test, so the defaults are put back for the tests that
    // follow.
    SetFormatSettings(FormatSettings{});
}

struct CutCase {
    const char* text;
    const char* caption;
};
class NoteHeader : public ::testing::TestWithParam<CutCase> {};

// Six pixels a character: 228 pixels hold 36 characters and the 10 pixels of margin.
TEST_P(NoteHeader, FitsThePanelCutBetweenCharacters) {
    // With the margin off, 218 pixels remain: 36 characters take 216 and fit, 37 take 222 and
    // don't. The dots count towards the limit, so a cut text keeps 33 characters plus "...", even
    // if that splits a word.
    auto width = [](std::string_view t) { return static_cast<int>(t.size()) * 6; };
    EXPECT_EQ(ShortenedCaption(GetParam().text, width), GetParam().caption);
}
INSTANTIATE_TEST_SUITE_P(EventDetails, NoteHeader,
                         ::testing::Values(CutCase{"", ""}, CutCase{"Dentist", "Dentist"},
                                           CutCase{"Thirty-six characters fit just right",
                                                   "Thirty-six characters fit just right"},
                                           CutCase{"Thirty-seven characters are one too many",
                                                   "Thirty-seven characters are one t..."},
                                           CutCase{"Averyveryverylongwordwithoutanyblanksinit",
                                                   "Averyveryverylongwordwithoutanybl..."}));

}  // namespace
}  // namespace lodestar
