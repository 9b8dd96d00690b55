#include "common/FileImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/Errors.h"
#include "common/SideBySide.h"

namespace lodestar {

namespace {
std::string TooLarge(std::size_t mostBytes) {
    std::string bytes = std::to_string(mostBytes) + " bytes";
    if (mostBytes < (std::size_t{1} << 20)) return "File too large: more than " + bytes;
    return "File too large: more than " + std::to_string(mostBytes >> 20) + " MiB (" + bytes + ")";
}
}  // namespace

void AdviseLargePages(void* data, std::size_t size) {
    constexpr std::uintptr_t kPage = 4096;
    if (size < (std::size_t{4} << 20)) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::size_t OpenedFile::ReadInPieces(char* out) const {
    // Most of a large file's read is the copy into the image's fresh pages, which goes as fast
    // as the threads that make it: a few pieces of at least 4 MiB are read side by side. Any
    // piece that comes short (the file changed) leaves the whole read to the caller's loop.
    constexpr std::size_t kLeastPiece = std::size_t{4} << 20, kMostPieces = 4;
    const std::size_t pieces = std::min(kMostPieces, size_ / kLeastPiece);
    if (pieces < 2) return 0;
    const std::size_t piece = (size_ + pieces - 1) / pieces;
    std::atomic<bool> whole = true;
    RunSideBySide(pieces, [&](std::size_t k) {
        const std::size_t begin = k * piece, count = std::min(piece, size_ - begin);
        if (!ReadAt(begin, out + begin, count)) whole = false;
    });
    return whole ? size_ : 0;
}

std::string ReadWholeFile(const std::string& path, std::size_t mostBytes) {
    return OpenedFile(path, mostBytes).ReadWhole();
}

OpenedFile::OpenedFile(const std::string& path, std::size_t mostBytes)
    : path_(path), mostBytes_(mostBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below. The flag
    // changes nothing for a regular file.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) throw FileOpenError(path, std::strerror(errno));
    try {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw FileOpenError(path, std::strerror(errno));
        if (S_ISDIR(st.st_mode)) throw FileOpenError(path, std::strerror(EISDIR));
        // A pipe or a device has no end one can count on (/dev/zero never ends).
        if (!S_ISREG(st.st_mode)) throw FileOpenError(path, "Not a regular file");
        size_ = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
        modified_ = st.st_mtim;
        if (size_ > mostBytes) throw FileOpenError(path, TooLarge(mostBytes));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

OpenedFile::~OpenedFile() {
    ::close(fd_);
}

bool OpenedFile::ReadAt(std::size_t offset, char* out, std::size_t count) const {
    while (count > 0) {
        ssize_t n = ::pread(fd_, out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::size_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OpenedFile::Unchanged() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < 0 || static_cast<std::size_t>(st.st_size) != size_ ||
        st.st_mtim.tv_sec != modified_.tv_sec || st.st_mtim.tv_nsec != modified_.tv_nsec)
        return false;
    char past;
    for (;;) {
        ssize_t n = ::pread(fd_, &past, 1, static_cast<off_t>(size_));
        if (n < 0 && errno == EINTR) continue;
        return n == 0;
    }
}

std::string OpenedFile::ReadWhole() const {
    // Read straight into the image, sized once from the file's size; a file that grows while it
    // is read grows the image, up to the same bound.
    std::string data;
    data.reserve(size_ + 1);
    AdviseLargePages(data.data(), size_ + 1);
    data.resize(size_ + 1);
    std::size_t used = ReadInPieces(data.data());
    for (;;) {
        if (used == data.size()) {
            if (used > mostBytes_) throw FileOpenError(path_, TooLarge(mostBytes_));
            data.resize(std::min(data.size() * 2, mostBytes_ + 1));
        }
        ssize_t n = ::pread(fd_, data.data() + used, data.size() - used, static_cast<off_t>(used));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileOpenError(path_, std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > mostBytes_) throw FileOpenError(path_, TooLarge(mostBytes_));
    data.resize(used);
    return data;
}

FileReading::FileReading(const OpenedFile& file, std::size_t pieceBytes)
    : file_(file), pieceBytes_(pieceBytes), size_(file.Size()) {
    if (size_ == 0) return;
    // Aligned to a piece, so that each piece is whole large pages, with room for the last piece
    // whole.
    mappingBytes_ = (size_ + pieceBytes_ - 1) / pieceBytes_ * pieceBytes_ + pieceBytes_;
    mapping_ =
        ::mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(mapping_);
    room_ = reinterpret_cast<char*>((at + pieceBytes_ - 1) / pieceBytes_ * pieceBytes_);
    AdviseLargePages(room_, size_);
}

FileReading::~FileReading() {
    if (mapping_) ::munmap(mapping_, mappingBytes_);
}

std::size_t FileReading::Reach(std::size_t end, std::size_t done) {
    // The pieces wholly behind `done` are kept for the pieces to come (their pages moved there:
    // no fresh pages to fault and clear) or, beyond a few, given back.
    const std::size_t drop = std::min(done / pieceBytes_ * pieceBytes_, read_);
    for (; released_ < drop; released_ += pieceBytes_) {
        if (spares_ < kSpares) {
            spare_[spares_++] = released_;
        } else {
            ::madvise(room_ + released_, pieceBytes_, MADV_DONTNEED);
        }
    }
    end = std::min(end, size_);
    while (read_ < end) {
        const std::size_t to = std::min(size_, read_ + pieceBytes_);
        if (spares_ > 0) Reuse(spare_[--spares_]);
        if (failed_ || !file_.ReadAt(read_, room_ + read_, to - read_)) {
            failed_ = true;
            throw FileChanged{};
        }
        read_ = to;
    }
    return read_;
}

void FileReading::Reuse(std::size_t spare) {
    char* from = room_ + spare;
    // Moved where the next piece goes, the piece let go stays mapped (fresh pages, never read
    // again): no hole opens in the room that another mapping of the process could take.
    void* moved = ::mremap(from, pieceBytes_, pieceBytes_,
                           MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, room_ + read_);
    if (moved == MAP_FAILED) ::madvise(from, pieceBytes_, MADV_DONTNEED);
}

bool FileReading::Complete() const {
    return !failed_ && file_.Unchanged();
}

}  // namespace lodestar
