#include "export/ExportText.h"

#include "common/CodePage.h"
#include "common/Text.h"

namespace lodestar {

std::string ExportText(std::string_view bytes) {
    std::string utf8 = Cp1252ToUtf8(UpToZero(bytes));
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void AppendEscapedText(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case ',': out += "\\,"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
}

void AppendContentLine(std::string& out, std::string_view name, std::string_view value) {
    constexpr size_t kOctets = 75;
    size_t used = 0;  // octets on the current line
    auto put = [&](std::string_view part) {
        size_t i = 0;
        while (i < part.size()) {
            // A whole UTF-8 sequence at a time: its lead byte tells its length.
            unsigned char lead = static_cast<unsigned char>(part[i]);
            size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (i + n > part.size()) n = part.size() - i;
            if (used + n > kOctets) {
                out += "\r\n ";
                used = 1;
            }
            out.append(part.data() + i, n);
            used += n;
            i += n;
        }
    };
    put(name);
    put(":");
    put(value);
    out += "\r\n";
}

void AppendTextLine(std::string& out, std::string_view name, std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size() + 8);
    AppendEscapedText(escaped, utf8);
    AppendContentLine(out, name, escaped);
}

}  // namespace lodestar
