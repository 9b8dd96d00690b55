#pragma once
// A drawing as a Qt image: one bit a pixel, black on white.

#include <QImage>

#include "drawings/Bitmap.h"

namespace lodestar {

QImage DrawingImage(const Bitmap& bitmap);

}  // namespace lodestar
