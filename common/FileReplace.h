#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a new file in the same
// folder, which is flushed and then renamed over the target, so the old file stays as it was
// when anything fails.

#include <filesystem>
#include <string>
#include <string_view>

namespace lodestar {

/// Writes all bytes to a descriptor, going on after short writes and interruptions; false on
/// any failure.
bool WriteAll(int fd, std::string_view bytes);

/// Writes `bytes` to `target` (creating its folder when missing). False on failure, with the
/// system's reason in `reason` when given; a target that exists and is no regular file is
/// refused. An existing file's permissions carry over to the new one.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* reason = nullptr);

}  // namespace lodestar
