// FloatToText: the 15-digit text of date-time numbers, whichever way it is made.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "common/Convert.h"

namespace lodestar {
namespace {

std::string General15(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

TEST(FloatToText, FifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {36956.0, "36956"},
        {36955.375, "36955.375"},
        {36955.0 + 10.5 / 24, "36955.4375"},
        {36955.0 + 10.0 / 24, "36955.4166666667"},
        {25569.0 - 300 / 1440.0, "25568.7916666667"},
        {99999.99999999999, "100000"},   // rounds into a sixth whole digit
        {999999.9999999999, "1000000"},  // and into a sixteenth digit
        {0.5, "0.5"},
        {0.0, "0"},
        {-1.25, "-1.25"},
        {1e6, "1000000"},
        {123456.7890123456, "123456.789012346"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.text;
}

TEST(FloatToText, AgreesWithTheGeneralConversionOnDesktopTimes) {
    // Every desktop time's local date-time number, in steps, for several biases.
    for (long long s = -2147483648LL; s < 2147483647LL; s += 86400LL * 7 + 7919) {
        for (int bias : {0, 300, -60, -330, 480, -765}) {
            double v = static_cast<double>(s) / 86400.0 + 25569.0 - bias / 1440.0;
            ASSERT_EQ(FloatToText(v), General15(v)) << s << ' ' << bias;
        }
    }
    for (int i = 1; i < 200000; ++i) {
        double v = i * 4.99999 + i / 86400.0;
        ASSERT_EQ(FloatToText(v), General15(v)) << v;
    }
}

}  // namespace
}  // namespace lodestar
