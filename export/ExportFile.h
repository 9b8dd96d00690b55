#pragma once
// Writing what an export produced: every file is replaced atomically, so a failure never
// leaves half a file behind.

#include <filesystem>
#include <functional>
#include <string_view>

#include "export/RecordSelection.h"

namespace lodestar {

/// Writes `bytes` to `path` atomically; raises LodestarError "cannot write PATH: REASON".
void WriteExportFile(const std::filesystem::path& path, std::string_view bytes);

/// The same for a text made in pieces: `produce` hands each piece to the drain it is given,
/// which writes it on. An error `produce` raises leaves the old file and comes through.
void WriteExportFile(const std::filesystem::path& path,
                     const std::function<void(const TextDrain&)>& produce);

}  // namespace lodestar
