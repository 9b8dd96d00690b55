/*
 * Writes an export through WriteFileAtomically, either from finished bytes or from pieces written
 * to the descriptor as they are produced.
 */
#include "export/ExportFile.h"

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/Errors.h"
#include "common/FileReplace.h"

namespace lodestar {

void WriteExportFile(const std::filesystem::path& path, std::string_view bytes) {
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason))
        throw LodestarError("cannot write " + path.string() + ": " + reason);
}

void WriteExportFile(const std::filesystem::path& path,
                     const std::function<void(const TextDrain&)>& produce) {
    std::exception_ptr failure;
    ReplaceOptions options;
    options.content = [&](int fd) {
        int error = 0;
        try {
            produce([&](std::string_view piece) {
                if (!WriteAll(fd, piece)) {
                    // Saved at once, because unwinding may change errno. The exception thrown next
                    // only serves to leave `produce`.
                    error = errno;
                    throw std::runtime_error("write");
                }
            });
            return true;
        } catch (...) {
            // Only an error of `produce` itself is kept; a failed write is reported through errno.
            if (error == 0) failure = std::current_exception();
            errno = error != 0 ? error : ECANCELED;
            return false;
        }
    };
    std::string reason;
    bool written = WriteFileAtomically(path, {}, &reason, options);
    // Tested before `written`, so the caller gets the original exception and not a "cannot write"
    // message.
    if (failure) std::rethrow_exception(failure);
    if (!written) throw LodestarError("cannot write " + path.string() + ": " + reason);
}

}  // namespace lodestar
