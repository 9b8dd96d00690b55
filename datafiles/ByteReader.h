#pragma once
// A bounds-checked forward reader over a file image. Every read checks the end first and
// raises TruncatedData instead of reading past it.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lodestar {

/// Raised by ByteReader when the data ends before a read; the readers catch it, keep the
/// complete records and set their Truncated flag.
struct TruncatedData {};

class ByteReader {
  public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    void Need(size_t n) const {
        if (n > Remaining()) throw TruncatedData{};
    }
    void Skip(size_t n) {
        Need(n);
        pos_ += n;
    }
    std::string_view Bytes(size_t n) {
        Need(n);
        auto v = data_.substr(pos_, n);
        pos_ += n;
        return v;
    }
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint16_t U16() {  // little-endian
        Need(2);
        auto b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
        pos_ += 2;
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int32_t I32() {  // little-endian
        Need(4);
        auto b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
        pos_ += 4;
        return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                         (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    }
    /// A peek at an int32 at `offset` inside an already checked block.
    static std::int32_t I32At(std::string_view block, size_t offset) {
        auto b = reinterpret_cast<const unsigned char*>(block.data() + offset);
        return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                         (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    }

  private:
    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace lodestar
