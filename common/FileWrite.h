#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <string>
#include <string_view>

namespace lodestar {

/// Writes `bytes` to `path` through a new file in the same folder renamed over it, so the old
/// content stays whole until the new one is on disk. Creates a missing folder; refuses to
/// replace anything but a regular file. False on any failure, with nothing left behind.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace lodestar
