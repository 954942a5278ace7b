// Particle looks: rain, blizzard and snow, as seeded streaks that fall with time.
#include "engine/render/effects/effect_filters.h"

namespace engine::effects {

// Nothing is kept between frames: each particle's place is worked out afresh from the seed, its
// index and the time, so the same arguments draw the same streaks.
void DrawStreaks(ImageBuffers& image, const StreakStyle& style, float time, std::uint32_t seed) {
    // An infinite or NaN time would make fmod return NaN, and converting that to an int pixel is
    // undefined.
    const float t = std::isfinite(time) ? time : 0.0f;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // One cycle is the height plus the streak length. With h = 100 and length 10 the head runs
    // from 100 down towards -10, so the tail reaches the bottom edge before the particle restarts
    // at the top.
    const float fall = h + static_cast<float>(style.length);
    for (int i = 0; i < style.count; ++i) {
        const std::uint32_t n = U(i);
        const float particleDepth = Hash01(seed, n, 1u);
        // Nearer particles fall faster and streak longer.
        const float speed = style.speed * (0.6f + 0.8f * (1.0f - particleDepth));
        const float travelled = std::fmod(Hash01(seed, n, 2u) * fall + t * speed, fall);
        const float headY = h - travelled;
        // The four extra widths leave the remainder unchanged but keep it from going negative
        // under a leftward slant, as long as the drift stays under four widths.
        const float headX = std::fmod(Hash01(seed, n, 3u) * w + travelled * style.slant + 4.0f * w, w);
        for (int k = 0; k < style.length; ++k) {
            const float fx = headX - static_cast<float>(k) * style.slant;
            // One wrap is enough while a streak is narrower than the image; anything still outside
            // is dropped by the bounds test, which must come before the depth lookup.
            const int x = static_cast<int>(fx < 0.0f ? fx + w : (fx >= w ? fx - w : fx));
            const int y = static_cast<int>(headY + static_cast<float>(k));
            if (x < 0 || x >= image.width || y < 0 || y >= image.height) continue;
            if (style.depthTested && image.depth[PixelIndex(image, x, y)] < particleDepth) continue;
            // Opacity falls from the head: with length 10, k = 0 has full alpha and k = 9 a tenth
            // of it.
            const float a = style.alpha * (1.0f - static_cast<float>(k) / static_cast<float>(style.length));
            Set(image, x, y, Mix(Get(image, x, y), style.color, a));
        }
    }
}

namespace {
int CountFor(const ImageBuffers& image, int perMillionPixels) {
    // The product needs 64 bits: 1920 x 1080 pixels at 4000 per million is about 8.3 billion
    // before the division, giving 8294 streaks.
    const long long pixels = static_cast<long long>(image.width) * image.height;
    return static_cast<int>(std::clamp(pixels * perMillionPixels / 1000000LL, 8LL, 20000LL));
}
}  // namespace

void Snow(ImageBuffers& image, float time, std::uint32_t seed) {
    StreakStyle style;
    style.count = CountFor(image, 1500);
    // Speeds are fractions of the height, so a fall takes equally long at any resolution.
    style.speed = 0.15f * static_cast<float>(image.height);
    style.slant = 0.2f;
    style.length = 2;
    style.color = Rgb{1.0f, 1.0f, 1.0f};
    style.alpha = 0.9f;
    style.depthTested = true;
    DrawStreaks(image, style, time, seed);
}

void Blizzard(ImageBuffers& image, float time, std::uint32_t seed) {
    // The whole view whitens, then the wind drives long flat streaks through it.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            Set(image, x, y, Mix(Get(image, x, y), Rgb{0.9f, 0.93f, 1.0f}, 0.3f));
    StreakStyle style;
    style.count = CountFor(image, 4000);
    style.speed = 0.8f * static_cast<float>(image.height);
    // Successive pixels of a streak lie one row and 2.5 columns apart.
    style.slant = 2.5f;
    style.length = 6;
    style.color = Rgb{1.0f, 1.0f, 1.0f};
    style.alpha = 0.8f;
    DrawStreaks(image, style, time, seed);
}

// The picture is dimmed before the streaks are drawn, so they keep their own brightness.
void Rain(ImageBuffers& image, float time, std::uint32_t seed) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) Set(image, x, y, Scale(Get(image, x, y), 0.8f));
    StreakStyle style;
    style.count = CountFor(image, 3000);
    style.speed = 2.0f * static_cast<float>(image.height);
    style.slant = 0.15f;
    style.length = 10;
    style.color = Rgb{0.7f, 0.75f, 0.85f};
    style.alpha = 0.6f;
    DrawStreaks(image, style, time, seed);
}

}  // namespace engine::effects
