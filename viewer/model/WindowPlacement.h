#pragma once
// Where the window goes at start: the stored place when it can be seen there, else the
// nearest place on a connected screen, so a monitor unplugged since the last run or a smaller
// display never leaves the window out of reach.

#include <vector>

namespace lodestar {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    // In 64 bits: a stored place near the ends of the int range plus a size does not fit in one.
    long long Right() const { return static_cast<long long>(left) + width; }
    long long Bottom() const { return static_cast<long long>(top) + height; }
};

struct ScreenArea {
    ScreenRect geometry;   // the whole screen
    ScreenRect available;  // less the panels and docks
};

struct ScreenPoint {
    int left = 0, top = 0;
    bool operator==(const ScreenPoint&) const = default;
};

/// The top left corner for a window of `size` (its frame) stored at `stored`. It stays where
/// it was when it lies wholly on one screen; otherwise it moves onto the available area of the
/// screen nearest to it, keeping its size (a window larger than that area keeps to its top
/// left). No screens: the stored place. Every stored value is valid, the ends of the int
/// range included.
ScreenPoint PlaceOnScreens(ScreenPoint stored, int width, int height,
                           const std::vector<ScreenArea>& screens);

}  // namespace lodestar
