#include "export/ExportFile.h"

#include <string>

#include "common/Errors.h"
#include "common/FileReplace.h"

namespace lodestar {

void WriteExportFile(const std::filesystem::path& path, std::string_view bytes) {
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason))
        throw LodestarError("cannot write " + path.string() + ": " + reason);
}

}  // namespace lodestar
