#pragma once
// Writing what an export produced: every file is replaced atomically, so a failure never
// leaves half a file behind.

#include <filesystem>
#include <string_view>

namespace lodestar {

/// Writes `bytes` to `path` atomically; raises LodestarError "cannot write PATH: REASON".
void WriteExportFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lodestar
