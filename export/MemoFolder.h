#pragma once
// The memo pad as a folder of text files: one UTF-8 file per memo, in a folder per category,
// named from the memo's title.

#include <filesystem>
#include <string>
#include <string_view>

#include "export/RecordSelection.h"

namespace lodestar {

class TPMemoPad;

/// Writes every memo the selection takes under `dir` (created when missing); each file is
/// written atomically and replaces a file of the same name. Returns the number of memos
/// written; raises LodestarError when a file cannot be written.
int WriteMemoFolder(TPMemoPad& pad, const RecordSelection& selection,
                    const std::filesystem::path& dir);

/// A file or folder name made from a text (UTF-8): line breaks and tabs become blanks, the
/// characters that some file system refuses become '_', blanks and dots at either end go, at
/// most 80 bytes are kept (never half a character); `fallback` when nothing is left.
std::string SafeFileName(std::string_view utf8, std::string_view fallback);

}  // namespace lodestar
