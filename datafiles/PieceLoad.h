#pragma once
// A desktop data file read a piece at a time into a reader that copies what it keeps, instead
// of as one image: the load holds a few pieces of the file besides what it keeps.

#include <algorithm>
#include <string>

#include "common/ByteReader.h"
#include "common/FileImage.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/HandheldSource.h"

namespace lodestar {

/// Runs `load(ByteReader&)` (a desktop file's load from its first byte) over `file` read a
/// piece at a time. Returns false when the file is a handheld database (nothing is loaded: it is
/// read whole instead), or after `undo()` when it changed while it was read: the caller then
/// reads it whole, as it is then, so the result and every refusal are those of a whole read.
/// `undo` puts the component back as it was before the load.
template <typename Load, typename Undo>
[[nodiscard]] bool LoadInPieces(const OpenedFile& file, const Load& load, const Undo& undo) {
    FileReading reading(file);
    ByteReader in(reading.Data(), reading);
    try {
        const size_t head = std::min(reading.Data().size(), kHeaderBytes);
        in.Need(head);
        if (LooksLikeHandheldDatabase(reading.Data().substr(0, head))) return false;
        load(in);
    } catch (const FileChanged&) {
        undo();
        return false;
    } catch (const WrongFileKind&) {
        if (reading.Complete()) throw;
        undo();
        return false;
    }
    if (reading.Complete()) return true;
    undo();
    return false;
}

/// A reader's whole load of the file at `path`: in pieces when the reader is `empty` (so that
/// `undo` can put it back), else, or when the pieces gave way, `whole(image)` on the file read
/// whole.
template <typename Load, typename Undo, typename Whole>
void LoadFile(const std::string& path, bool empty, const Load& load, const Undo& undo,
              const Whole& whole) {
    OpenedFile file(path);
    if (empty && LoadInPieces(file, load, undo)) return;
    whole(file.ReadWhole());
}

}  // namespace lodestar
