#include "export/ExportText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/CodePage.h"
#include "common/Text.h"

namespace lodestar {

namespace {

// The UTF-8 of each byte of the code page's upper half, taken once from the one conversion.
struct HighChar {
    char bytes[3];
    unsigned char length;
};

const std::array<HighChar, 128>& UpperHalf() {
    static const std::array<HighChar, 128> table = [] {
        std::array<HighChar, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            const std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
            HighChar& c = t[static_cast<size_t>(b - 0x80)];
            c.length = static_cast<unsigned char>(std::min(utf8.size(), sizeof c.bytes));
            std::memcpy(c.bytes, utf8.data(), c.length);
        }
        return t;
    }();
    return table;
}

}  // namespace

void AppendExportText(std::string& out, std::string_view bytes) {
    bytes = UpToZero(bytes);
    // One pass over the bytes: runs of ASCII other than CR at once, a CR (with the LF after it)
    // as a LF, an upper-half byte as its UTF-8 (which never holds a CR).
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80 &&
               bytes[run] != '\r')
            ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size()) break;
        i = run + 1;
        const auto b = static_cast<unsigned char>(bytes[run]);
        if (b == '\r') {
            out += '\n';
            if (i < bytes.size() && bytes[i] == '\n') ++i;
            continue;
        }
        const HighChar& c = UpperHalf()[b - 0x80];
        out.append(c.bytes, c.length);
    }
}

std::string ExportText(std::string_view bytes) {
    std::string out;
    AppendExportText(out, bytes);
    return out;
}

const char* ControlCharacterText(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b == '\t' || b == '\n' || (b >= 0x20 && b != 0x7F)) return nullptr;
    // The handheld draws these two as glyphs of their own; the rest have no character.
    if (b == 0x18) return "\xE2\x80\xA6";  // U+2026, the ellipsis
    if (b == 0x19) return "\xE2\x80\x87";  // U+2007, the figure space
    return "\xEF\xBF\xBD";                 // U+FFFD
}

namespace {
// True for the bytes that AppendEscapedText changes.
constexpr std::array<bool, 256> MakeEscapedBytes() {
    std::array<bool, 256> t{};
    for (int b = 0; b < 0x20; ++b) t[b] = b != '\t';
    t['\n'] = true;
    t[0x7F] = true;
    t['\\'] = true;
    t[';'] = true;
    t[','] = true;
    return t;
}
constexpr std::array<bool, 256> kEscapedBytes = MakeEscapedBytes();
}  // namespace

void AppendEscapedText(std::string& out, std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        // The bytes that stay as they are go in one run.
        size_t run = i;
        while (run < utf8.size() && !kEscapedBytes[static_cast<unsigned char>(utf8[run])]) ++run;
        out.append(utf8.data() + i, run - i);
        if (run == utf8.size()) break;
        i = run + 1;
        const char c = utf8[run];
        if (const char* stand = ControlCharacterText(c)) {
            out += stand;
            continue;
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
}

void AppendContentLine(std::string& out, std::string_view name, std::string_view value) {
    constexpr size_t kOctets = 75;
    if (name.size() + 1 + value.size() <= kOctets) {
        out.append(name).append(1, ':').append(value).append("\r\n");
        return;
    }
    // A scratch text of its thread's own, which keeps its room from line to line.
    thread_local std::string line;
    line.clear();
    line.append(name).append(1, ':').append(value);
    // Each physical line takes up to 75 octets (the first) or a blank and 74 more, cut before
    // a byte that continues a UTF-8 sequence.
    std::string_view rest = line;
    size_t room = kOctets;
    while (rest.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
        if (cut == 0) cut = room;  // no character start in reach: not UTF-8, cut anyway
        out.append(rest.substr(0, cut)).append("\r\n ");
        rest.remove_prefix(cut);
        room = kOctets - 1;
    }
    out.append(rest).append("\r\n");
}

void AppendTextLine(std::string& out, std::string_view name, std::string_view utf8) {
    thread_local std::string escaped;
    escaped.clear();
    AppendEscapedText(escaped, utf8);
    AppendContentLine(out, name, escaped);
}

}  // namespace lodestar
