#include "common/FileImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
