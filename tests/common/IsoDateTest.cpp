// Date-time numbers as ISO texts: every date a dump prints goes through these, rounded to the
// second, days before 1899-12-30 counted down with the time of day still forwards.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/IsoDate.h"

namespace lodestar {
namespace {

TEST(IsoDateTime, TextsAtTheEdges) {
    const struct {
        double value;
        std::optional<std::string> text;
    } cases[] = {
        {0.0, "1899-12-30T00:00:00"},
        {1.5, "1899-12-31T12:00:00"},
        {-0.25, "1899-12-29T18:00:00"},
        {46095.0 + 10.0 / 24 + 20.0 / 1440 + 30.0 / 86400, "2026-03-14T10:20:30"},
        {46095.0 - 0.4 / 86400, "2026-03-14T00:00:00"},  // rounds up into the next day
        {46095.0 + 0.4 / 86400, "2026-03-14T00:00:00"},
        {-693593.0 + 0.5, "0001-01-01T12:00:00"},
        {2958465.0 + 0.5, "9999-12-31T12:00:00"},
        {2958466.0 - 0.1 / 86400, "10000-01-01T00:00:00"},  // the rounding reaches the year 10000
        {-693593.0, std::nullopt},
        {2958466.0, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsoDateTime(c.value), c.text);
        char text[32];
        const size_t n = IsoDateTimeChars(c.value, text);
        EXPECT_EQ(n == 0 ? std::nullopt : std::optional<std::string>(std::string(text, n)), c.text);
    }
}

}  // namespace
}  // namespace lodestar
