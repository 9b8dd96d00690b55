#include "viewer/model/ListCollation.h"

#include <array>

namespace lodestar {

namespace {

// Two byte maps over Windows-1252: `base` folds case and accents (the primary order), `upper`
// folds case only (the tie-break). Bytes that are no letters map to themselves.
struct FoldTables {
    std::array<unsigned char, 256> base{};
    std::array<unsigned char, 256> upper{};
};

FoldTables MakeTables() {
    FoldTables t;
    for (int c = 0; c < 256; ++c) t.base[c] = t.upper[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) t.base[c] = t.upper[c] = static_cast<unsigned char>(c - 32);
    // Lower-case letters of the upper half and their capitals.
    const std::pair<int, int> cases[] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (auto [lower, capital] : cases) t.upper[lower] = static_cast<unsigned char>(capital);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) t.upper[c] = static_cast<unsigned char>(c - 0x20);
    // The plain letter of each capital (after case folding); Þ and ß-like letters with no
    // plain letter of their own keep their place after Z.
    const std::pair<const char*, char> groups[] = {{"\xC0\xC1\xC2\xC3\xC4\xC5\xC6", 'A'},
                                                   {"\xC7", 'C'},
                                                   {"\xD0", 'D'},
                                                   {"\xC8\xC9\xCA\xCB", 'E'},
                                                   {"\xCC\xCD\xCE\xCF", 'I'},
                                                   {"\xD1", 'N'},
                                                   {"\xD2\xD3\xD4\xD5\xD6\xD8\x8C", 'O'},
                                                   {"\x8A\xDF", 'S'},
                                                   {"\xD9\xDA\xDB\xDC", 'U'},
                                                   {"\xDD\x9F", 'Y'},
                                                   {"\x8E", 'Z'}};
    for (int c = 0; c < 256; ++c) {
        t.base[c] = t.upper[c];
        for (const auto& [letters, plain] : groups)
            for (const char* p = letters; *p; ++p)
                if (static_cast<unsigned char>(*p) == t.upper[c])
                    t.base[c] = static_cast<unsigned char>(plain);
    }
    return t;
}

const FoldTables& Tables() {
    static const FoldTables tables = MakeTables();
    return tables;
}

}  // namespace

std::string ListSortKey(std::string_view text) {
    std::string key;
    key.reserve(text.size() * 2 + 1);
    AppendListSortKey(text, key);
    return key;
}

void AppendListSortKey(std::string_view text, std::string& out) {
    const FoldTables& t = Tables();
    const size_t at = out.size();
    out.resize(at + text.size() * 2 + 1);
    char* p = out.data() + at;
    for (char c : text) *p++ = static_cast<char>(t.base[static_cast<unsigned char>(c)]);
    // The primary part ends with the lowest byte, so a shorter text sorts before a longer one
    // that begins with it.
    *p++ = '\0';
    for (char c : text) *p++ = static_cast<char>(t.upper[static_cast<unsigned char>(c)]);
}

void AppendFolded(std::string_view text, std::string& out) {
    const FoldTables& t = Tables();
    // Grown once and written through a pointer: a push_back a byte checks the room each time.
    const size_t at = out.size();
    out.resize(at + text.size());
    char* to = out.data() + at;
    for (size_t i = 0; i < text.size(); ++i)
        to[i] = static_cast<char>(t.base[static_cast<unsigned char>(text[i])]);
}

int CompareListText(std::string_view a, std::string_view b) {
    std::string ka = ListSortKey(a), kb = ListSortKey(b);
    // std::string compares through char_traits<char>, which compares as unsigned char.
    int r = ka.compare(kb);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool ListTextStartsWith(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    const FoldTables& t = Tables();
    for (size_t i = 0; i < prefix.size(); ++i)
        if (t.base[static_cast<unsigned char>(text[i])] !=
            t.base[static_cast<unsigned char>(prefix[i])])
            return false;
    return true;
}

}  // namespace lodestar
