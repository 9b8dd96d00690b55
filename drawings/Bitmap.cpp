/*
 * Converts between packed bytes, single pixels and PBM text over one shared bit array, in which
 * pixel access and the packed forms use the same bit order.
 */
#include "drawings/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace lodestar {

Bitmap Bitmap::FromPacked(std::string_view bytes) {
    Bitmap out;
    // The cap keeps longer input from overrunning the array; after shorter input the rest stays
    // zero from construction.
    std::memcpy(out.bits_.data(), bytes.data(), std::min<size_t>(bytes.size(), kBytes));
    return out;
}

bool Bitmap::IsWhite() const {
    return std::all_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b == 0; });
}

bool Bitmap::Pixel(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    // For x = 10 this takes byte 1 of the row and shifts it right by 5.
    return (bits_[y * kRowBytes + x / 8] >> (7 - x % 8)) & 1;
}

void Bitmap::SetPixel(int x, int y, bool black) {
    // Without this check x = 160 would change the next row's first pixel.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
    auto& byte = bits_[y * kRowBytes + x / 8];
    byte = black ? (byte | mask) : (byte & ~mask);
}

std::string Bitmap::Packed() const {
    return std::string(reinterpret_cast<const char*>(bits_.data()), bits_.size());
}

std::string Bitmap::Pbm() const {
    return "P4\n" + std::to_string(kWidth) + ' ' + std::to_string(kHeight) + '\n' + Packed();
}

}  // namespace lodestar
