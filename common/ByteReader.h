#pragma once
// A bounds-checked forward reader over a file image, in the byte order of its integers: the
// desktop data files are little-endian, the handheld's own database files and the zone files
// big-endian. Every read checks the end first and raises TruncatedData instead of reading past
// it. A reader may also be over a file that is read as it goes (a ByteSource): it then asks
// for each part of the data before it reads it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lodestar {

/// Raised when the data ends before a read; the readers catch it, keep what they read whole and
/// say the file was cut short.
struct TruncatedData {};

enum class ByteOrder { LittleEndian, BigEndian };

/// The data of a reader that is not all in memory at once: the reader asks for each part before
/// it reads it, and says which bytes it will read no more.
class ByteSource {
  public:
    /// Makes the data before `end` readable (never more than the data holds) and returns the end
    /// of what is now readable; the bytes before `done` are not read again and may be let go.
    /// Raises something other than TruncatedData when the data cannot be read.
    virtual size_t Reach(size_t end, size_t done) = 0;

  protected:
    ~ByteSource() = default;
};

template <ByteOrder Order>
class BasicByteReader {
  public:
    explicit BasicByteReader(std::string_view data, size_t position = 0)
        : data_(data), pos_(position), ready_(data.size()) {}
    /// A reader over `data` of which only what `source` has made readable is read.
    BasicByteReader(std::string_view data, ByteSource& source)
        : data_(data), ready_(0), source_(&source) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    void Need(size_t n) {
        if (n > Ready()) [[unlikely]]
            Fill(n);
    }
    /// The bytes before the position are read for good: no view into them is used any more, so
    /// a source may let them go.
    void Settle() { done_ = pos_; }
    /// Moves to an absolute position, which must lie inside the data or at its end.
    void Seek(size_t position) {
        if (position > data_.size()) throw TruncatedData{};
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
        Need(2);
        pos_ += 2;
        return U16At(data_, pos_ - 2);
    }
    std::int32_t I32() {
        Need(4);
        pos_ += 4;
        return I32At(data_, pos_ - 4);
    }

    /// The characters up to a zero byte, which is consumed, or up to the end of the data.
    std::string_view ZeroTerminated() {
        Need(Remaining());
        auto rest = data_.substr(std::min(pos_, data_.size()));
        auto end = rest.find('\0');
        if (end == std::string_view::npos) {
            pos_ = data_.size();
            return rest;
        }
        pos_ += end + 1;
        return rest.substr(0, end);
    }

    /// Integers at `offset` of a block the caller has already checked.
    static std::uint8_t Byte(std::string_view block, size_t offset) {
        return static_cast<std::uint8_t>(block[offset]);
    }
    static std::uint16_t U16At(std::string_view block, size_t offset) {
        return static_cast<std::uint16_t>(UnsignedAt(block, offset, 2));
    }
    static std::uint32_t U32At(std::string_view block, size_t offset) {
        return UnsignedAt(block, offset, 4);
    }
    static std::int32_t I32At(std::string_view block, size_t offset) {
        return static_cast<std::int32_t>(UnsignedAt(block, offset, 4));
    }

  private:
    size_t Ready() const { return pos_ < ready_ ? ready_ - pos_ : 0; }
    // The data ends before the read, or a source has not read that far yet.
    [[gnu::noinline, gnu::cold]] void Fill(size_t n) {
        if (!source_ || n > Remaining()) throw TruncatedData{};
        ready_ = source_->Reach(pos_ + n, done_);
        if (n > Ready()) throw TruncatedData{};
    }

    static std::uint32_t UnsignedAt(std::string_view block, size_t offset, size_t size) {
        if (size == 4) {
            // One load, turned round when the file's order is not the machine's.
            std::uint32_t value = 0;
            std::memcpy(&value, block.data() + offset, 4);
            if constexpr ((Order == ByteOrder::LittleEndian) !=
                          (std::endian::native == std::endian::little))
                value = __builtin_bswap32(value);
            return value;
        }
        std::uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            size_t at = Order == ByteOrder::BigEndian ? i : size - 1 - i;
            value = (value << 8) | Byte(block, offset + at);
        }
        return value;
    }

    std::string_view data_;
    size_t pos_ = 0;
    size_t ready_ = 0;  // end of the readable data
    size_t done_ = 0;   // what a source may let go of: the bytes before it
    ByteSource* source_ = nullptr;
};

/// The desktop data files.
using ByteReader = BasicByteReader<ByteOrder::LittleEndian>;
/// The handheld's own database files and the zone files.
using BigEndianReader = BasicByteReader<ByteOrder::BigEndian>;

}  // namespace lodestar
