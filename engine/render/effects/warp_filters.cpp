// Filters that move pixels: screen warps, waves, drops, hexagon cells, noise displacement and film
// jumps. Each reads from a copy of the image in the effect's scratch buffer.
#include "engine/render/effects/effect_filters.h"

namespace engine::effects {

namespace {
// Sine and fmod of an infinite time are NaN, which would spoil the positions derived from it.
float SafeTime(float time) {
    return std::isfinite(time) ? time : 0.0f;
}

// Nearest pixel of a position, clamped to the image.
int Pixel(float v, int size) {
    // Written as a negated comparison so that NaN also lands on 0 instead of reaching the cast.
    // For a width of 640, -0.4 gives 0, 12.7 gives 12 and 700 gives 639.
    if (!(v > 0.0f)) return 0;
    return std::min(static_cast<int>(v), size - 1);
}
}  // namespace

// The warp runs backwards: for each screen pixel it finds the source pixel to show, so the result
// has no holes.
void ArcadeTv(ImageBuffers& image, std::vector<std::uint8_t>& scratch) {
    // Taken before the first write; otherwise pixels already changed would be sampled as source.
    CopyImage(image, scratch);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Barrel warp of the centred coordinates in [-1, 1].
            const float u = (static_cast<float>(x) + 0.5f) / w * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f;
            // 0 at the centre, near 1 at the middle of an edge and near 2 in the corners. It
            // drives both the warp and the vignette.
            const float r2 = u * u + v * v;
            const float wu = u * (1.0f + 0.12f * r2);
            const float wv = v * (1.0f + 0.12f * r2);
            // Positions warped past the picture become the black surround instead of a smear of
            // edge pixels. Along the middle row, u = 0.95 maps to about 1.05 and is black, while u
            // = 0.9 maps to about 0.99 and still shows the picture.
            if (std::fabs(wu) > 1.0f || std::fabs(wv) > 1.0f) {
                Set(image, x, y, Rgb{});
                continue;
            }
            Rgb c = GetClamped(scratch, image, Pixel((wu + 1.0f) * 0.5f * w, image.width),
                               Pixel((wv + 1.0f) * 0.5f * h, image.height));
            // Every second row is darkened to 70 percent, as scan lines.
            if (y % 2 == 1) c = Scale(c, 0.7f);
            // Each column shows one phosphor colour most.
            const int phosphor = x % 3;
            c = Rgb{c.r * (phosphor == 0 ? 1.1f : 0.8f), c.g * (phosphor == 1 ? 1.1f : 0.8f),
                    c.b * (phosphor == 2 ? 1.1f : 0.8f)};
            const float vignette = std::clamp(1.0f - 0.35f * r2, 0.0f, 1.0f);
            Set(image, x, y, Scale(c, vignette));
        }
    }
}

void WavingFlag(ImageBuffers& image, float time, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    const float t = SafeTime(time);
    // Two percent of the longer side, so a 1000-pixel image sways by up to 20 pixels.
    const float amplitude = 0.02f * static_cast<float>(std::max(image.width, image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // The sideways shift depends on the row and the vertical shift on the column, so the
            // two waves cross. They repeat about every 126 rows and 157 columns.
            const float sx = fx + amplitude * std::sin(fy * 0.05f + t * 3.0f);
            const float sy = fy + amplitude * std::sin(fx * 0.04f + t * 2.0f);
            // Uses the same phase as the vertical shift, so light and dark follow the folds; it
            // ranges from 0.8 to 1.
            const float shade = 0.9f + 0.1f * std::sin(fx * 0.04f + t * 2.0f);
            Set(image, x, y,
                Scale(GetClamped(scratch, image, Pixel(sx, image.width), Pixel(sy, image.height)), shade));
        }
    }
}

// Size, column, speed and starting height come from the seed and the drop's index, so time only
// moves a drop. Drops read the untouched copy, so where two overlap the later one replaces the
// earlier instead of bending it.
void WaterDrops(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    const float t = SafeTime(time);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const float side = std::max(w, h);
    constexpr std::uint32_t kDrops = 12;
    for (std::uint32_t i = 0; i < kDrops; ++i) {
        const float radius = side * (0.03f + 0.05f * Hash01(seed, i, 1u));
        const float cx = Hash01(seed, i, 2u) * w;
        const float speed = side * (0.02f + 0.08f * Hash01(seed, i, 3u));
        // Each drop runs down and comes back at the top.
        const float span = h + 2.0f * radius;
        // The centre runs from h + radius to -radius, so a drop is out of view when it wraps. With
        // h = 500 and radius 50 the span is 600, from 550 down to -50.
        const float cy = h + radius - std::fmod(Hash01(seed, i, 4u) * span + t * speed, span);
        // The loops cover just the drop's bounding square, cut to the image so that no write falls
        // outside it.
        const int x0 = std::max(0, static_cast<int>(cx - radius));
        const int x1 = std::min(image.width - 1, static_cast<int>(cx + radius));
        const int y0 = std::max(0, static_cast<int>(cy - radius));
        const int y1 = std::min(image.height - 1, static_cast<int>(cy + radius));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const float d = std::sqrt(dx * dx + dy * dy) / radius;
                if (d >= 1.0f) continue;
                // A lens: the middle magnifies, the rim bends the most, and the top catches light.
                const float bend = 0.4f + 0.6f * d * d;
                // The offset from the centre is scaled before sampling: at d = 0.5 the bend is
                // 0.55, so a pixel 20 away shows what lies 11 away. Towards the rim the bend
                // approaches 1, and the drop meets its surroundings without a seam.
                const Rgb seen = GetClamped(scratch, image, Pixel(cx + dx * bend, image.width),
                                            Pixel(cy + dy * bend, image.height));
                // Above the centre the light falls from 1.25 to 1 at the rim; the lower half is
                // evenly dimmed.
                const float light = dy > 0.0f ? 1.0f + 0.25f * (1.0f - d) : 0.9f;
                Set(image, x, y, Scale(seen, light));
            }
        }
    }
}

void HexagonMask(ImageBuffers& image, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    // The distance from a cell's centre to its corner: 40 pixels for a longer side of 960, making
    // cells about 69 wide. The floor of 4 applies below 96 pixels.
    const float size = std::max(4.0f, static_cast<float>(std::max(image.width, image.height)) / 24.0f);
    const float sqrt3 = 1.7320508f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Axial coordinates of pointy-top hexagons, rounded in cube space.
            const float q = (sqrt3 / 3.0f * px - py / 3.0f) / size;
            const float r = (2.0f / 3.0f * py) / size;
            // The three cube coordinates must sum to zero, but rounding each alone can break that:
            // 0.3, 0.4 and -0.7 round to 0, 0 and -1.
            float cq = std::round(q), cr = std::round(r), cs = std::round(-q - r);
            const float dq = std::fabs(cq - q), dr = std::fabs(cr - r), ds = std::fabs(cs + q + r);
            // The coordinate with the largest rounding error is rebuilt from the other two; in
            // that example r becomes 1. When s is the worst nothing is changed, since the centre
            // needs only q and r.
            if (dq > dr && dq > ds)
                cq = -cr - cs;
            else if (dr > ds)
                cr = -cq - cs;
            const float centreX = size * sqrt3 * (cq + cr / 2.0f);
            const float centreY = size * 1.5f * cr;
            // Distance to the border in hexagon units: 1 at a corner's circle.
            const float ax = std::fabs(px - centreX) / size;
            const float ay = std::fabs(py - centreY) / size;
            // Dividing by the distance to a flat side makes this 0 at the centre and 1 along the
            // whole border, so the outline fills the outer tenth of each cell.
            const float edge = std::max(ay * sqrt3 / 2.0f + ax / 2.0f, ax) / (sqrt3 / 2.0f);
            // All pixels of a cell read the one at its centre, which gives a flat colour. Centres
            // of border cells can lie outside the image and are clamped.
            const Rgb c =
                GetClamped(scratch, image, Pixel(centreX, image.width), Pixel(centreY, image.height));
            Set(image, x, y, edge > 0.9f ? Scale(c, 0.15f) : c);
        }
    }
}

void Anomaly(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    const std::uint32_t frame = FrameIndex(time, 12.0f);
    const float reach = 0.03f * static_cast<float>(std::max(image.width, image.height));
    for (int y = 0; y < image.height; ++y) {
        // Rows move in bands of four, each band by its own noise, more where things are near.
        const float band = Hash01(seed, frame, U(y / 4)) * 2.0f - 1.0f;
        for (int x = 0; x < image.width; ++x) {
            const float nearness = 1.0f - std::clamp(image.depth[PixelIndex(image, x, y)], 0.0f, 1.0f);
            // With a longer side of 1000 the reach is 30; band 0.5 at depth 0.2 shifts by 12
            // pixels. Red is read 18 away, which leaves a 6-pixel colour fringe. At depth 1
            // nothing moves.
            const float shift = band * reach * nearness;
            const Rgb c = GetClamped(scratch, image, Pixel(static_cast<float>(x) + shift, image.width), y);
            const Rgb split =
                GetClamped(scratch, image, Pixel(static_cast<float>(x) + shift * 1.5f, image.width), y);
            Set(image, x, y, Rgb{split.r, c.g, c.b});
        }
    }
}

void OldFilmCuts(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    const std::uint32_t frame = FrameIndex(time, 24.0f);
    // One frame in ten jumps: the picture slips down by a seeded part of its height.
    const int jump = Hash01(seed, frame, 1u) < 0.1f
                         ? static_cast<int>(Hash01(seed, frame, 2u) * 0.2f * static_cast<float>(image.height))
                         : 0;
    const float flicker = 0.8f + 0.2f * Hash01(seed, frame, 3u);
    const int scratches = static_cast<int>(Hash(seed, frame, 4u) % 4u);
    for (int y = 0; y < image.height; ++y) {
        // Rows pushed off one edge return at the other: with height 500 and jump 60, row 0 shows
        // source row 60 and row 440 shows source row 0.
        const int sy = (y + jump) % image.height;
        for (int x = 0; x < image.width; ++x) {
            const float g = Luminance(GetClamped(scratch, image, x, sy)) * flicker;
            Set(image, x, y, Rgb{g * 1.05f, g, g * 0.9f});
        }
    }
    // Scratches and specks go on after the picture, which would otherwise overwrite them. All are
    // keyed by the frame number, so they change 24 times a second.
    for (int i = 0; i < scratches; ++i) {
        const int x = static_cast<int>(Hash01(seed, frame, 10u + U(i)) * static_cast<float>(image.width));
        for (int y = 0; y < image.height; ++y) Set(image, x, y, Rgb{0.9f, 0.9f, 0.85f});
    }
    // Grows with the area but is at least one: 640 x 480 gives 77.
    const int specks = 1 + image.width * image.height / 4000;
    for (int i = 0; i < specks; ++i) {
        const int x = static_cast<int>(Hash01(seed, frame, 100u + U(i)) * static_cast<float>(image.width));
        const int y = static_cast<int>(Hash01(seed, frame, 200u + U(i)) * static_cast<float>(image.height));
        Set(image, x, y, Rgb{0.05f, 0.05f, 0.05f});
    }
}

}  // namespace engine::effects
