#pragma once
// The same bytes read from a file (a fresh reader reads it in pieces) must give what the reader
// gives from its image: the same records, categories and cut-short flag, or the same refusal.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "builders/DesktopFileBuilder.h"
#include "datafiles/DesktopFile.h"

namespace lodestar::fuzz {

inline void Same(bool ok) {
    if (!ok) __builtin_trap();
}

/// `image` is the reader loaded from the bytes (empty when they were refused, `refused`).
template <typename Reader>
void CheckReadFromFile(std::string_view bytes, const Reader& image, bool refused) {
    static const std::string path =
        "/dev/shm/lodestar-fuzz-pieces-" + std::to_string(::getpid()) + ".dat";
    fixtures::WriteFile(path, bytes);
    Reader file;
    file.SetInputFile(path);
    bool fileRefused = false;
    try {
        file.LoadFromInputFile();
    } catch (const WrongFileKind&) {
        fileRefused = true;
    }
    std::remove(path.c_str());
    Same(fileRefused == refused);
    if (refused) return;
    Same(file.Categories() == image.Categories() && file.Truncated() == image.Truncated());
    Same(file.Records().Count() == image.Records().Count());
    for (size_t r = 0; r < image.Records().Count(); ++r) {
        Same(file.Records().ValueCount(r) == image.Records().ValueCount(r));
        for (size_t v = 0; v < image.Records().ValueCount(r); ++v)
            Same(file.Records().Value(r, v) == image.Records().Value(r, v));
    }
}

}  // namespace lodestar::fuzz
