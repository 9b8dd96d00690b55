#pragma once
// A bounds-checked forward reader for the handheld's own database files, whose integers are
// big-endian. Every read checks the end first and raises EndOfData instead of reading past it.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace lodestar {

/// Raised by BigEndianReader when the data ends before a read.
struct EndOfData {};

class BigEndianReader {
  public:
    explicit BigEndianReader(std::string_view data, size_t position = 0)
        : data_(data), pos_(position) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    void Need(size_t n) const {
        if (n > Remaining()) throw EndOfData{};
    }
    /// Moves to an absolute position, which must lie inside the data or at its end.
    void Seek(size_t position) {
        if (position > data_.size()) throw EndOfData{};
        pos_ = position;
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
    std::uint16_t U16() {
        auto b = Bytes(2);
        return static_cast<std::uint16_t>((Byte(b, 0) << 8) | Byte(b, 1));
    }
    std::int32_t I32() { return I32At(Bytes(4), 0); }

    /// The characters up to a zero byte, which is consumed, or up to the end of the data.
    std::string_view ZeroTerminated() {
        auto rest = data_.substr(std::min(pos_, data_.size()));
        auto end = rest.find('\0');
        if (end == std::string_view::npos) {
            pos_ = data_.size();
            return rest;
        }
        pos_ += end + 1;
        return rest.substr(0, end);
    }

    /// A big-endian int32 at `offset` of a block the caller has already checked.
    static std::int32_t I32At(std::string_view block, size_t offset) {
        return static_cast<std::int32_t>((std::uint32_t(Byte(block, offset)) << 24) |
                                         (std::uint32_t(Byte(block, offset + 1)) << 16) |
                                         (std::uint32_t(Byte(block, offset + 2)) << 8) |
                                         std::uint32_t(Byte(block, offset + 3)));
    }
    static std::uint8_t Byte(std::string_view block, size_t offset) {
        return static_cast<std::uint8_t>(block[offset]);
    }

  private:
    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace lodestar
