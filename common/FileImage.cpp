#include "common/FileImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/Errors.h"

namespace lodestar {

namespace {
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(std::size_t mostBytes) {
    std::string bytes = std::to_string(mostBytes) + " bytes";
    if (mostBytes < (std::size_t{1} << 20)) return "File too large: more than " + bytes;
    return "File too large: more than " + std::to_string(mostBytes >> 20) + " MiB (" + bytes + ")";
}
// A large image is asked for in the system's large pages before it is first touched: a few
// faults instead of one per small page, which is most of the time of a load of many megabytes
// (and of several loads at once, as they queue for the same lock).
void AdviseLargePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kPage = 4096;
    if (size < (std::size_t{4} << 20)) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t mostBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below. The flag
    // changes nothing for a regular file.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw FileOpenError(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileOpenError(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw FileOpenError(path, std::strerror(EISDIR));
    // A pipe or a device has no end one can count on (/dev/zero never ends).
    if (!S_ISREG(st.st_mode)) throw FileOpenError(path, "Not a regular file");
    const auto size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
    if (size > mostBytes) throw FileOpenError(path, TooLarge(mostBytes));

    // Read straight into the image, sized once from the file's size; a file that grows while it
    // is read grows the image, up to the same bound.
    std::string data;
    data.reserve(size + 1);
    AdviseLargePages(data.data(), size + 1);
    data.resize(size + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > mostBytes) throw FileOpenError(path, TooLarge(mostBytes));
            data.resize(std::min(data.size() * 2, mostBytes + 1));
        }
        ssize_t n = ::read(fd.get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileOpenError(path, std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > mostBytes) throw FileOpenError(path, TooLarge(mostBytes));
    data.resize(used);
    return data;
}

}  // namespace lodestar
