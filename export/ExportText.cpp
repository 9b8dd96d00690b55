#include "export/ExportText.h"

#include <array>

#include "common/CodePage.h"
#include "common/Text.h"

namespace lodestar {

std::string ExportText(std::string_view bytes) {
    std::string utf8 = Cp1252ToUtf8(UpToZero(bytes));
    // Most texts have no carriage return at all: they are returned as they are.
    size_t cr = utf8.find('\r');
    if (cr == std::string::npos) return utf8;
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (cr != std::string::npos) {
        out.append(utf8, i, cr - i).append(1, '\n');
        i = cr + 1;
        if (i < utf8.size() && utf8[i] == '\n') ++i;
        cr = utf8.find('\r', i);
    }
    out.append(utf8, i);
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
    std::string line;
    line.reserve(name.size() + 1 + value.size());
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
    std::string escaped;
    escaped.reserve(utf8.size() + 8);
    AppendEscapedText(escaped, utf8);
    AppendContentLine(out, name, escaped);
}

}  // namespace lodestar
