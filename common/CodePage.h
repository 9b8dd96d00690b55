#pragma once
// Record texts are single-byte characters in the handheld's code page (Windows-1252). They stay
// bytes in memory; this is the one conversion used where a text meets the screen or JSON.

#include <string>
#include <string_view>

namespace lodestar {

/// Windows-1252 bytes to UTF-8. The five unassigned bytes map to the C1 controls of the same
/// value, so no byte is lost.
std::string Cp1252ToUtf8(std::string_view bytes);

/// UTF-8 to Windows-1252; a character the code page lacks becomes '?', and so does each broken or
/// overlong sequence (the byte that broke a sequence is read again on its own).
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace lodestar
