#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a new file in the same
// folder, which is flushed and then renamed over the target, so the old file stays as it was
// when anything fails.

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
    /// gives up the atomic replacement (a crash or a full disk in the middle leaves the file
    /// half written); for a file whose loss costs more than a torn write, like the settings.
    bool rewriteInPlaceWhenRefused = false;
    /// 0 when a new file may be created in `folder`, else the errno that refuses it; empty: the
    /// file system's answer. A seam: the tests run as root, where permissions are not enforced.
    std::function<int(const std::string& folder)> folderRefusal;
    /// Writes the content into the new file instead of `bytes`, for a text made in pieces that
    /// is never held whole; false on failure, with errno set. Not for an in-place rewrite.
    std::function<bool(int fd)> content;
};

/// Writes `bytes` to `target` (creating its folder when missing). False on failure, with the
/// system's reason in `reason` when given; a target that exists and is no regular file is
/// refused. An existing file's permissions carry over to the new one.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       std::string* reason = nullptr,
                                       const ReplaceOptions& options = {});

}  // namespace lodestar
