#pragma once
// Whole-file reads: every reader takes the file as one image in memory. This is the one way in
// for every path the program reads (data files, drawing database, settings file, zone file).

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>

namespace lodestar {

/// Far above the largest file the handheld's desktop software writes; a larger file is refused
/// instead of being read into memory.
inline constexpr std::size_t kMostFileBytes = std::size_t{256} << 20;

/// The whole content of a regular file of at most `mostBytes` bytes. Anything else (a folder,
/// a named pipe, a device) is refused at once, without waiting for a writer. Raises
/// FileOpenError naming the file and the reason.
std::string ReadWholeFile(const std::string& path, std::size_t mostBytes = kMostFileBytes);

/// Asks for a buffer of megabytes in the system's large pages before it is first touched: a few
/// faults instead of one per small page, which is most of the time of a load of many megabytes
/// (and of several loads at once, as they queue for the same lock). Smaller buffers are left as
/// they are.
void AdviseLargePages(void* data, std::size_t size);

/// A regular file opened as ReadWholeFile opens it, to be read whole or in pieces from any
/// place (from several threads at once): a reader that needs only parts of a large file at a
/// time keeps no image of all of it.
class OpenedFile {
  public:
    /// Raises FileOpenError as ReadWholeFile does, with the same reasons.
    explicit OpenedFile(const std::string& path, std::size_t mostBytes = kMostFileBytes);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    /// The size the file had when opened.
    std::size_t Size() const { return size_; }
    /// The open file's descriptor, for a mapping of it; owned by this.
    int Descriptor() const { return fd_; }
    /// Reads the `count` bytes at `offset` into `out`. False when the file ends before them or
    /// the read fails: the file has changed (or cannot be read), and what was read is not to
    /// be used.
    [[nodiscard]] bool ReadAt(std::size_t offset, char* out, std::size_t count) const;
    /// Whether the file still looks as it did when opened: the same size, the same time of its
    /// last change and nothing past its end. Pieces read before a true answer belong together.
    [[nodiscard]] bool Unchanged() const;
    /// The whole content from its start as it is now, read and bounded as ReadWholeFile reads
    /// it; raises FileOpenError.
    std::string ReadWhole() const;

  private:
    std::string path_;
    std::size_t mostBytes_;
    int fd_ = -1;
    std::size_t size_ = 0;
    timespec modified_{};
};

}  // namespace lodestar
