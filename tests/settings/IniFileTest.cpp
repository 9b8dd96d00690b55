/*
 * Parsing, writing and saving of the viewer's settings file are checked here against exact values
 * and exact file bytes. An IniFile takes its text from FromText or reads its path in the
 * constructor; the Write calls change the text in memory, and Save puts it on disk. A failed read
 * does not throw at once: it gives defaults and an error text, and Save then refuses. The
 * file-system calls and replace hooks are state shared by the process, so a test installs them
 * through a scope object before it makes the IniFile. Other scope objects provide a full disk or a
 * file size limit where real conditions are needed.
 */
#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "builders/DesktopFileBuilder.h"
#include "common/Errors.h"
#include "common/FileImage.h"
#include "tests/fixtures/FileWriteScopes.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

using fixtures::ScopedEnv;
using fixtures::TempDir;

// The sections [Second] and [SECOND] differ only in case and Key stands twice in the first, so
// lookups can show which duplicate counts. Several values are no valid number on purpose, to make
// the readers fall back on their defaults.
const char* const kSample =
    "; settings of the viewer\n"
    "[SETTINGS]\n"
    "Top=0x20\n"
    "Left=$20\n"
    "FilterType=abc\n"
    "ShowDeleted=2\n"
    "ShowPrivate=yes\n"
    "StayOnTop=0\n"
    "Empty=\n"
    "Spaced =  two words  \n"
    "Short=0x\n"
    "Negative=-12\n"
    "Huge=99999999999\n"
    "HexWord=$FFFFFFFF\n"
    "\n"
    "[todolist]\n"
    "ShowCompleted=1\n"
    "SortBy=3\n"
    "\n"
    "[Second]\n"
    "Key=first\n"
    "Key=second\n"
    "[SECOND]\n"
    "Other=hidden\n";

// One parsed sample serves three tables, one per reader. Most defaults differ from what a wrong
// parse would give: Short=0x has the default 3, so reading it as 0 would be noticed.
TEST(IniFile, ReadingRules) {
    auto ini = IniFile::FromText(kSample);
    struct IntCase {
        const char* section;
        const char* key;
        int defaultValue;
        // 0x20 and $20 are both 2 * 16 = 32. $FFFFFFFF is 4294967295, too large for a signed int,
        // but hexadecimal is taken as a bit pattern and gives -1; the decimal 99999999999 has no
        // such reading and gives the default.
        int expected;
    } ints[] = {
        {"SETTINGS", "Top", 0, 32},        // "0x" hexadecimal
        {"SETTINGS", "Left", 0, 32},       // "$" hexadecimal
        {"SETTINGS", "FilterType", 7, 7},  // not a number: the default
        {"SETTINGS", "Empty", 5, 5},       // empty: the default
        {"SETTINGS", "Missing", 9, 9},     // absent key
        {"NOSECTION", "Top", 4, 4},        // absent section
        {"SETTINGS", "Short", 3, 3},       // "0x" alone is not hexadecimal, nor a number
        {"SETTINGS", "Negative", 0, -12}, {"SETTINGS", "Huge", 1, 1},  // out of range: the default
        {"SETTINGS", "HexWord", 0, -1},                                // the whole 32-bit pattern
        {"settings", "top", 0, 32},  // names without regard to case
        {"ToDoList", "SortBy", 0, 3},     {"TODOLIST", "SORTBY", 0, 3},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.defaultValue), c.expected);
    }

    // ReadBool follows the number rules of ReadInteger: Top=0x20 is 32, not zero, hence true.
    // ShowPrivate is asked with both defaults, because one alone could not tell the default from a
    // fixed answer.
    struct BoolCase {
        const char* key;
        bool defaultValue;
        bool expected;
    } bools[] = {
        {"ShowDeleted", false, true},  // 2 is true
        {"ShowPrivate", true, true},   // yes: the default
        {"ShowPrivate", false, false}, {"StayOnTop", true, false}, {"Missing", true, true},
        {"Empty", true, true},         {"Top", false, true},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadBool("SETTINGS", c.key, c.defaultValue), c.expected);
    }
    EXPECT_TRUE(ini.ReadBool("ToDoList", "ShowCompleted", false));
    EXPECT_TRUE(ini.ReadBool("TODOLIST", "ShowCompleted", false));

    // ReadString tells a present but empty value from an absent key, where ReadInteger gives the
    // default for both. The lookup of Other stops at [Second], which lacks the key, and does not
    // go on to [SECOND], which has it.
    struct TextCase {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    } texts[] = {
        {"SETTINGS", "Spaced", "", "two words"},  // names and values trimmed
        {"SETTINGS", "Empty", "dflt", ""},        // present but empty: the empty text
        {"SETTINGS", "Missing", "dflt", "dflt"}, {"SETTINGS", "FilterType", "", "abc"},
        {"Second", "Key", "", "first"},  // the first key of a name counts
        {"second", "Other", "-", "-"},   // only the first section of a name counts
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, c.defaultValue), c.expected);
    }
}

TEST(IniFile, TextsAreCutTo1023Characters) {
    std::string longValue(1500, 'a');
    // Index 1022 is the 1023rd character, the last one kept. Finding 'b' at the end of the result
    // shows that the cut falls exactly behind it.
    longValue[1022] = 'b';
    // N has exactly 1023 characters, the longest value that must come back uncut.
    auto ini = IniFile::FromText("[S]\nK=" + longValue + "\nN=" + std::string(1023, 'c') + "\n");
    auto v = ini.ReadString("S", "K", "");
    EXPECT_EQ(v.size(), 1023u);
    EXPECT_EQ(v.back(), 'b');
    EXPECT_EQ(ini.ReadString("S", "N", "").size(), 1023u);
}

TEST(IniFile, CommentsLinesWithoutKeysAndCrLf) {
    // The text opens with a UTF-8 byte order mark. If it were not skipped, the first line would
    // not be recognised as the header of S and K would not be found.
    auto ini = IniFile::FromText(
        "\xEF\xBB\xBF[S]\r\n;K=comment\r\n#K=hash\r\nno equals sign\r\n=nameless\r\nK=v\r\n");
    // The two commented K lines come before the real one. As the first key of a name counts, this
    // also shows that neither was taken for K.
    EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
    // A comment line must not turn into a key whose name starts with the semicolon.
    EXPECT_EQ(ini.ReadString("S", ";K", "none"), "none");
    // Keys in front of the first section belong to none.
    EXPECT_EQ(IniFile::FromText("K=1\n[S]\n").ReadInteger("S", "K", 0), 0);
}

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    TempDir dir;
    std::string path = dir.File("Wayfinder.ini");
    // Opening and reading a missing file must leave the disk alone, which the check for the path
    // below confirms.
    IniFile read(path);
    EXPECT_FALSE(read.Existed());
    EXPECT_EQ(read.ReadString("SETTINGS", "ActivePage", "MemoPad"), "MemoPad");
    EXPECT_FALSE(fs::exists(path));

    // A second object does the writing. Its three values stay in memory until Save, which creates
    // the file in one go.
    IniFile write(path);
    write.WriteInteger("SETTINGS", "Top", 12);
    write.WriteBool("SETTINGS", "StayOnTop", true);
    write.WriteString("MEMOPAD", "MemoPadFile", "/home/u/memo.dat");
    write.Save();
    // Sections and keys appear in the order they were first written, with one blank line between
    // sections and none before the first. True is stored as 1.
    EXPECT_EQ(ReadWholeFile(path),
              "[SETTINGS]\nTop=12\nStayOnTop=1\n\n[MEMOPAD]\nMemoPadFile=/home/u/memo.dat\n");

    // No cache: the next batch reads what this one wrote.
    IniFile next(path);
    EXPECT_EQ(next.ReadInteger("SETTINGS", "Top", 0), 12);
    EXPECT_TRUE(next.ReadBool("SETTINGS", "StayOnTop", false));
}

TEST(IniFile, WriteChangesOnlyTheWrittenKeys) {
    // This text holds what a careless rewrite would lose: CRLF endings, blanks around an equals
    // sign, bytes that are not UTF-8, comments, and a last line without an ending.
    const std::string before =
        "; my settings\r\n"
        "[SETTINGS]\r\n"
        "Top = 5\r\n"
        "Password=\x82\xC4\r\n"
        "\r\n"
        "; to-do options\r\n"
        "[TODOLIST]\r\n"
        "ShowCompleted=0\r\n"
        "\r\n"
        "[Other]\r\n"
        "Keep=this\r\n"
        "Last=no line ending";
    struct Case {
        const char* name;
        std::function<void(IniFile&)> write;
        // The whole file is expected, so a change anywhere else fails too. For the new section,
        // the first added CRLF ends the unterminated line and the second makes the blank line
        // before the header. In the last case the 8 bytes a, CR, LF, b, LF, c, NUL, d become "a  b
        // c": CR and LF give one blank each, and the zero byte drops the d.
        std::string after;
    } cases[] = {
        {"existing key keeps its spelling and blanks",
         [](IniFile& f) { f.WriteInteger("settings", "TOP", -3); },
         "; my settings\r\n[SETTINGS]\r\nTop = -3\r\nPassword=\x82\xC4\r\n\r\n"
         "; to-do options\r\n[TODOLIST]\r\nShowCompleted=0\r\n\r\n[Other]\r\nKeep=this\r\n"
         "Last=no line ending"},
        {"other spelling of the to-do section",
         [](IniFile& f) { f.WriteBool("ToDoList", "ShowCompleted", true); },
         "; my settings\r\n[SETTINGS]\r\nTop = 5\r\nPassword=\x82\xC4\r\n\r\n"
         "; to-do options\r\n[TODOLIST]\r\nShowCompleted=1\r\n\r\n[Other]\r\nKeep=this\r\n"
         "Last=no line ending"},
        {"new key after the section's last key, file's line ending",
         [](IniFile& f) { f.WriteInteger("TODOLIST", "SortBy", 2); },
         "; my settings\r\n[SETTINGS]\r\nTop = 5\r\nPassword=\x82\xC4\r\n\r\n"
         "; to-do options\r\n[TODOLIST]\r\nShowCompleted=0\r\nSortBy=2\r\n\r\n[Other]\r\n"
         "Keep=this\r\nLast=no line ending"},
        {"new key in the last section ends the unterminated line",
         [](IniFile& f) { f.WriteString("OTHER", "New", "x"); },
         "; my settings\r\n[SETTINGS]\r\nTop = 5\r\nPassword=\x82\xC4\r\n\r\n"
         "; to-do options\r\n[TODOLIST]\r\nShowCompleted=0\r\n\r\n[Other]\r\nKeep=this\r\n"
         "Last=no line ending\r\nNew=x\r\n"},
        {"new section at the end",
         [](IniFile& f) { f.WriteString("DATEBOOK", "StartTime", "abc"); },
         before + "\r\n\r\n[DATEBOOK]\r\nStartTime=abc\r\n"},
        {"line breaks in a value become blanks, a zero byte ends it",
         [](IniFile& f) { f.WriteString("Other", "Keep", std::string("a\r\nb\nc\0d", 8)); },
         "; my settings\r\n[SETTINGS]\r\nTop = 5\r\nPassword=\x82\xC4\r\n\r\n"
         "; to-do options\r\n[TODOLIST]\r\nShowCompleted=0\r\n\r\n[Other]\r\nKeep=a  b c\r\n"
         "Last=no line ending"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that the listing at the end shows only what this Save
        // left.
        TempDir dir;
        std::string path = dir.File("settings.ini");
        fixtures::WriteFile(path, before);
        IniFile f(path);
        c.write(f);
        f.Save();
        EXPECT_EQ(ReadWholeFile(path), c.after);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.ini"});  // no temp file left
    }
}

TEST(IniFile, ValueWithLineBreaksCannotInjectKeys) {
    auto f = IniFile::FromText("[SETTINGS]\n");
    f.WriteString("SETTINGS", "FindString", "ABC\n[SETTINGS]\nPassword=\x82");
    // The text is parsed anew, as a later start of the viewer would do, so the check covers what
    // is stored and not what the object remembers.
    auto again = IniFile::FromText(f.Text());
    EXPECT_EQ(again.ReadString("SETTINGS", "Password", "none"), "none");
    // Each of the two line breaks became one blank, so the header and the key in the value are
    // plain characters of a single line.
    EXPECT_EQ(again.ReadString("SETTINGS", "FindString", ""), "ABC [SETTINGS] Password=\x82");
}

TEST(IniFile, NamesThatCannotBeWrittenAreRefused) {
    auto f = IniFile::FromText("");
    // Each name would not read back as itself. A bracket ends the header early, an equals sign
    // moves the split between key and value, a line break starts another line, outer blanks are
    // trimmed, and a leading semicolon or bracket makes the line a comment or a header.
    const std::pair<const char*, const char*> bad[] = {
        {"", "Key"},   {"S", ""},     {"S]", "Key"}, {"S", "K=V"},  {"S", "K\nX"},
        {" S", "Key"}, {"S", "Key "}, {"S", ";Key"}, {"S", "[Key"},
    };
    for (const auto& [section, key] : bad) {
        SCOPED_TRACE(std::string(section) + "/" + key);
        EXPECT_THROW(f.WriteString(section, key, "v"), std::invalid_argument);
    }
    // The names are checked before anything changes: even where the section was valid and only the
    // key was bad, no header is left behind.
    EXPECT_EQ(f.Text(), "");
}

TEST(IniFile, FailedWriteRaisesAndKeepsTheOldFile) {
    const std::string before = "[SETTINGS]\nTop=1\n";
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> prepare;  // returns the settings path
        int reason;                                          // the errno the message names
    } cases[] = {
        {"path is a folder",
         [](const TempDir& d) {
             fs::create_directory(d.File("settings.ini"));
             fixtures::WriteFile(d.File("settings.ini") + "/inside", "x");
             return d.File("settings.ini");
         },
         EISDIR},
        {"folder under a plain file",
         [&](const TempDir& d) {
             // The parent of the settings path is a regular file here, so the folder can neither
             // be entered nor created.
             fixtures::WriteFile(d.File("plain"), before);
             return d.File("plain") + "/settings.ini";
         },
         ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = c.prepare(dir);
        // Listed after prepare, so the comparison below covers only what Save does.
        auto namesBefore = dir.Names();
        // The constructor and the write do not throw for an unusable path; the error comes from
        // Save.
        IniFile f(path);
        f.WriteInteger("SETTINGS", "Top", 2);
        try {
            f.Save();
            // Without this line a Save that returned normally would pass unnoticed.
            ADD_FAILURE() << "Save() did not raise";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to write to " + path + ": " + std::strerror(c.reason));
        }
        EXPECT_EQ(dir.Names(), namesBefore);  // no temp file left
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            EXPECT_EQ(ReadWholeFile(path), before);
        }
    }
}

/// Sets the file-system calls of the settings file for one test and restores the real ones.
class ScopedSettingsFileSystem {
  public:
    // The calls are taken over as a whole set; a test fills in only those it wants to replace. The
    // object must exist before the IniFile, whose constructor already reads.
    explicit ScopedSettingsFileSystem(SettingsFileSystem calls) {
        SetSettingsFileSystem(std::move(calls));
    }
    // This goes back to the real calls and not to those installed before, so two of these objects
    // cannot be nested.
    ~ScopedSettingsFileSystem() { SetSettingsFileSystem({}); }
    // A copy would restore the real calls when it ended, while the first object was still meant to
    // be in force.
    ScopedSettingsFileSystem(const ScopedSettingsFileSystem&) = delete;
    ScopedSettingsFileSystem& operator=(const ScopedSettingsFileSystem&) = delete;
};

// Fills the file system of a small tmpfs mounted on `folder` for the test's life; empty when
// no file system can be mounted here (not root, or no right to mount).
class FullFileSystem {
  public:
    explicit FullFileSystem(const std::string& folder) : folder_(folder) {
        fs::create_directories(folder);
        // A refused mount is no error of the test: mounted_ stays false, nothing is filled, and
        // the caller asks Mounted() and skips.
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return;
        mounted_ = true;
        // Everything but nothing: a file as large as the space allows.
        int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Whole blocks take up the space quickly: 64 KiB hold at most 16 blocks of 4096 bytes. The
        // single bytes after them use up any rest too small for a block. Both loops end at the
        // first write that fails.
        std::string block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    ~FullFileSystem() {
        // Unmounts only what this object mounted. MNT_DETACH takes the mount out of the folder
        // tree even if something still uses it, so the folder can be removed afterwards.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
};

// The largest file this process may write, for the test's life; writes past it fail with
// EFBIG instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. It is ignored before the limit goes down, so no
        // write can meet the low limit with the default action in place.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        now.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The signal's old handling comes back after the limit, the reverse of the constructor's
        // order, for the same reason.
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST(IniFile, FailedWriteSaysTheSystemsReason) {
    // Each failure as the system gives it, and the reason in the message after the path. A
    // file that cannot be read is not saved over, for the reason it could not be read.
    const std::string before = "[SETTINGS]\nTop=1\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> prepare;
        // The text expected after the path. It is the system's wording for an errno, except for
        // pipes, where the settings code supplies its own.
        std::string reason;
        int refusal = 0;          // the folder check's answer (root may create files anywhere)
        bool fullDisk = false;    // the folder is a full file system
        // Zero sets no limit. The case with 8 fails on any text with a section, as the line
        // "[SETTINGS]" alone takes 11 bytes with its line ending.
        rlim_t sizeLimit = 0;     // the largest file the process may write
        bool readAnyway = false;  // the read seam answers: the file was read, then replaced
    } cases[] = {
        {"symbolic link loop",
         [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         std::strerror(ELOOP)},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "Not a regular file"},
        {"named pipe put in its place after the read",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "Not a regular file",
         0, false, 0, true},
        {"disk full", [&](const std::string&) {}, std::strerror(ENOSPC), 0, true},
        {"file too large", [&](const std::string& p) { fixtures::WriteFile(p, before); },
         std::strerror(EFBIG), 0, false, 8},
        {"permission denied, no file to rewrite", [](const std::string&) {}, std::strerror(EACCES),
         EACCES},
        {"read-only file system", [&](const std::string& p) { fixtures::WriteFile(p, before); },
         std::strerror(EROFS), EROFS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Declared after the temporary folder and so destroyed before it: the mount must be gone
        // when the folder is removed.
        std::optional<FullFileSystem> full;
        std::string folder = dir.Path().string();
        if (c.fullDisk) {
            folder = dir.File("small");
            full.emplace(folder);
            if (!full->Mounted()) {
                std::cout << "skipped: no tmpfs can be mounted here\n";
                // Leaves out this case only; GTEST_SKIP would end the test and drop the cases
                // after it.
                continue;
            }
        }
        const std::string path = folder + "/settings.ini";
        // Prepared before the calls are replaced and before the IniFile reads the path. The
        // looping link is a link whose target is its own name.
        c.prepare(path);
        SettingsFileSystem calls;
        if (c.refusal != 0) calls.folderRefusal = [&](const std::string&) { return c.refusal; };
        // The constructor gets ordinary text although a pipe lies at the path, so Save has no read
        // error to refuse on and must notice the pipe itself.
        if (c.readAnyway) calls.read = [&](const std::string&) { return before; };
        ScopedSettingsFileSystem seam(std::move(calls));
        IniFile f(path);
        f.WriteString("SETTINGS", "Top", "2 and then a good deal more than eight bytes");
        std::optional<FileSizeLimit> limit;
        // The limit holds for the whole process, so it starts as late as possible, after the
        // case's own files are written.
        if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
        try {
            f.Save();
            ADD_FAILURE() << "Save() did not raise";
        } catch (const WriteError& e) {
            // Lifted before the expectations, because a failure message printed to a redirected
            // output file would meet the same limit.
            limit.reset();
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": " + c.reason);
            // Reason() gives the part after the path alone, without the sentence around it.
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
}

TEST(IniFile, UnreadableFileIsNotReplaced) {
    // A folder, a pipe and a regular file that cannot be read (through the read seam: root
    // reads anything): each gives every default and refuses to be saved over.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        bool unreadable;  // the read seam refuses the file
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"unreadable regular file",
         [](const std::string& p) { fixtures::WriteFile(p, "[SETTINGS]\nTop=3\n"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.File("settings.ini");
        c.prepare(path);
        SettingsFileSystem calls;
        // The folder and the pipe go through the real calls, so their refusal comes from the
        // settings code itself.
        if (c.unreadable)
            calls.read = [](const std::string& p) -> std::string {
                // The constructor must catch this error and keep it as ReadError(); nothing is
                // thrown to the test.
                throw FileOpenError(p, "Permission denied");
            };
        ScopedSettingsFileSystem seam(std::move(calls));
        // Looks at the type without opening the entry; opening a pipe for reading would wait for a
        // writer.
        auto statusBefore = fs::symlink_status(path).type();
        IniFile f(path);
        EXPECT_FALSE(f.ReadError().empty());
        EXPECT_EQ(f.ReadInteger("SETTINGS", "Top", 7), 7);
        // Writing in memory is still allowed after a failed read. Only Save refuses, since saving
        // would replace contents nobody has seen.
        f.WriteInteger("SETTINGS", "Top", 1);
        EXPECT_THROW(f.Save(), WriteError);
        EXPECT_EQ(fs::symlink_status(path).type(), statusBefore);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.ini"});
        if (c.unreadable) {
            // Called directly, ReadWholeFile does not pass through the replaced read, so it shows
            // what is really on disk.
            EXPECT_EQ(ReadWholeFile(path), "[SETTINGS]\nTop=3\n");
        }
    }
}

TEST(IniFile, FolderRefusingNewFilesGetsTheFileRewrittenInPlace) {
    // The folder check answers through its seam: root may create files anywhere.
    struct Case {
        const char* name;
        // The errno the folder check answers. EACCES and EPERM concern new files in the folder, so
        // an existing file may still be rewritten in place; with EROFS the file cannot be written
        // either, and Save must fail.
        int refusal;
        bool fileExists;
        bool saved;
    } cases[] = {
        {"permission denied, file there", EACCES, true, true},
        {"operation not permitted, file there", EPERM, true, true},
        {"permission denied, no file to rewrite", EACCES, false, false},
        {"read-only file system", EROFS, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.File("settings.ini");
        // These are 29 bytes, and the saved text has 24. A rewrite in place that did not shorten
        // the file would leave the last 5 old bytes behind the new text.
        const std::string before = "[SETTINGS]\nTop=1\nLeft=123456\n";
        if (c.fileExists) fixtures::WriteFile(path, before);
        std::string asked;
        SettingsFileSystem calls;
        calls.folderRefusal = [&](const std::string& folder) {
            // Kept for the check below that the question was asked, and about the folder rather
            // than the file.
            asked = folder;
            return c.refusal;
        };
        ScopedSettingsFileSystem seam(std::move(calls));
        IniFile f(path);
        f.WriteInteger("SETTINGS", "Top", 2);
        f.WriteInteger("SETTINGS", "Left", 5);  // shorter: the old tail must go
        if (c.saved) {
            f.Save();
            EXPECT_EQ(ReadWholeFile(path), "[SETTINGS]\nTop=2\nLeft=5\n");
        } else {
            EXPECT_THROW(f.Save(), WriteError);
            EXPECT_EQ(fs::exists(path), c.fileExists);
            if (c.fileExists) {
                EXPECT_EQ(ReadWholeFile(path), before);
            }
        }
        EXPECT_EQ(fs::path(asked), dir.Path());
        // Nothing was created beside the file.
        EXPECT_EQ(dir.Names(), c.fileExists ? std::vector<std::string>{"settings.ini"}
                                            : std::vector<std::string>{});
    }
}

TEST(IniFile, UnwritableFolderWithAWritableFileIsSaved) {
    // The same with real permissions, where they are enforced.
    if (geteuid() == 0) GTEST_SKIP() << "root creates files in any folder";
    TempDir dir;
    fs::create_directory(dir.File("ro"));
    std::string path = dir.File("ro") + "/settings.ini";
    fixtures::WriteFile(path, "[SETTINGS]\nTop=1\n");
    // Read and search rights without write: the file can be found and opened, but no new file can
    // be made beside it.
    fs::permissions(dir.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    IniFile f(path);
    f.WriteInteger("SETTINGS", "Top", 2);
    f.Save();
    EXPECT_EQ(ReadWholeFile(path), "[SETTINGS]\nTop=2\n");
    // The write right is given back so that the temporary folder can be emptied and removed.
    fs::permissions(dir.File("ro"), fs::perms::owner_all);
}

TEST(IniFile, ReplacementKeepsModeAndWritesThroughSymlinks) {
    TempDir dir;
    std::string real = dir.File("real.ini");
    fixtures::WriteFile(real, "[S]\nK=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, dir.File("link.ini"));
    IniFile f(dir.File("link.ini"));
    f.WriteInteger("S", "K", 2);
    // Save has to follow the link. Renaming a new file onto link.ini would turn the link into a
    // regular file and leave real.ini with the old value.
    f.Save();
    EXPECT_TRUE(fs::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(ReadWholeFile(real), "[S]\nK=2\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

TEST(IniFile, NewSettingsFileAndItsNewFileAreTheOwnersAlone) {
    // Under the usual umask a new file would be readable by every user; the password's hash is
    // in this one. The new file beside it is looked at before its first byte goes in.
    fixtures::ScopedUmask mask(022);
    struct Case {
        const char* name;
        std::optional<fs::perms> before;  // none: no settings file yet
        // The mode after saving. A new file gets 0600, while 0640 is kept; a file created with
        // 0666 under this umask would end up as 0644.
        fs::perms after;
    } cases[] = {
        {"new settings file", std::nullopt, fs::perms::owner_read | fs::perms::owner_write},
        {"existing file keeps its mode",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("Wayfinder.ini");
        if (c.before) {
            fixtures::WriteFile(path, "[SETTINGS]\nTop=1\n");
            fs::permissions(path, *c.before);
        }
        std::vector<fs::perms> atFirstByte;
        ReplaceHooks hooks;
        // Runs when the new file exists but is still empty. Rights narrowed only after the data
        // was in would leave a moment in which others could open it.
        hooks.beforeData = [&](const std::string& temp, int) {
            atFirstByte.push_back(fs::status(temp).permissions());
        };
        fixtures::ScopedReplaceHooks seam(std::move(hooks));
        IniFile f(path);
        f.WriteString("SETTINGS", "Password", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
        f.Save();
        // One entry means the hook ran once. Its mode is 0600 in both cases, so the file that ends
        // as 0640 gets its group right later.
        EXPECT_EQ(atFirstByte,
                  std::vector<fs::perms>{fs::perms::owner_read | fs::perms::owner_write});
        EXPECT_EQ(fs::status(path).permissions(), c.after);
    }
}

TEST(IniFile, FileOverOneMebibyteIsRefusedUnreadAndNeverSavedOver) {
    struct Case {
        const char* name;
        // The limit itself, 1 << 20 = 1048576 bytes, is still accepted; one byte more is refused.
        size_t size;
        bool refused;
    } cases[] = {
        {"exactly 1 MiB", size_t{1} << 20, false},
        {"one byte more", (size_t{1} << 20) + 1, true},
        {"200 MB", size_t{200} << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("Wayfinder.ini");
        // The keys, then a comment line filling the file to its size (sparse where it is
        // large: only the start is written).
        const std::string head = "[SETTINGS]\nTop=5\n;";
        // Of the three sizes only 200 MB takes this branch. resize_file extends the file without
        // writing the data, which keeps the case quick and small on disk.
        if (c.size > (size_t{4} << 20)) {
            fixtures::WriteFile(path, head);
            fs::resize_file(path, c.size);
        } else {
            fixtures::WriteFile(path, head + std::string(c.size - head.size(), 'x'));
        }
        const std::string before = c.refused ? "" : ReadWholeFile(path);
        // Counts the calls of the read seam. Zero for the refused files shows that the size is
        // looked at first and no contents are loaded.
        int reads = 0;
        SettingsFileSystem calls;
        calls.read = [&](const std::string& p) {
            ++reads;
            return ReadWholeFile(p, kMostSettingsBytes);
        };
        ScopedSettingsFileSystem seam(std::move(calls));
        IniFile f(path);
        EXPECT_EQ(f.ReadError(), c.refused ? "too large for a settings file" : "");
        EXPECT_EQ(reads, c.refused ? 0 : 1);
        EXPECT_EQ(f.ReadInteger("SETTINGS", "Top", 7), c.refused ? 7 : 5);
        f.WriteInteger("SETTINGS", "Left", 1);
        if (c.refused) {
            EXPECT_THROW(f.Save(), WriteError);
            EXPECT_EQ(fs::file_size(path), c.size);
            // The test reads with a much higher limit than the settings code, as the file is too
            // large for that one. The start must still hold the old keys.
            EXPECT_EQ(ReadWholeFile(path, kMostFileBytes).substr(0, head.size()), head);
        } else {
            f.Save();
            // The added key makes the file slightly larger than 1 MiB, so the limit for reading it
            // back is 2 MiB.
            EXPECT_NE(ReadWholeFile(path, size_t{2} << 20), before);
        }
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"Wayfinder.ini"});
    }
}

// A file system of its own with little room, so that a real disk fills up; needs the right to
// mount (root), and is skipped without it.
class SmallFileSystem {
  public:
    // Unlike FullFileSystem this one starts empty, so a test can put its settings file there
    // before calling Fill().
    explicit SmallFileSystem(const fs::path& at) : at_(at) {
        fs::create_directory(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }
    /// Fills what room is left with one file.
    void Fill() const {
        int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A fatal assertion returns from Fill() only, and the test goes on after it.
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'f');
        while (::write(fd, byte.data(), 1) > 0) {
        }
        ::close(fd);
    }

  private:
    fs::path at_;
    bool mounted_ = false;
};

TEST(IniFile, FullDiskLeavesTheFileRewrittenInPlaceAsItWas) {
    TempDir dir;
    // Declared after the temporary folder so that it is unmounted first.
    SmallFileSystem disk(dir.Path() / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a file system here";
    const std::string path = (dir.Path() / "disk" / "Wayfinder.ini").string();
    std::string before = "[SETTINGS]\n";
    for (int i = 0; before.size() < 4096; ++i) before += "Key" + std::to_string(i) + "=1\n";
    // The file is cut to exactly 4096 bytes, if need be within a line. Where memory pages have
    // that size it fills one completely, so any growth needs a page that the full disk cannot
    // give.
    before.resize(4096);
    fixtures::WriteFile(path, before);
    disk.Fill();
    // The folder refuses new files (through the seam: root may write anywhere), so the file is
    // rewritten in place.
    SettingsFileSystem calls;
    calls.folderRefusal = [](const std::string&) { return EACCES; };
    ScopedSettingsFileSystem seam(std::move(calls));
    IniFile f(path);
    // The two values add over 1900 bytes to the 4096, so the new text cannot fit in the room the
    // old one holds.
    f.WriteString("SETTINGS", "FindString", std::string(1000, 'A'));
    f.WriteString("SETTINGS", "MemoPadFile", std::string(900, 'm'));
    EXPECT_THROW(f.Save(), WriteError);
    const std::string after = ReadWholeFile(path);
    EXPECT_EQ(after.size(), before.size());
    // Compared as a truth value, so that a failure does not print both texts of 4096 bytes.
    EXPECT_TRUE(after == before);  // byte for byte
}

TEST(IniFile, SaveWithoutWritesTouchesNothing) {
    TempDir dir;
    std::string path = dir.File("none.ini");
    IniFile f(path);
    // With no write before it, Save has nothing to store and must not leave an empty file.
    f.Save();
    EXPECT_FALSE(fs::exists(path));
}

TEST(IniFile, MissingFolderIsCreatedOnFirstWrite) {
    TempDir dir;
    // Neither config nor sub exists yet, so Save has to create more than one level of folders.
    std::string path = dir.File("config/sub/Wayfinder.ini");
    IniFile f(path);
    f.WriteString("SETTINGS", "ActivePage", "DayView");
    f.Save();
    EXPECT_EQ(ReadWholeFile(path), "[SETTINGS]\nActivePage=DayView\n");
}

TEST(ResolveSettingsPath, NameWithoutFolderGoesToTheConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        // A bare name is placed in the configuration folder. A name with a slash or backslash
        // already says where it belongs and comes back unchanged, even when relative, like
        // sub/my.ini.
        const char* name;
        const char* expected;
    } cases[] = {
        {"/x/conf", "/home/u", "Wayfinder.ini", "/x/conf/Wayfinder.ini"},
        {nullptr, "/home/u", "Wayfinder.ini", "/home/u/.config/Wayfinder.ini"},
        {"", "/home/u", "Wayfinder.ini", "/home/u/.config/Wayfinder.ini"},
        {"relative", "/home/u", "my.ini", "/home/u/.config/my.ini"},  // not absolute: ignored
        {"/x/conf", "/home/u", "/tmp/my.ini", "/tmp/my.ini"},
        {"/x/conf", "/home/u", "sub/my.ini", "sub/my.ini"},
        {"/x/conf", "/home/u", "D:\\x\\my.ini", "D:\\x\\my.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set anew for each case, so no result depends on the environment the
        // tests run in. A null, empty or relative XDG_CONFIG_HOME leads to .config under HOME.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ResolveSettingsPath(c.name), c.expected);
    }
}

}  // namespace
}  // namespace lodestar
