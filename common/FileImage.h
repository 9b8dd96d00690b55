#pragma once
// Whole-file reads: every reader takes the file as one image in memory.

#include <string>

namespace lodestar {

/// The whole content of a file. Raises FileOpenError with the system's reason.
std::string ReadWholeFile(const std::string& path);

}  // namespace lodestar
