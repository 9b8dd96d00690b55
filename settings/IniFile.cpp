/*
 * Holds an INI file as a list of lines, each with its own line ending, so that single values can
 * be read and changed while the other lines keep their bytes. Lines are not stored in parsed form:
 * ParseLine works them out again at each lookup, first for the section header, then for a key
 * below it. Writes change only the lines in memory and set modified_; Save joins them and replaces
 * the file. A file that cannot be opened or is too large leaves its reason in readError_: lookups
 * then give their defaults, and Save refuses to write over it.
 */
#include "settings/IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

#include "common/Convert.h"
#include "common/Errors.h"
#include "common/FileImage.h"
#include "common/FileReplace.h"
#include "common/Text.h"

namespace lodestar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Other covers blank lines, comments and lines without a usable name; they are kept but not
// matched by lookups.
enum class LineKind { Other, Section, Key };

// The name points into the text given to ParseLine, so a result is good only while that line is
// unchanged.
struct Parsed {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name, trimmed
    size_t valueStart = 0;  // Key: where the value begins (after '=' and its blanks)
};

// Comment marks count only at the start of a line, after blanks: in "Key=1 ; x" the value is "1 ;
// x". A header without its closing bracket still counts, with the rest of the line as its name.
Parsed ParseLine(std::string_view text) {
    Parsed p;
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return p;
    if (t.front() == '[') {
        auto close = t.find(']');
        p.kind = LineKind::Section;
        p.name =
            Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return p;
    }
    auto eq = text.find('=');
    if (eq == std::string_view::npos) return p;
    p.name = Trim(text.substr(0, eq));
    if (p.name.empty()) return p;
    p.kind = LineKind::Key;
    // This offset is into the untrimmed text, so that WriteString can replace from there on: for
    // "Key =  5" it is 7.
    size_t v = eq + 1;
    while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
    p.valueStart = v;
    return p;
}

/// Joins texts (also keeps GCC 12's -Wrestrict false positive on "literal" + string away).
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out.append(p);
    return out;
}

bool HasLineBreakOrZero(std::string_view s) {
    // The explicit length keeps the zero byte in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Refuses names that ParseLine would not read back as they were written; a key starting with "[",
// for example, would come back as a section header.
void CheckName(std::string_view name, std::string_view forbidden, const char* what) {
    if (name.empty() || Trim(name).size() != name.size() || HasLineBreakOrZero(name) ||
        name.find_first_of(forbidden) != std::string_view::npos ||
        ((name.front() == ';' || name.front() == '#' || name.front() == '[')))
        throw std::invalid_argument(std::string("not a settings ") + what + " name");
}

// A relative XDG_CONFIG_HOME is passed over. HOME comes next, then the home folder from the user
// database, and last the current folder.
std::string ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return Concat({home, "/.config"});
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return Concat({pw->pw_dir, "/.config"});
    return ".";
}

// One set for the whole process, created at first use. While its read member is empty, settings
// are read from the disk.
SettingsFileSystem& Calls() {
    static SettingsFileSystem calls;
    return calls;
}

std::string ReadSettingsImage(const std::string& path) {
    return Calls().read ? Calls().read(path) : ReadWholeFile(path, kMostSettingsBytes);
}

}  // namespace

void SetSettingsFileSystem(SettingsFileSystem calls) {
    Calls() = std::move(calls);
}

// Only a bare name is placed in the configuration folder: with HOME=/home/u and no
// XDG_CONFIG_HOME, app.ini becomes /home/u/.config/app.ini.
std::string ResolveSettingsPath(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return name;
    return Concat({ConfigFolder(), "/", name});
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    auto status = fs::status(path_, ec);
    // A missing file is no error: the object starts empty, and Save can create the file.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        readError_ = ec.message();
        return;
    }
    if (!fs::exists(status)) return;
    // Far more than any settings file holds: refused before it is read, and never saved over.
    if (fs::is_regular_file(status) && fs::file_size(path_, ec) > kMostSettingsBytes && !ec) {
        // Reached only when file_size succeeded: on failure it returns the largest possible
        // number, which the test of ec keeps from counting as too large.
        readError_ = kTooLargeForSettings;
        return;
    }
    try {
        std::string image = ReadSettingsImage(path_);
        existed_ = true;
        Parse(image);
    } catch (const FileOpenError& e) {
        readError_ = e.Reason();
    }
}

IniFile IniFile::FromText(std::string_view text, std::string path) {
    IniFile f;
    f.path_ = std::move(path);
    f.Parse(text);
    return f;
}

// Cuts the text so that Text() gives the same bytes again: "a\r\nb" becomes "a" with the ending
// "\r\n" and "b" with none. The byte order mark is kept apart, or a header on the first line would
// not be recognised.
void IniFile::Parse(std::string_view text) {
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bom_ = kUtf8Bom;
        text.remove_prefix(kUtf8Bom.size());
    }
    while (!text.empty()) {
        size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.text = text;
            text = {};
        } else {
            size_t end = nl > 0 && text[nl - 1] == '\r' ? nl - 1 : nl;
            line.text.assign(text.data(), end);
            line.ending.assign(text.data() + end, nl + 1 - end);
            text.remove_prefix(nl + 1);
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniFile::Text() const {
    std::string out = bom_;
    for (const auto& l : lines_) {
        out += l.text;
        out += l.ending;
    }
    return out;
}

// Returns the first match, so keys in a second section of the same name are not found.
size_t IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto p = ParseLine(lines_[i].text);
        if (p.kind == LineKind::Section && SameTextAscii(p.name, section)) return i;
    }
    return std::string::npos;
}

// Stops at the next header, so a key is found only within its own section; of two equal keys the
// first counts.
size_t IniFile::FindKey(size_t header, std::string_view key) const {
    for (size_t i = header + 1; i < lines_.size(); ++i) {
        auto p = ParseLine(lines_[i].text);
        if (p.kind == LineKind::Section) break;
        if (p.kind == LineKind::Key && SameTextAscii(p.name, key)) return i;
    }
    return std::string::npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (section.empty() || key.empty()) return std::string(defaultValue);
    size_t header = FindSection(section);
    if (header == std::string::npos) return std::string(defaultValue);
    size_t at = FindKey(header, key);
    if (at == std::string::npos) return std::string(defaultValue);
    const std::string& text = lines_[at].text;
    auto value = Trim(std::string_view(text).substr(ParseLine(text).valueStart));
    // The cut affects only the returned copy; the line keeps the whole value.
    return std::string(value.substr(0, kIniTextMaxLength));
}

// Reads with an empty fallback, so that a missing key, an empty value and text that is no number
// all end at the default.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    std::string text = ReadString(section, key, "");
    // "0x" counts as hexadecimal only in a text longer than two characters; "$" always.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    if (text.empty()) return defaultValue;
    return TryStrToInt(text).value_or(defaultValue);
}

// Any number other than 0 is true, -1 included; a word such as "yes" is no number and gives the
// default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Keeps a value from breaking the line structure: it ends at the first zero byte, and each break
// character becomes a blank, so "a\r\nb" turns into "a", two blanks and "b".
std::string IniFile::OneLineValue(std::string_view value) {
    std::string out(value.substr(0, value.find('\0')));
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Takes the first ending found, so lines added to a file with CRLF endings get CRLF too.
std::string IniFile::DefaultEnding() const {
    for (const auto& l : lines_)
        if (!l.ending.empty()) return l.ending;
    return "\n";
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckName(section, "]", "section");
    CheckName(key, "=", "key");
    std::string v = OneLineValue(value);
    std::string eol = DefaultEnding();
    // Set after the name checks, so a refused name changes nothing. Writing the same value again
    // still counts as a change.
    modified_ = true;

    size_t header = FindSection(section);
    if (header == std::string::npos) {
        if (!lines_.empty()) {
            // Without an ending, the last line would run into what is appended next.
            if (lines_.back().ending.empty()) lines_.back().ending = eol;
            if (!Trim(lines_.back().text).empty()) lines_.push_back({"", eol});
        }
        lines_.push_back({Concat({"[", section, "]"}), eol});
        lines_.push_back({Concat({key, "=", v}), eol});
        return;
    }
    if (size_t at = FindKey(header, key); at != std::string::npos) {
        std::string& text = lines_[at].text;
        // The part before the value stays: "Key = 5" set to 7 becomes "Key = 7".
        text.replace(ParseLine(text).valueStart, std::string::npos, v);
        return;
    }
    // A new key goes after the section's last key line (or its header), so the blank lines
    // and comments in front of the next section stay where they are.
    size_t last = header;
    for (size_t i = header + 1; i < lines_.size(); ++i) {
        auto p = ParseLine(lines_[i].text);
        if (p.kind == LineKind::Section) break;
        if (p.kind == LineKind::Key) last = i;
    }
    // The line in front must end first, or "A=1" and a new "B=2" would become "A=1B=2".
    if (lines_[last].ending.empty()) lines_[last].ending = eol;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  Line{Concat({key, "=", v}), eol});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, IntToText(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// With nothing modified this returns at once: no file is created, and an earlier read error is not
// raised.
void IniFile::Save() {
    if (!modified_) return;
    // A file that exists but could not be read must not be replaced by the few keys written.
    // Its reason is the one it could not be read for.
    if (!readError_.empty()) throw WriteError(path_, readError_);
    if (path_.empty()) throw WriteError(path_, std::strerror(ENOENT));
    std::error_code ec;
    fs::path target = path_;
    // Write through a symbolic link to the file it names, so the link stays a link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // The weak form also accepts a link whose target does not exist yet.
        target = fs::weakly_canonical(target, ec);
        if (ec) throw WriteError(path_, std::strerror(ec.value()));
    }
    // Where the folder refuses the new file, the file is rewritten in place: a torn write is
    // the lesser loss against every setting lost at every save.
    ReplaceOptions options;
    // The password's hash is in it: a new settings file is its owner's alone.
    options.newFileMode = 0600;
    options.rewriteInPlaceWhenRefused = true;
    options.folderRefusal = Calls().folderRefusal;
    std::string reason;
    if (!WriteFileAtomically(target, Text(), &reason, options)) throw WriteError(path_, reason);
    // Cleared only after success, so that a Save after a failed one tries again.
    modified_ = false;
    existed_ = true;
}

}  // namespace lodestar
