#pragma once
// A whole file seen through a read-only mapping, for a reader that takes the file's bytes once
// and copies what it keeps: no copy of the file in fresh memory, whose pages the system must
// first clear (on a file of megabytes most of the time of a read).

#include <cstddef>
#include <string>
#include <string_view>

#include "common/FileImage.h"

namespace lodestar {

class MappedImage {
  public:
    /// Opens `path` as ReadWholeFile opens it (the same errors) and maps it. A file the system
    /// cannot map (an empty one, or one of a file system without mappings) is read whole
    /// instead.
    explicit MappedImage(const std::string& path, std::size_t mostBytes = kMostFileBytes);
    ~MappedImage();
    MappedImage(const MappedImage&) = delete;
    MappedImage& operator=(const MappedImage&) = delete;

    /// The file's bytes, valid while this lives.
    std::string_view Bytes() const { return bytes_; }
    /// Whether the bytes are those the file held throughout: it still looks as it did when
    /// opened and no page of the mapping went away (a file cut short while mapped reads as
    /// zeros from there on, where the system would otherwise end the program). When false,
    /// what was read from Bytes() is not to be used: read the file again.
    [[nodiscard]] bool Intact() const;

  private:
    OpenedFile file_;
    std::string read_;  // the content of a file that is not mapped
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    int slot_ = -1;  // this mapping's entry among those the bus-error handler knows
    std::string_view bytes_;
};

}  // namespace lodestar
