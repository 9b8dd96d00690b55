/*
 * Pins down a 160 by 140 bitmap of single-bit pixels, its packed form of 2800 bytes and its PBM
 * output. Pixels go in through SetPixel or the fixture shapes and are read back one at a time or
 * through Packed. Packed rows take 20 bytes, with the leftmost pixel in the high bit.
 */
#include "drawings/Bitmap.h"

#include <gtest/gtest.h>

#include "builders/BitmapShapes.h"

namespace lodestar {
namespace {

// The byte is y * 20 + x / 8 and the bit 0x80 >> (x % 8): (159, 139) gives 2780 + 19 = 2799 and
// 0x01.
TEST(Bitmap, PixelsAndPackedBytes) {
    struct Case {
        int x, y;
        size_t byte;
        std::uint8_t value;
    } cases[] = {
        {0, 0, 0, 0x80},    {7, 0, 0, 0x01},  {8, 0, 1, 0x80},
        {159, 0, 19, 0x01}, {0, 1, 20, 0x80}, {159, 139, 2799, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ',' << c.y);
        Bitmap b;
        b.SetPixel(c.x, c.y);
        EXPECT_TRUE(b.Pixel(c.x, c.y));
        auto packed = b.Packed();
        ASSERT_EQ(packed.size(), 2800u);
        EXPECT_EQ(static_cast<std::uint8_t>(packed[c.byte]), c.value);
        EXPECT_EQ(Bitmap::FromPacked(packed), b);
        // Clearing the one pixel must leave white, which also shows that SetPixel touched no other
        // bit.
        b.SetPixel(c.x, c.y, false);
        EXPECT_TRUE(b.IsWhite());
    }
}

TEST(Bitmap, OutsideTheImageIsWhiteAndIgnored) {
    Bitmap b;
    for (auto [x, y] : {std::pair{-1, 0}, {160, 0}, {0, -1}, {0, 140}, {1000, 1000}}) {
        b.SetPixel(x, y);
        EXPECT_FALSE(b.Pixel(x, y));
    }
    EXPECT_TRUE(b.IsWhite());
    // A circle partly outside is clipped, not wrapped into the next row.
    fixtures::DrawCircle(b, 0, 0, 10);
    EXPECT_TRUE(b.Pixel(10, 0));
    EXPECT_TRUE(b.Pixel(0, 10));
    EXPECT_FALSE(b.Pixel(159, 0));
}

TEST(Bitmap, Shapes) {
    Bitmap b;
    // The last two arguments are width and height, so the far corner is (10 + 30 - 1, 20 + 40 - 1)
    // = (39, 59).
    fixtures::DrawRect(b, 10, 20, 30, 40);
    EXPECT_TRUE(b.Pixel(10, 20));
    EXPECT_TRUE(b.Pixel(39, 20));
    EXPECT_TRUE(b.Pixel(10, 59));
    EXPECT_TRUE(b.Pixel(39, 59));
    EXPECT_FALSE(b.Pixel(25, 40));
    EXPECT_FALSE(b.Pixel(40, 20));

    Bitmap line;
    fixtures::DrawLine(line, 5, 5, 5 + 50, 5 + 25);
    EXPECT_TRUE(line.Pixel(5, 5));
    EXPECT_TRUE(line.Pixel(55, 30));
    for (int x = 5; x <= 55; ++x) {
        int count = 0;
        for (int y = 0; y < Bitmap::kHeight; ++y) count += line.Pixel(x, y);
        EXPECT_EQ(count, 1) << x;  // one pixel per column on a shallow line
    }

    Bitmap circle;
    fixtures::DrawCircle(circle, 80, 70, 20);
    for (auto [x, y] : {std::pair{100, 70}, {60, 70}, {80, 50}, {80, 90}})
        EXPECT_TRUE(circle.Pixel(x, y)) << x << ',' << y;
    EXPECT_FALSE(circle.Pixel(80, 70));

    Bitmap filled;
    fixtures::FillRect(filled, 0, 0, 160, 140);
    // 160 is a multiple of 8, so rows have no padding bits and a full image is 0xFF throughout.
    EXPECT_EQ(filled.Packed(), std::string(2800, '\xFF'));
    filled.Clear();
    EXPECT_TRUE(filled.IsWhite());
}

TEST(Bitmap, Pbm) {
    Bitmap b;
    b.SetPixel(0, 0);
    auto pbm = b.Pbm();
    const std::string header = "P4\n160 140\n";
    ASSERT_EQ(pbm.size(), header.size() + 2800);
    EXPECT_EQ(pbm.substr(0, header.size()), header);
    EXPECT_EQ(static_cast<std::uint8_t>(pbm[header.size()]), 0x80);
}

TEST(Bitmap, FromPackedShortDataIsWhiteBeyondIt) {
    // Three bytes cover 24 pixels, x 0 to 23 of row 0.
    auto b = Bitmap::FromPacked(std::string(3, '\xFF'));
    EXPECT_TRUE(b.Pixel(23, 0));
    EXPECT_FALSE(b.Pixel(24, 0));
}

}  // namespace
}  // namespace lodestar
