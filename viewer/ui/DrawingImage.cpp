#include "viewer/ui/DrawingImage.h"

#include <cstring>

namespace lodestar {

QImage DrawingImage(const Bitmap& bitmap) {
    // The packed rows are already the layout of a most-significant-bit-first mono image.
    QImage image(Bitmap::kWidth, Bitmap::kHeight, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < Bitmap::kHeight; ++y)
        std::memcpy(image.scanLine(y), bitmap.Row(y), Bitmap::kRowBytes);
    return image;
}

}  // namespace lodestar
