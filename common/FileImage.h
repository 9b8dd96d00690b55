#pragma once
// Whole-file reads: every reader takes the file as one image in memory. This is the one way in
// for every path the program reads (data files, drawing database, settings file, zone file).

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "common/ByteReader.h"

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
    /// Reads a large file's first size() bytes into `out` in pieces side by side; how many
    /// were read (0: none could be counted on, the caller reads them itself).
    std::size_t ReadInPieces(char* out) const;
    std::string path_;
    std::size_t mostBytes_;
    int fd_ = -1;
    std::size_t size_ = 0;
    timespec modified_{};
};

/// Raised by FileReading when a piece of its file cannot be read: the file has changed (or
/// cannot be read), and nothing read from it is to be used.
struct FileChanged {};

/// A file's image read a piece at a time, as a reader over it (the source of a ByteReader)
/// reaches each piece, and the pieces it has read for good let go as it goes: a reader that
/// copies what it keeps holds a few pieces of the file at a time instead of all of it. The image
/// is a mapping of its own (never of the file: a file cut short while mapped faults its
/// reader), so the views a reader takes stay where they are until their piece is let go.
class FileReading final : public ByteSource {
  public:
    /// Pieces of large pages: one fault each, and a piece let go returns whole pages.
    static constexpr std::size_t kPieceBytes = std::size_t{2} << 20;

    /// Room for the `file`'s size as it was opened; nothing is read yet. `pieceBytes` is a
    /// multiple of the system's page size.
    explicit FileReading(const OpenedFile& file, std::size_t pieceBytes = kPieceBytes);
    ~FileReading();
    FileReading(const FileReading&) = delete;
    FileReading& operator=(const FileReading&) = delete;

    /// The room for the whole file, to be read only by a reader with this source.
    std::string_view Data() const { return {room_, size_}; }
    /// Reads up to the end of the piece that holds `end - 1` (and any pieces before it not yet
    /// read); lets go of the pieces wholly before `done`. Raises FileChanged when a piece cannot
    /// be read whole.
    std::size_t Reach(std::size_t end, std::size_t done) override;
    /// Whether every piece was read whole from a file that still looks as it did when opened:
    /// then what was read is the file's content, as one whole read would have given it.
    [[nodiscard]] bool Complete() const;
    /// Bytes let go so far (whole pieces).
    std::size_t Released() const { return released_; }

  private:
    // Moves the pages of the piece at `spare`, let go, to the piece to be read next.
    void Reuse(std::size_t spare);

    static constexpr std::size_t kSpares = 2;
    const OpenedFile& file_;
    std::size_t pieceBytes_;
    std::size_t size_;
    char* room_ = nullptr;
    void* mapping_ = nullptr;
    std::size_t mappingBytes_ = 0;
    std::size_t read_ = 0;      // bytes read from the start
    std::size_t released_ = 0;  // bytes let go from the start
    bool failed_ = false;
    std::size_t spare_[kSpares] = {};  // pieces let go whose pages wait to be reused
    std::size_t spares_ = 0;
};

}  // namespace lodestar
