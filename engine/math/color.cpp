/*
 * Implements channel-wise colour arithmetic, tolerant comparison, interpolation and conversion
 * between RGB and HSV. Interpolation is built on the arithmetic operators, so alpha blends like
 * the other channels. Both conversions divide the hue circle into six sectors, with red at 0,
 * green at 2 and blue at 4.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Color operator+(const Color& x, const Color& y) {
    return Color{x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
Color operator-(const Color& x, const Color& y) {
    return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
Color operator*(const Color& x, const Color& y) {
    return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
Color operator*(const Color& c, float s) {
    return Color{c.r * s, c.g * s, c.b * s, c.a * s};
}
Color operator*(float s, const Color& c) {
    return c * s;
}
Color operator/(const Color& c, float s) {
    return Color{c.r / s, c.g / s, c.b / s, c.a / s};
}

bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    // The squared distance is compared with the squared tolerance, which avoids a square root. A
    // NaN channel makes the colours unequal, even to themselves.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Clamp01(t));
}

Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return x + (y - x) * t;
}

Color HSVToRGB(float h, float s, float v) {
    s = Clamp01(s);
    v = Clamp01(v);
    // Converting a NaN sector to int would be undefined, so a hue that is not finite becomes 0.
    h = std::isfinite(h) ? Repeat(h, 1.0f) : 0.0f;
    // The hue circle in six sectors; in each one channel is v, one is the floor v(1-s) and the
    // third ramps between them.
    const float sector = h * 6.0f;
    // Should the product reach 6, the index stays at 5 and f becomes 1, which gives the same
    // colour as hue 0. For h = 0.25 with s and v at 1, sector is 1.5, index 1 and f 0.5, giving
    // (0.5, 1, 0).
    const int index = std::min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(index);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (index) {
        case 0:
            return Color{v, t, p, 1.0f};
        case 1:
            return Color{q, v, p, 1.0f};
        case 2:
            return Color{p, v, t, 1.0f};
        case 3:
            return Color{p, q, v, 1.0f};
        case 4:
            return Color{t, p, v, 1.0f};
        default:
            return Color{v, p, q, 1.0f};
    }
}

void RGBToHSV(const Color& c, float& h, float& s, float& v) {
    const float maxChannel = std::max({c.r, c.g, c.b});
    const float minChannel = std::min({c.r, c.g, c.b});
    const float range = maxChannel - minChannel;
    v = maxChannel;
    s = maxChannel > 0.0f ? range / maxChannel : 0.0f;
    // Greys stop here because the sector formulas divide by `range`.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector = 0.0f;
    // Ties do not matter: yellow (1, 1, 0) gives sector 1 by the red formula and also by the green
    // one.
    if (maxChannel == c.r) {
        sector = (c.g - c.b) / range;  // between magenta (-1) and yellow (1)
    } else if (maxChannel == c.g) {
        sector = 2.0f + (c.b - c.r) / range;
    } else {
        sector = 4.0f + (c.r - c.g) / range;
    }
    // Hues between magenta and red have a negative sector, which the wrap moves to the top of the
    // circle: (1, 0, 0.5) gives -0.5 and ends at about 0.917.
    h = Repeat(sector / 6.0f, 1.0f);
}

}  // namespace engine
