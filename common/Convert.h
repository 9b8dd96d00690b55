#pragma once
// Decimal conversions of the value lists, independent of the locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

/// Decimal text of an integer.
std::string IntToText(long long value);

/// Reads a decimal integer (optional blanks in front, optional sign), or a hexadecimal one
/// written "$1F" or "0x1F". Raises ConvertError "'%s' is not a valid integer value".
int StrToInt(std::string_view text);
[[nodiscard]] std::optional<int> TryStrToInt(std::string_view text);

/// Reads a decimal floating point number with '.' as the separator, blanks around it allowed.
/// Raises ConvertError "'%s' is not a valid floating point value".
double StrToFloat(std::string_view text);
[[nodiscard]] std::optional<double> TryStrToFloat(std::string_view text);

/// A date-time number (or any double) as text with 15 significant digits, '.' as separator,
/// no exponent for the values of date-time numbers; reads back with StrToFloat.
std::string FloatToText(double value);

/// The bytes a FloatToChars buffer needs.
inline constexpr std::size_t kFloatTextBytes = 32;
/// FloatToText's text written into `buf` (kFloatTextBytes at least); returns its length. Spares
/// a string per number where the text is copied on at once.
std::size_t FloatToChars(double value, char* buf);

}  // namespace lodestar
