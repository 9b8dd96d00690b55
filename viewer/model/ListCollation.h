#pragma once
// The order of the sorted address list and its look-up. Record texts are Windows-1252 bytes;
// letters compare without regard to case, and an accented letter sorts with its plain letter
// (the accent only breaks ties), so "Ávila" stands among the A's. The same rule serves sorting
// and the prefix look-up, so the rows a prefix finds are always next to each other.

#include <string>
#include <string_view>

namespace lodestar {

/// A key whose byte order (unsigned) is the list order of the text.
std::string ListSortKey(std::string_view text);
/// Appends the same key to `out`.
void AppendListSortKey(std::string_view text, std::string& out);

/// <0, 0 or >0 as `a` sorts before, with or after `b`.
int CompareListText(std::string_view a, std::string_view b);

/// Appends `text` with case and accents folded as the list compares them, a byte for a byte.
void AppendFolded(std::string_view text, std::string& out);

/// Whether `text` begins with `prefix` under the list's rule (case and accents ignored).
bool ListTextStartsWith(std::string_view text, std::string_view prefix);

}  // namespace lodestar
