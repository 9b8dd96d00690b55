#include "common/FileImage.h"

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
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(f.get());
        if (size > 0) data.reserve(static_cast<size_t>(size));
        std::fseek(f.get(), 0, SEEK_SET);
    }
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) data.append(buf, n);
    if (std::ferror(f.get())) throw FileOpenError(path, std::strerror(errno));
    return data;
}

}  // namespace lodestar
