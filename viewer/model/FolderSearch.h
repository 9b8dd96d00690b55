#pragma once
// Finds the four data files and the drawing database in one folder: a copy of the desktop
// software's user folder (each desktop data file in its own sub-folder), or a backup folder or an
// emulator's folder holding the handheld's own databases. Names are matched without regard to
// letter case, since copies from other systems change it. Only names are looked at: the readers
// tell the format by the content and refuse a file that is not what its name says.

#include <array>
#include <string>

namespace lodestar {

/// How a file was found: by the desktop data file's name or by the handheld database's.
enum class FoundAs { Nothing, DesktopFile, HandheldDatabase };

struct FoundFile {
    std::string path;  ///< empty when nothing was found
    FoundAs as = FoundAs::Nothing;
};

struct FolderContents {
    std::string folder;
    /// Memo pad, address book, date book, to-do list, in the order of Workspace::DataFilePaths.
    std::array<FoundFile, 4> files;
    /// The drawing database a load reads with the memo pad found (DrawingDatabaseOf); empty
    /// when there is none, or no memo pad.
    std::string drawings;
    /// Why the folder could not be read; empty when it could.
    std::string error;
    bool AllFour() const;
};

/// Looks in `folder` (a leading "~/" is the home folder). For each kind the desktop data file
/// comes first, in its sub-folder ("Memopad/memopad.dat") or in the folder itself, and then the
/// handheld's database ("MemoDB.pdb"), in the folder itself or in its "Backup" sub-folder: a
/// user folder of the desktop software may hold both, and the desktop file is the one its
/// synchronisation keeps up to date.
FolderContents SearchFolder(const std::string& folder);

/// What the search did not find, in one sentence naming the files looked for; empty when the
/// four files and the drawing database were all found.
std::string NotFoundText(const FolderContents& contents);

/// The drawing database a load reads beside `memoPadPath`: `usualPath` (the Backup folder next
/// to the memo pad's folder) when something is there; else the first file of that name in any
/// letter case in that Backup folder, beside the memo pad file or in a Backup folder beside it
/// (a backup folder holds the drawing database next to the memo database); else `usualPath`.
std::string DrawingDatabaseOf(const std::string& memoPadPath, const std::string& usualPath);

/// The drawing database a load reads with the memo pad at `memoPadPath`: DrawingDatabaseOf with
/// the usual place (LocateDrawingDatabase) beside it.
std::string DrawingDatabaseFor(const std::string& memoPadPath);

/// The entry of `folder` named `name` without regard to ASCII letter case: the exact name when
/// it is there, else the first such entry in byte order; a folder entry only when `wantFolder`,
/// else a regular file. Empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name,
                             bool wantFolder = false);

}  // namespace lodestar
