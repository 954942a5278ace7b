// Filters that change each pixel by itself: tones, colour tables, fog by depth, hatching.
#include "engine/render/effects/effect_filters.h"

namespace engine::effects {

namespace {
// The weights of a row need not sum to 1: white becomes about 1.35, 1.20 and 0.94, so results can
// exceed 1 before flicker and grain are applied.
Rgb Sepia(const Rgb& c) {
    return Rgb{0.393f * c.r + 0.769f * c.g + 0.189f * c.b, 0.349f * c.r + 0.686f * c.g + 0.168f * c.b,
               0.272f * c.r + 0.534f * c.g + 0.131f * c.b};
}
}  // namespace

void OldMovieTv(ImageBuffers& image, float time, std::uint32_t seed) {
    // Flicker and grain are keyed to a 24-per-second frame number rather than to the raw time, so
    // they hold still within one film frame however often the image is drawn.
    const std::uint32_t frame = FrameIndex(time, 24.0f);
    const float flicker = 0.85f + 0.15f * Hash01(seed, frame, 1u);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Centred on zero, at most 0.08 either way. The same value goes to all three channels,
            // so grain changes brightness and not tint.
            const float grain = (Hash01(seed, frame, U(x), U(y)) - 0.5f) * 0.16f;
            const Rgb s = Sepia(Get(image, x, y));
            Set(image, x, y, Rgb{s.r * flicker + grain, s.g * flicker + grain, s.b * flicker + grain});
        }
    }
}

void NightVision(ImageBuffers& image, float time, std::uint32_t seed) {
    const std::uint32_t frame = FrameIndex(time, 30.0f);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // Two overlapping circles, side by side, as through binoculars.
    const float radius = 0.3f * std::max(w, h);
    const float cy = h * 0.5f;
    // The centres lie 1.2 radii apart, less than the two radii at which the circles would only
    // touch. A 1000 x 500 image has radius 300 and centres at x = 320 and 680.
    const float leftX = w * 0.5f - radius * 0.6f;
    const float rightX = w * 0.5f + radius * 0.6f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float dl = std::hypot(px - leftX, py - cy);
            const float dr = std::hypot(px - rightX, py - cy);
            // Taking the nearer centre joins the two circles into one shape. The edge fades over
            // the outer tenth: with radius 300, a distance of 270 gives 1, 285 gives 0.5 and 300
            // gives 0.
            const float inside = std::clamp((radius - std::min(dl, dr)) / (radius * 0.1f), 0.0f, 1.0f);
            const float noise = (Hash01(seed, frame, U(x), U(y)) - 0.5f) * 0.2f;
            // The gain is capped before the noise is added, so noise still varies where the
            // picture is saturated, from luminance 0.4 up.
            const float l = std::min(1.0f, Luminance(Get(image, x, y)) * 2.5f) + noise;
            Set(image, x, y, Scale(Rgb{0.1f * l, l, 0.1f * l}, inside));
        }
    }
}

void Funk(ImageBuffers& image, float time) {
    // Rotation about the grey axis by an angle that turns once every four seconds.
    const float angle = std::fmod(std::isfinite(time) ? time : 0.0f, 4.0f) / 4.0f * 6.2831853f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = (1.0f - c) / 3.0f;
    const float r = std::sqrt(1.0f / 3.0f) * s;
    // Each row sums to c + 3k = 1, so greys stay as they are. A third of a turn has c = -0.5 and k
    // = r = 0.5, which makes the entries 0 or 1 and turns pure red into pure green.
    const float m[3][3] = {{c + k, k - r, k + r}, {k + r, c + k, k - r}, {k - r, k + r, c + k}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = Get(image, x, y);
            Set(image, x, y,
                Rgb{m[0][0] * p.r + m[0][1] * p.g + m[0][2] * p.b,
                    m[1][0] * p.r + m[1][1] * p.g + m[1][2] * p.b,
                    m[2][0] * p.r + m[2][1] * p.g + m[2][2] * p.b});
        }
    }
}

void GradientMap(ImageBuffers& image, const std::array<std::array<std::uint8_t, 4>, 256>& table) {
    // The test on i + 3 stops before an incomplete last pixel and also covers an empty buffer.
    // Alpha is left alone, and the fourth byte of a table entry is not used.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        std::uint8_t* p = &image.rgba[i];
        // Integer weights that sum to 256, so white reads 255 exactly.
        const unsigned level = (77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8;
        const auto& entry = table[level];
        p[0] = entry[0];
        p[1] = entry[1];
        p[2] = entry[2];
    }
}

// Depth alone decides, so geometry drawn at 0.999 or beyond turns green as well.
void GreenScreen(ImageBuffers& image) {
    // The background is whatever was left at the far plane (nothing drawn there).
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.depth[PixelIndex(image, x, y)] >= 0.999f) Set(image, x, y, Rgb{0.0f, 1.0f, 0.0f});
}

void Mist(ImageBuffers& image) {
    const Rgb fog{0.78f, 0.80f, 0.84f};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float d = std::clamp(image.depth[PixelIndex(image, x, y)], 0.0f, 1.0f);
            // Fog thickens quickly and then levels off: depth 0 gives none, 0.5 about 0.78 and 1
            // about 0.95, so the farthest pixels keep a trace of their colour.
            const float amount = 1.0f - std::exp(-3.0f * d);
            Set(image, x, y, Mix(Get(image, x, y), fog, amount));
        }
    }
}

void Crosshatch(ImageBuffers& image) {
    constexpr int kSpacing = 8;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float l = Luminance(Get(image, x, y));
            const int down = (x + y) % kSpacing;
            // In C++ the remainder of a negative number is negative, so the spacing is added back:
            // x = 0, y = 3 gives -3, then 5.
            const int up = ((x - y) % kSpacing + kSpacing) % kSpacing;
            // Darker pixels collect more line sets. Luminance 0.5 gets one set in each direction,
            // eight pixels apart; below 0.2 the half-spacing sets join in and the gaps shrink to
            // four.
            const bool ink = (l < 0.8f && down == 0) || (l < 0.6f && up == 0) ||
                             (l < 0.4f && down == kSpacing / 2) || (l < 0.2f && up == kSpacing / 2);
            Set(image, x, y, ink ? Rgb{0.1f, 0.1f, 0.12f} : Rgb{0.96f, 0.95f, 0.9f});
        }
    }
}

}  // namespace engine::effects
