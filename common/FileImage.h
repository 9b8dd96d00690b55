#pragma once
// Whole-file reads: every reader takes the file as one image in memory. This is the one way in
// for every path the program reads (data files, drawing database, settings file, zone file).

#include <cstddef>
#include <string>

namespace lodestar {

/// Far above the largest file the handheld's desktop software writes; a larger file is refused
/// instead of being read into memory.
inline constexpr std::size_t kMostFileBytes = std::size_t{256} << 20;

/// The whole content of a regular file of at most `mostBytes` bytes. Anything else (a folder,
/// a named pipe, a device) is refused at once, without waiting for a writer. Raises
/// FileOpenError naming the file and the reason.
std::string ReadWholeFile(const std::string& path, std::size_t mostBytes = kMostFileBytes);

}  // namespace lodestar
