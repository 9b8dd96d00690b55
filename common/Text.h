#pragma once
// The text rules shared by every reader and view. Record texts are the raw bytes of the file;
// these rules look at ASCII only, exactly as the handheld's desktop software does.

#include <string>
#include <string_view>

namespace lodestar {

/// Removes every leading and trailing character whose code is 32 or lower.
std::string_view Trim(std::string_view text);
std::string TrimCopy(std::string_view text);

/// Upper-cases the letters a to z; every other byte stays as it is.
std::string UpperAscii(std::string_view text);
inline char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

/// Byte-wise comparison with a to z folded to A to Z, bytes unsigned, shorter prefix first.
/// Returns <0, 0 or >0.
int CompareTextAscii(std::string_view a, std::string_view b);
bool SameTextAscii(std::string_view a, std::string_view b);
/// True when `text` begins with `prefix` without regard to ASCII letter case.
bool StartsWithTextAscii(std::string_view text, std::string_view prefix);

/// The filter rule: a find text that is empty after trimming matches nothing; otherwise the
/// find text, unchanged, must occur inside the upper-cased text.
bool MatchesFind(std::string_view text, std::string_view find);

/// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text);

}  // namespace lodestar
