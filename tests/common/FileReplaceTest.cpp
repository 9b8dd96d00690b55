/*
 * Runs WriteFileAtomically in fresh temporary folders and checks what it leaves behind: the bytes,
 * the mode and the names in the folder. Hooks installed through ScopedReplaceHooks look at the
 * temporary file before its data, or take the place of the positioned write so that a full disk or
 * a failing device can be played. The write under test reaches them without being passed them, so
 * they must be installed before the call. Failed writes are judged by the old file being whole
 * again, not just by the returned value.
 */
#include "common/FileReplace.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builders/DesktopFileBuilder.h"
#include "common/FileImage.h"
#include "tests/fixtures/FileWriteScopes.h"
#include "tests/fixtures/TempDir.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using fixtures::ScopedReplaceHooks;
using fixtures::ScopedUmask;
using fixtures::TempDir;

// lstat reports on a symbolic link itself and not on what it points to. The mask drops the file
// type bits and keeps the permissions with the set-id and sticky bits, so results compare directly
// with values such as 0644.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(WriteFileAtomically, NewFileIsTheOwnersAloneUntilItHasItsMode) {
    // The mask is fixed because the expected modes depend on it: 0666 without 022 is 0644, while
    // 0600 loses nothing. An existing 0664 must stay 0664, although a new file under this mask
    // could not have the group's write bit.
    ScopedUmask mask(022);
    struct Case {
        const char* name;
        std::optional<mode_t> oldMode;  // the target's mode before, none: no target
        mode_t newFileMode;
        mode_t expected;
    } cases[] = {
        {"new file, usual mode", std::nullopt, 0666, 0644},
        {"new file, owner only", std::nullopt, 0600, 0600},
        {"existing file keeps its mode", 0640, 0600, 0640},
        {"existing file readable by all", 0664, 0666, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("out.txt");
        // The mode is set by chmod after the file is written, since the umask trims modes at
        // creation but leaves chmod alone.
        if (c.oldMode) {
            fixtures::WriteFile(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), *c.oldMode), 0);
        }
        std::vector<mode_t> atFirstByte;
        std::string tempPath;
        ReplaceHooks hooks;
        // A size of zero shows that the hook runs before any content is in the file. A failed
        // ASSERT leaves only this lambda; the missing entry in atFirstByte then fails the test
        // further down.
        hooks.beforeData = [&](const std::string& path, int fd) {
            struct stat st {};
            ASSERT_EQ(::fstat(fd, &st), 0);
            EXPECT_EQ(st.st_size, 0);
            atFirstByte.push_back(st.st_mode & 07777);
            tempPath = path;
        };
        // Declared after the locals its hook refers to, so it is destroyed before them at the end
        // of each round.
        ScopedReplaceHooks seam(std::move(hooks));
        ReplaceOptions options;
        options.newFileMode = c.newFileMode;
        ASSERT_TRUE(WriteFileAtomically(target, "the new content", nullptr, options));
        // One entry means the hook ran once. The mode is 0600 even where the file ends as 0664, so
        // nobody else can open the new content early.
        EXPECT_EQ(atFirstByte, std::vector<mode_t>{0600});
        // A rename replaces a file in one step only within one file system, hence the temporary
        // file belongs in the target's own folder.
        EXPECT_EQ(fs::path(tempPath).parent_path(), dir.Path());
        EXPECT_EQ(ModeOf(target), c.expected);
        EXPECT_EQ(ReadWholeFile(target), "the new content");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.txt"});
    }
}

TEST(WriteFileAtomically, SymlinkAtTheTargetIsReplacedNotWrittenThrough) {
    ScopedUmask mask(022);
    TempDir dir;
    const std::string outside = dir.File("outside.txt");
    fixtures::WriteFile(outside, "keep me");
    // 0755 differs from the 0644 a new file gets, so a mode taken through the link would show at
    // the target, and a mode set through the link would show here.
    ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
    fs::create_directory(dir.File("out"));
    const std::string target = dir.File("out/1.pbm");
    fs::create_symlink(outside, target);

    ASSERT_TRUE(WriteFileAtomically(target, "P4\n"));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadWholeFile(target), "P4\n");
    EXPECT_EQ(ModeOf(target), 0644u);  // a new file's mode, not the link's target's
    EXPECT_EQ(ReadWholeFile(outside), "keep me");
    EXPECT_EQ(ModeOf(outside), 0755u);
}

// The pid of a process that has ended and been reaped: no process has it for now.
pid_t GonePid() {
    // The child leaves by _exit, which skips the exit handlers and the flushing of buffers copied
    // from the test program. Without waitpid the ended child would stay a zombie and its pid would
    // still count as taken.
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

TEST(WriteFileAtomically, LeftoversOfEndedWritesOfTheSameFileAreRemoved) {
    TempDir dir;
    const std::string gone = std::to_string(GonePid());
    const std::string self = std::to_string(getpid());
    // A leftover is named by a dot, the file's name, ".new-", the writer's pid and a number. The
    // first two rows go, with numbers 0 and 99; each later row breaks one condition: a live pid,
    // another file, a number of 100, a pid that is empty, zero or has a leading zero, text before
    // or after, or an entry that is not a regular file.
    struct Entry {
        std::string name;
        char kind;  // 'f' file, 'd' folder, 'l' symbolic link
        bool removed;
    } entries[] = {
        {".a.ini.new-" + gone + "-0", 'f', true},
        {".a.ini.new-" + gone + "-99", 'f', true},
        {".a.ini.new-" + self + "-3", 'f', false},  // a live process: this one
        {".a.ini.new-1-0", 'f', false},             // a live process: the first one
        {".b.ini.new-" + gone + "-0", 'f', false},  // another file's
        {".a.ini.new-" + gone + "-0.bak", 'f', false},
        {".a.ini.new-0" + gone + "-0", 'f', false},
        {".a.ini.new-" + gone + "-100", 'f', false},
        {".a.ini.new-" + gone + "-x", 'f', false},
        {".a.ini.new-" + gone, 'f', false},
        {".a.ini.new--0", 'f', false},
        {".a.ini.new-0-0", 'f', false},
        {"a.ini.new-" + gone + "-0", 'f', false},
        {"..a.ini.new-" + gone + "-0", 'f', false},
        {".a.ini.new-" + gone + "-1", 'd', false},
        {".a.ini.new-" + gone + "-2", 'l', false},
    };
    for (const auto& e : entries) {
        const std::string path = dir.File(e.name);
        if (e.kind == 'f') fixtures::WriteFile(path, "partial");
        if (e.kind == 'd') fs::create_directory(path);
        // The link dangles at this point, as a.ini is only made by the write below. Its name fits
        // the pattern, so only its kind keeps it from removal.
        if (e.kind == 'l') fs::create_symlink(dir.File("a.ini"), path);
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("a.ini"), "[S]\n"));

    std::vector<std::string> expected = {"a.ini"};
    for (const auto& e : entries)
        if (!e.removed) expected.push_back(e.name);
    // Whole sorted lists are compared, so a wrong removal, a missed leftover and a temporary file
    // of this very write would each fail.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
    EXPECT_EQ(ReadWholeFile(dir.File("a.ini")), "[S]\n");
}

// A file system with `room` bytes left: a write reaching further than the old end plus the room
// stops there, short, and the next one fails with ENOSPC, as a full disk does. Writes over bytes
// the file already has always succeed.
ReplaceHooks DiskWithRoom(off_t oldSize, off_t room) {
    ReplaceHooks hooks;
    // The limit is fixed at the start: 4096 old bytes and room for 1 give 4097. A write of 200
    // bytes at 4000 is cut to 97, and the next one, at 4097, fails.
    hooks.writeAt = [limit = oldSize + room](int fd, const void* data, size_t size,
                                             off_t offset) -> ssize_t {
        if (offset >= limit && size > 0) {
            errno = ENOSPC;
            return -1;
        }
        // For a write of some length the offset is below the limit here, so the difference is
        // positive and the cast cannot wrap.
        size = std::min<size_t>(size, static_cast<size_t>(limit - offset));
        return ::pwrite(fd, data, size, offset);
    };
    return hooks;
}

// A device that fails one write with EIO once `after` bytes have gone through, then works again.
ReplaceHooks DeviceFailingOnceAfter(size_t after) {
    ReplaceHooks hooks;
    // The count and the flag live in the lambda and carry on from write to write, so each case
    // needs hooks of its own. With `after` at 5, a write of 17 bytes is cut to 5, the next one
    // fails, and later ones pass, which lets the old bytes be put back.
    hooks.writeAt = [after, written = size_t{0}, failed = false](
                        int fd, const void* data, size_t size, off_t offset) mutable -> ssize_t {
        if (!failed && written + size > after) {
            if (written == after) {
                failed = true;
                errno = EIO;
                return -1;
            }
            size = after - written;  // short, the next write fails
        }
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n > 0) written += static_cast<size_t>(n);
        return n;
    };
    return hooks;
}

TEST(WriteFileAtomically, InPlaceRewriteThatCannotCompleteKeepsTheOldFile) {
    // The folder refuses new files (through the seam: root may create files anywhere), so the
    // file is rewritten in place.
    std::string before;
    for (int i = 0; before.size() < 4096; ++i) before += "Key" + std::to_string(i) + "=value\n";
    before.resize(4096);
    const std::string longer = std::string(3000, 'n') + "\n" + before;  // 7,097 bytes
    const std::string shorter = "[SETTINGS]\nTop=2\n";
    // 7,097 less 4,096 is 3,001. The device error set at 3,101 bytes therefore comes after more
    // bytes than lie past the old end, when part of the old content is already overwritten and has
    // to be restored.
    const off_t growth = static_cast<off_t>(longer.size() - before.size());
    struct Case {
        const char* name;
        const std::string& bytes;
        ReplaceHooks hooks;
        bool saved;
        const char* reason;
    } cases[] = {
        {"no room at all", longer, DiskWithRoom(4096, 0), false, "No space left on device"},
        {"room for one byte", longer, DiskWithRoom(4096, 1), false, "No space left on device"},
        {"room for all but one byte", longer, DiskWithRoom(4096, growth - 1), false,
         "No space left on device"},
        {"room for exactly the growth", longer, DiskWithRoom(4096, growth), true, ""},
        {"shorter text on a full disk", shorter, DiskWithRoom(4096, 0), true, ""},
        {"device error half way over the old bytes", longer,
         DeviceFailingOnceAfter(static_cast<size_t>(growth) + 100), false, "Input/output error"},
        {"device error in a shorter text", shorter, DeviceFailingOnceAfter(5), false,
         "Input/output error"},
    };
    // Not const, because the hooks are moved out of the case; a case can run only once.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("settings.ini");
        fixtures::WriteFile(target, before);
        ScopedReplaceHooks seam(std::move(c.hooks));
        ReplaceOptions options;
        options.rewriteInPlaceWhenRefused = true;
        options.folderRefusal = [](const std::string&) { return EACCES; };
        std::string reason;
        EXPECT_EQ(WriteFileAtomically(target, c.bytes, &reason, options), c.saved);
        EXPECT_EQ(reason, c.reason);
        const std::string after = ReadWholeFile(target);
        EXPECT_EQ(after.size(), (c.saved ? c.bytes : before).size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of bytes; the size
        // check above gives the first hint.
        EXPECT_TRUE(after == (c.saved ? c.bytes : before));  // byte for byte
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.ini"});
    }
}

}  // namespace
}  // namespace lodestar
