#pragma once
// A 160 x 140 one-bit image: the size of every drawing of the drawing memo application.
// Stored packed exactly as the handheld stores a drawing: 140 rows from the top, 20 bytes a
// row, the most significant bit the leftmost pixel, a set bit black. That is also the pixel
// data of a binary PBM file, and the window turns it into an image without looking at pixels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lodestar {

class Bitmap {
  public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 140;
    static constexpr int kRowBytes = kWidth / 8;
    static constexpr int kBytes = kRowBytes * kHeight;  // 2800

    /// All white.
    Bitmap() = default;

    /// Decodes a packed drawing. Only the first kBytes bytes are looked at; missing bytes are
    /// white.
    static Bitmap FromPacked(std::string_view bytes);

    /// Fills the whole image with white.
    void Clear() { bits_.fill(0); }
    bool IsWhite() const;

    /// True for a black pixel; false outside the image.
    bool Pixel(int x, int y) const;
    /// Sets one pixel; a pixel outside the image is ignored, so shapes are clipped.
    void SetPixel(int x, int y, bool black = true);

    /// The packed rows, kBytes bytes.
    std::string Packed() const;
    const std::uint8_t* Data() const { return bits_.data(); }
    const std::uint8_t* Row(int y) const { return bits_.data() + y * kRowBytes; }

    /// A binary PBM (P4) image of the bitmap, 1 = black.
    std::string Pbm() const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

  private:
    std::array<std::uint8_t, kBytes> bits_{};
};

}  // namespace lodestar
