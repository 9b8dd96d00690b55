#pragma once
// Checks of exported text that the tests share: the physical lines of a content file and a
// strict reading of a vCard file by its version (UTF-8 is checked by the fixtures' one rule).

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/VCardExport.h"
#include "tests/fixtures/ExportChecks.h"

namespace lodestar::exporttest {

/// The lines of a text, each without its CRLF; what follows the last CRLF is not a line.
inline std::vector<std::string> PhysicalLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0, at; (at = text.find("\r\n", begin)) != std::string::npos; begin = at + 2)
        lines.push_back(text.substr(begin, at - begin));
    return lines;
}

/// What RFC 2426 (3.0) or RFC 6350 (4.0) refuses in a vCard file, one text per fault: lines of
/// at most 75 octets ended by CRLF and folded with a blank between whole characters, UTF-8
/// throughout, no control byte but tab, content lines of name, parameters and value, backslash
/// escapes only of what the version has, no unescaped comma, a semicolon unescaped only between
/// the components of N, ADR and ORG, and in 3.0 only its own TYPE values and no PREF, VALUE or
/// caret escapes.
inline std::vector<std::string> VCardFaults(const std::string& text, VCardVersion version) {
    const bool v3 = version == VCardVersion::V3;
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what, const std::string& line) {
        faults.push_back(what + ": " + line);
    };
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") fault("no CRLF at the end", "");
    std::vector<std::string> logical;
    for (const auto& physical : PhysicalLines(text)) {
        if (physical.size() > 75) fault("longer than 75 octets", physical);
        if (!fixtures::IsValidUtf8(physical)) fault("not whole UTF-8", physical);
        for (char c : physical)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                fault("control byte", physical);
        if (!physical.empty() && physical[0] == ' ') {
            if (logical.empty())
                fault("continuation first", physical);
            else
                logical.back() += physical.substr(1);
        } else {
            logical.push_back(physical);
        }
    }
    const std::set<std::string> v3Types = {
        "home",  "msg", "work", "pref", "voice",    "fax",  "cell", "video", "pager",  "bbs",
        "modem", "car", "isdn", "pcs",  "internet", "x400", "dom",  "intl",  "postal", "parcel"};
    for (const auto& line : logical) {
        // Name and parameters up to the first colon outside double quotes.
        size_t at = 0;
        bool quoted = false;
        for (; at < line.size() && (quoted || line[at] != ':'); ++at)
            if (line[at] == '"') quoted = !quoted;
        if (at == line.size()) {
            fault("no colon", line);
            continue;
        }
        const std::string head = line.substr(0, at), value = line.substr(at + 1);
        const std::string name = head.substr(0, head.find(';'));
        if (name.empty() ||
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") != std::string::npos)
            fault("bad name", line);
        for (size_t p = head.find(';'); p != std::string::npos;) {
            size_t next = p + 1;
            for (bool q = false; next < head.size() && (q || head[next] != ';'); ++next)
                if (head[next] == '"') q = !q;
            const std::string param = head.substr(p + 1, next - p - 1);
            const size_t eq = param.find('=');
            if (eq == std::string::npos) {
                fault("parameter without a value", line);
            } else {
                const std::string pname = param.substr(0, eq), pvalue = param.substr(eq + 1);
                if (pvalue.size() >= 2 && pvalue.front() == '"') {
                    if (pvalue.back() != '"' ||
                        pvalue.substr(1, pvalue.size() - 2).find('"') != std::string::npos)
                        fault("bad quoted parameter", line);
                    if (v3 && (pvalue.find("^'") != std::string::npos ||
                               pvalue.find("^n") != std::string::npos))
                        fault("caret escape in 3.0", line);
                } else if (pvalue.find_first_of("\";:") != std::string::npos) {
                    fault("unquoted parameter holds a quote, colon or semicolon", line);
                }
                if (v3 && (pname == "PREF" || pname == "VALUE")) fault("4.0 parameter", line);
                if (v3 && pname == "TYPE") {
                    std::string types = pvalue + ",";
                    for (size_t b = 0, e; (e = types.find(',', b)) != std::string::npos; b = e + 1)
                        if (!v3Types.count(types.substr(b, e - b))) fault("TYPE not in 3.0", line);
                }
            }
            p = next < head.size() ? next : std::string::npos;
        }
        const bool structured = name == "N" || name == "ADR" || name == "ORG";
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\') {
                const char next = i + 1 < value.size() ? value[i + 1] : '\0';
                if (next != '\\' && next != ';' && next != ',' && next != 'n' &&
                    !(v3 && next == 'N'))
                    fault("bad escape", line);
                ++i;
            } else if (value[i] == ',' || (value[i] == ';' && !structured)) {
                fault("unescaped separator", line);
            }
        }
    }
    // The card's frame and the properties it must have.
    auto count = [&](const std::string& start) {
        return std::count_if(logical.begin(), logical.end(),
                             [&](const auto& l) { return l.rfind(start, 0) == 0; });
    };
    if (logical.size() < 3 || logical[0] != "BEGIN:VCARD" ||
        logical[1] != (v3 ? "VERSION:3.0" : "VERSION:4.0") || logical.back() != "END:VCARD")
        fault("frame", logical.empty() ? "" : logical[0]);
    if (count("FN:") != count("BEGIN:VCARD")) fault("FN missing", "");
    if (v3 && count("N:") != count("BEGIN:VCARD")) fault("N missing", "");
    return faults;
}

}  // namespace lodestar::exporttest
