#include "viewer/model/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace lodestar {

namespace {

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// Squared distance between two rectangles, 0 when they overlap.
long long Distance(const ScreenRect& a, const ScreenRect& b) {
    long long dx = std::max({0, b.left - a.Right(), a.left - b.Right()});
    long long dy = std::max({0, b.top - a.Bottom(), a.top - b.Bottom()});
    return dx * dx + dy * dy;
}

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    long long w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
    long long h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

int Clamp(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

ScreenPoint PlaceOnScreens(ScreenPoint stored, int width, int height,
                           const std::vector<ScreenArea>& screens) {
    const ScreenRect window{stored.left, stored.top, width, height};
    const ScreenArea* nearest = nullptr;
    long long bestDistance = std::numeric_limits<long long>::max();
    long long bestOverlap = -1;
    for (const ScreenArea& s : screens) {
        if (Contains(s.geometry, window)) return stored;
        long long d = Distance(s.available, window);
        long long o = Overlap(s.available, window);
        if (d < bestDistance || (d == bestDistance && o > bestOverlap)) {
            nearest = &s;
            bestDistance = d;
            bestOverlap = o;
        }
    }
    if (!nearest) return stored;
    const ScreenRect& a = nearest->available;
    return {Clamp(stored.left, a.left, a.Right() - width), Clamp(stored.top, a.top, a.Bottom() - height)};
}

}  // namespace lodestar
