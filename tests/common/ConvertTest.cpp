/*
 * Checks the conversions between text and numbers. The Try forms return an empty optional for bad
 * text, the plain forms raise ConvertError with the text quoted in the message, and the tables
 * hold both forms to the same verdicts. A further test compares the float reader bit by bit with
 * std::from_chars, partly on texts produced by FloatToText.
 */
#include "common/Convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "common/Errors.h"

namespace lodestar {
namespace {

// Leading spaces and one sign are accepted, trailing spaces are not. Hexadecimal, after $ or 0x,
// may fill all 32 bits and is taken as a bit pattern: $FFFFFFFF gives -1, while $100000000 needs a
// 33rd bit and fails. Leading zeros do not count towards the size, so sixteen digits can still
// give 42. The lowest int is written as a subtraction because 2147483648 does not fit an int
// literal.
TEST(Convert, StrToInt) {
    struct Case {
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"  12", 12},
        {"2147483647", 2147483647},
        {"999999999", 999999999},
        {"000000123", 123},
        {"0000000000000042", 42},
        {"-2147483648", -2147483647 - 1},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$100000000", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"0x-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(TryStrToInt(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
            continue;
        }
        // A try block instead of EXPECT_THROW, since the message is checked as well; ADD_FAILURE
        // catches the case where nothing is raised.
        try {
            StrToInt(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
        }
    }
}

// Unlike integers, floats may have trailing spaces. A comma is no decimal point, and "inf", "nan"
// and the overflowing 1e999 are refused rather than returned as special values.
TEST(Convert, StrToFloat) {
    struct Case {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},
        {"36526.5", 36526.5},
        {"-1.25", -1.25},
        {"+2", 2.0},
        {" 3.5 ", 3.5},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"1.5x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"+-1", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Exact comparison works because each expected value in the table has an exact binary
        // form.
        EXPECT_EQ(TryStrToFloat(c.text), c.value);
        if (c.value) continue;
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + c.text + "' is not a valid floating point value");
        }
    }
}

// The texts the readers write are read back without the general conversion: every result must
// be the general conversion's, to the last bit.
TEST(Convert, StrToFloatGivesTheGeneralConversionsBits) {
    // from_chars accepts neither leading spaces nor a plus sign, so the texts compared here must
    // have neither; on a failure v would stay 0.
    auto general = [](std::string_view text) {
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    // The texts mix up to fifteen digits with sixteen and more, where a short cut through exact
    // integers can start to round differently.
    for (const char* text :
         {"46000.3958333333", "25568.7916666667", "0.1", "0.3", "-0.0", "-46000.0104166667",
          "123456789012345", "12345678901234.5", "0.00000000000001", "9.99999999999999",
          "1234567890123456", "0.123456789012345678", "36955.4375", "100000"}) {
        SCOPED_TRACE(text);
        auto v = TryStrToFloat(text);
        ASSERT_TRUE(v);
        // Bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*v), std::bit_cast<std::uint64_t>(general(text)));
    }
    // The step changes the day and the fraction together, from about 5 up to nearly a million.
    for (int i = 1; i < 200000; ++i) {
        const std::string text = FloatToText(i * 4.99999 + i / 86400.0);
        // ASSERT stops at the first mismatch instead of reporting up to 199999 of them.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(StrToFloat(text)),
                  std::bit_cast<std::uint64_t>(general(text)))
            << text;
    }
}

TEST(Convert, IntToText) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-2147483648LL), "-2147483648");
    // This value needs more than 32 bits, so the parameter must be wider than that.
    EXPECT_EQ(IntToText(1234567890123LL), "1234567890123");
}

}  // namespace
}  // namespace lodestar
