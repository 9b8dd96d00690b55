#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a new file in the same
// folder, which is flushed and then renamed over the target, so the old file stays as it was
// when anything fails.
//
// The new file is named ".NAME.new-PID-N" (the writing process's id, N from 0) and is readable by
// its owner only until it takes the old file's mode just before the rename. A write that was
// killed half way leaves such a file behind; a later write of the same file removes those whose
// process is gone.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lodestar {

/// Writes all bytes to a descriptor, going on after short writes and interruptions; false on
/// any failure.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

/// What a write may do when the folder refuses the new file beside the target.
struct ReplaceOptions {
    /// Rewrite an existing target in place instead when the refusal is EACCES or EPERM. That
    /// gives up the atomic replacement: the room for the new size is taken before any byte
    /// changes, so a full disk leaves the old file whole, but a crash in the middle leaves it
    /// half written; for a file whose loss costs more than a torn write, like the settings.
    bool rewriteInPlaceWhenRefused = false;
    /// 0 when a new file may be created in `folder`, else the errno that refuses it; empty: the
    /// file system's answer. A seam: the tests run as root, where permissions are not enforced.
    std::function<int(const std::string& folder)> folderRefusal;
    /// The permissions of a target that did not exist, under the umask (an existing one keeps
    /// its own).
    mode_t newFileMode = 0666;
    /// Writes the content into the new file instead of `bytes`, for a text made in pieces that
    /// is never held whole; false on failure, with errno set. Not for an in-place rewrite.
    std::function<bool(int fd)> content;
};

/// Writes `bytes` to `target` (creating its folder when missing). False on failure, with the
/// system's reason in `reason` when given; a target that exists and is no regular file is
/// refused. An existing file's permissions carry over to the new one. A symbolic link at the
/// target is replaced by the new file; the file it points to stays as it was.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       std::string* reason = nullptr,
                                       const ReplaceOptions& options = {});

/// The process's umask, read without changing it.
mode_t CurrentUmask();

/// Removes the new files that killed writes of `target` in `folder` left, named as above, whose
/// process is gone: for a writer that makes its new files itself, relative to an open folder.
void RemoveWriteLeftovers(const std::filesystem::path& folder, const std::string& target);

/// Points where a test steps into a write, since a full disk, a failing device or the moment
/// between creating a file and filling it cannot be had on demand. Empty members do nothing.
struct ReplaceHooks {
    /// Called with the new file beside the target, open and still empty.
    std::function<void(const std::string& path, int fd)> beforeData;
    /// Stands in for pwrite(2) on the in-place path.
    std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)> writeAt;
};
/// Replaces the hooks; a default-made value removes them.
void SetReplaceHooks(ReplaceHooks hooks);

}  // namespace lodestar
