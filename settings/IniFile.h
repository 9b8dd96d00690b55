#pragma once
// The settings file: an INI text of [SECTION] lines and Key=Value lines.
//
// An IniFile is opened on a path for one batch of reads or writes: it reads the file once, and
// there is no cache between batches. Writes change the image in memory, only on the written
// line, and Save() puts the whole image on disk atomically (a new file beside the old one,
// flushed, then renamed over it), so the old file stays as it was when anything fails. Only
// where the folder refuses the new file does Save() write the existing file in place.
//
// Reading rules: section and key names are matched without regard to ASCII letter case; the
// first matching section and, in it, the first matching key count; names and values are
// trimmed; texts come back cut to 1023 characters; integers are decimal, or hexadecimal written
// "$1F" or (longer than two characters) "0x1F"; booleans are integers, any value but 0 true.
// Lines whose first character is ';' or '#' are comments.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

inline constexpr size_t kIniTextMaxLength = 1023;
/// The largest settings file that is read; a larger one is refused with kTooLargeForSettings.
inline constexpr size_t kMostSettingsBytes = size_t{1} << 20;
inline constexpr const char* kTooLargeForSettings = "too large for a settings file";

/// Where a settings file name lives: a name without a directory part (no '/', '\' or ':') is
/// kept in the user's configuration folder, $XDG_CONFIG_HOME or else ~/.config; a name with
/// one is used unchanged.
std::string ResolveSettingsPath(const std::string& name);

/// The file-system calls of the settings file that a test must be able to answer otherwise:
/// the tests run as root, where permissions are not enforced. An empty member is the real call.
struct SettingsFileSystem {
    /// The whole file; raises FileOpenError (the real one: ReadWholeFile).
    std::function<std::string(const std::string& path)> read;
    /// 0 when a new file may be created in `folder`, else the errno that refuses it.
    std::function<int(const std::string& folder)> folderRefusal;
};
/// Replaces those calls; a default-made value restores the real ones.
void SetSettingsFileSystem(SettingsFileSystem calls);

class IniFile {
  public:
    /// Reads the file at `path`. A file that does not exist is an empty settings file; one that
    /// exists but cannot be read (or is over kMostSettingsBytes) gives every default, and
    /// refuses to be saved over.
    explicit IniFile(std::string path);
    /// A settings image in memory (the fuzzers and tests); Save() writes it to `path`.
    static IniFile FromText(std::string_view text, std::string path = {});

    const std::string& Path() const { return path_; }
    /// The reason the file could not be read, empty when it was read or did not exist.
    const std::string& ReadError() const { return readError_; }
    /// Whether the file existed (and could be read) when it was opened.
    bool Existed() const { return existed_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    /// Stores a value in the image, creating the section and the key as needed. A line break in
    /// the value becomes a blank and a zero byte ends it, so a value is always one line.
    /// Raises std::invalid_argument for a name that cannot be written as one (empty, with a
    /// line break or zero byte, blanks around it, '=' in a key, ']' in a section).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    /// Writes the image to the path atomically when it holds unsaved writes; a write batch ends
    /// with it (nothing is saved on destruction). A new file is made readable by its owner only. A
    /// folder that refuses new files (EACCES, EPERM) gets the existing file rewritten in place
    /// instead. Raises WriteError
    /// ("Unable to write to %s"), and leaves the file on disk unchanged, when that fails.
    void Save();

    /// The whole image as it would be saved.
    std::string Text() const;

    /// The value written for a text: line breaks as blanks, cut at a zero byte.
    static std::string OneLineValue(std::string_view value);

  private:
    IniFile() = default;
    struct Line {
        std::string text;    // without its line ending
        std::string ending;  // "\n", "\r\n" or empty on a last line without one
    };
    void Parse(std::string_view text);
    /// The index of the first header line of `section`, or npos.
    size_t FindSection(std::string_view section) const;
    /// The index of the first line of `key` inside the section whose header is at `header`.
    size_t FindKey(size_t header, std::string_view key) const;
    std::string DefaultEnding() const;

    std::string path_;
    std::string bom_;  // a UTF-8 byte order mark in front of the first line, kept as it was
    std::vector<Line> lines_;
    std::string readError_;
    bool existed_ = false;
    bool modified_ = false;
};

}  // namespace lodestar
