/*
 * Composes each error's full message in its constructor and keeps the reason separately.
 */
#include "common/Errors.h"

namespace lodestar {

std::string FormatMessage(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    // The inserted text is not searched again; a pattern without a placeholder comes back
    // unchanged.
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

// The base is built first, so the message copies both strings before they are moved.
FileOpenError::FileOpenError(std::string path, std::string reason)
    : LodestarError("Cannot open file \"" + path + "\". " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

WriteError::WriteError(const std::string& path, const std::string& reason)
    : LodestarError(FormatMessage("Unable to write to %s", path) +
                    (reason.empty() ? std::string() : ": " + reason)),
      reason_(reason) {}

}  // namespace lodestar
