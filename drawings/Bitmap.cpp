#include "drawings/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lodestar {

Bitmap Bitmap::FromPacked(std::string_view bytes) {
    Bitmap out;
    std::memcpy(out.bits_.data(), bytes.data(), std::min<size_t>(bytes.size(), kBytes));
    return out;
}

bool Bitmap::IsWhite() const {
    return std::all_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b == 0; });
}

bool Bitmap::Pixel(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    return (bits_[y * kRowBytes + x / 8] >> (7 - x % 8)) & 1;
}

void Bitmap::SetPixel(int x, int y, bool black) {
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

void Bitmap::DrawLine(int x0, int y0, int x1, int y1) {
    // Bresenham, every octant.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        SetPixel(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Bitmap::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    int right = x + width - 1, bottom = y + height - 1;
    DrawLine(x, y, right, y);
    DrawLine(x, bottom, right, bottom);
    DrawLine(x, y, x, bottom);
    DrawLine(right, y, right, bottom);
}

void Bitmap::FillRect(int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col) SetPixel(col, row);
}

void Bitmap::DrawCircle(int cx, int cy, int radius) {
    if (radius < 0) return;
    // Midpoint circle: eight symmetric points per step.
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        const int points[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                                  {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : points) SetPixel(cx + p[0], cy + p[1]);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

}  // namespace lodestar
