#include "viewer/model/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace lodestar {

namespace {

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// Squared distance between two rectangles, 0 when they overlap. In floating point: rectangles at
// opposite ends of the int range lie some 2^32 apart, whose square does not fit in 64 bits.
double Distance(const ScreenRect& a, const ScreenRect& b) {
    const auto dx = static_cast<double>(std::max({0LL, b.left - a.Right(), a.left - b.Right()}));
    const auto dy = static_cast<double>(std::max({0LL, b.top - a.Bottom(), a.top - b.Bottom()}));
    return dx * dx + dy * dy;
}

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min(a.Right(), b.Right()) - std::max<long long>(a.left, b.left);
    const long long h = std::min(a.Bottom(), b.Bottom()) - std::max<long long>(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The result lies between `low` and `high` when high >= low, else it is `low`: an int either way.
int Clamp(long long value, int low, long long high) {
    return static_cast<int>(high < low ? low : std::clamp<long long>(value, low, high));
}

}  // namespace

ScreenPoint PlaceOnScreens(ScreenPoint stored, int width, int height,
                           const std::vector<ScreenArea>& screens) {
    const ScreenRect window{stored.left, stored.top, width, height};
    const ScreenArea* nearest = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    long long bestOverlap = -1;
    for (const ScreenArea& s : screens) {
        if (Contains(s.geometry, window)) return stored;
        const double d = Distance(s.available, window);
        long long o = Overlap(s.available, window);
        if (d < bestDistance || (d == bestDistance && o > bestOverlap)) {
            nearest = &s;
            bestDistance = d;
            bestOverlap = o;
        }
    }
    if (!nearest) return stored;
    const ScreenRect& a = nearest->available;
    return {Clamp(stored.left, a.left, a.Right() - width),
            Clamp(stored.top, a.top, a.Bottom() - height)};
}

}  // namespace lodestar
