#pragma once
// A drawing as a PNG file: 160 x 140 pixels, one bit of grey each (black and white), so any
// image viewer opens it. Written without an image library; the pixel data goes into stored
// (uncompressed) deflate blocks, which every PNG reader inflates.

#include <string>

#include "drawings/Bitmap.h"

namespace lodestar {

/// The PNG file of a drawing, black where the drawing is black.
std::string DrawingPng(const Bitmap& drawing);

}  // namespace lodestar
