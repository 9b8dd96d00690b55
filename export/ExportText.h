#pragma once
// Record texts on their way out: from the code page to UTF-8 with line feeds as line breaks,
// and the content lines of iCalendar and vCard, escaped and folded.

#include <string>
#include <string_view>

namespace lodestar {

/// A record text in UTF-8, up to its first zero byte, every CR LF or lone CR made a LF.
std::string ExportText(std::string_view bytes);
/// The same appended to `out`, without a text of its own.
void AppendExportText(std::string& out, std::string_view bytes);

/// What stands for a control byte in a TEXT value, where iCalendar and vCard allow none but tab
/// and line feed: 0x18 the ellipsis (U+2026) and 0x19 the figure space (U+2007) that the handheld
/// draws for them, every other byte below 0x20 and 0x7F U+FFFD. Null for any other byte.
const char* ControlCharacterText(char c);

/// Escapes a TEXT value: backslash, semicolon, comma and line feed; control bytes become
/// ControlCharacterText.
void AppendEscapedText(std::string& out, std::string_view utf8);

/// Appends "NAME:VALUE" (name with its parameters), folded after 75 octets with CRLF and a
/// blank, never inside a UTF-8 sequence, and ended by CRLF.
void AppendContentLine(std::string& out, std::string_view name, std::string_view value);

/// The same for a TEXT value, escaped first.
void AppendTextLine(std::string& out, std::string_view name, std::string_view utf8);

}  // namespace lodestar
