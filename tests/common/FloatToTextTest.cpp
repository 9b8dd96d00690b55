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

TEST(FloatToText, FifteenSignificantDigitsReadBackWithinASecond) {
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
        {0.1 + 0.2, "0.3"},  // 15 digits hide the last bit
        {1.0 / 3.0, "0.333333333333333"},
        {46023.0 + 1.0 / 3.0, "46023.3333333333"},
        {47849.0, "47849"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToText(c.value), c.text);
        // Back within the 15 digits: a date-time number keeps its second.
        EXPECT_NEAR(StrToFloat(FloatToText(c.value)), c.value, 1e-9);
    }
    for (double v : {45000.999988426, 25569.000011574, 12345.678901234})
        EXPECT_NEAR(StrToFloat(FloatToText(v)), v, 1e-9) << FloatToText(v);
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
