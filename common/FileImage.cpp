#include "common/FileImage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/Errors.h"

namespace lodestar {

std::string ReadWholeFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) throw FileOpenError(path, std::strerror(errno));
    std::string data;
    // A folder opens like a file but reports a nonsense size: refuse it with the system's reason.
    struct stat st {};
    if (::fstat(fileno(f.get()), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw FileOpenError(path, std::strerror(EISDIR));
        if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    }
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) data.append(buf, n);
    if (std::ferror(f.get())) throw FileOpenError(path, std::strerror(errno));
    return data;
}

}  // namespace lodestar
