#pragma once
// The memo pad as a folder of text files: one UTF-8 file per memo, in a folder per category,
// named from the memo's title, and each memo's drawing beside it as a PNG of the same name.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "export/RecordSelection.h"

namespace lodestar {

class TPMemoPad;
class TMemoPlusDrawingDB;

/// What a memo folder export wrote.
struct MemoFolderCount {
    int memos = 0;
    int drawings = 0;
};

/// Writes every memo the selection takes under `dir` (created when missing, with its category
/// folders), and with `drawings` the drawing of each memo that has one, as the memo page finds
/// it. A file replaces a file of the same name whole, never through a symbolic link; a
/// category folder that is a symbolic link is refused. Everything is flushed to the disk once,
/// at the end. Raises LodestarError naming what cannot be written.
MemoFolderCount WriteMemoFolder(const TPMemoPad& pad, const RecordSelection& selection,
                                const std::filesystem::path& dir,
                                const TMemoPlusDrawingDB* drawings = nullptr);

/// A file or folder name made from a text (UTF-8): line breaks and tabs become blanks, the
/// characters that some file system refuses become '_', blanks and dots at either end go, at
/// most 80 bytes are kept (never half a character); `fallback` when nothing is left.
std::string SafeFileName(std::string_view utf8, std::string_view fallback);

/// The folder name of a category: as SafeFileName, but a name of dots and blanks alone (".",
/// "..") keeps its dots behind a '_' ("_.", "_.."), so that it neither climbs out of the folder
/// nor falls in with "Unfiled"; an empty name is "_".
std::string SafeFolderName(std::string_view utf8);

/// The file names a memo folder gives titles that clash (compared without regard to ASCII
/// case): the first keeps its name, the later ones get " (2)", " (3)", ... and never a name
/// already given. In time linear in the number of names.
class ClashNumbering {
  public:
    /// The name for `base` (without suffix), unique among all names given so far.
    std::string Next(const std::string& base);

  private:
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> nextNumber_;
};

}  // namespace lodestar
