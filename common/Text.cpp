/*
 * Trims, compares and searches raw bytes, folding ASCII letters only; the functions that return
 * views point into the caller's bytes, which must outlive the result.
 */
#include "common/Text.h"

#include <algorithm>

namespace lodestar {

std::string_view Trim(std::string_view text) {
    // The bytes are tested as unsigned: where char is signed, those from 128 up would otherwise be
    // negative and trimmed away.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return text.substr(b, e - b);
}

std::string TrimCopy(std::string_view text) { return std::string(Trim(text)); }

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAsciiChar(c);
    return out;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Folding goes to upper case, so '_' (95) sorts after every letter: "a" counts as 65.
        auto x = static_cast<unsigned char>(UpperAsciiChar(a[i]));
        auto y = static_cast<unsigned char>(UpperAsciiChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextAscii(std::string_view a, std::string_view b) { return CompareTextAscii(a, b) == 0; }

bool StartsWithTextAscii(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// Only text is folded, so find must come in upper case: "ANN" is found in "Ann", "ann" is not.
// Trimming serves the blank test alone; spaces around find must match too.
bool MatchesFind(std::string_view text, std::string_view find) {
    if (Trim(find).empty()) return false;
    if (find.size() > text.size()) return false;
    // Search without materialising the upper-cased copy.
    auto it = std::search(text.begin(), text.end(), find.begin(), find.end(),
                          [](char t, char f) { return UpperAsciiChar(t) == f; });
    return it != text.end();
}

std::string_view UpToZero(std::string_view text) {
    auto z = text.find('\0');
    return z == std::string_view::npos ? text : text.substr(0, z);
}

}  // namespace lodestar
