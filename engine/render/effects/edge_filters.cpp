// Filters built on edges and glyph cells: blueprint, paper drawing and the text looks.
#include "engine/render/effects/effect_filters.h"

namespace engine::effects {

namespace {

// Tied to the glyph format of eight rows with eight bits each; another value would make the cell
// loops index outside a glyph.
constexpr int kCell = 8;

// Eight glyphs of rising ink: blank, dot, colon, dash, plus, cross, hash, full block.
constexpr std::array<Glyph, 8> kDensityGlyphs = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00},
    {0x00, 0x18, 0x18, 0x00, 0x00, 0x18, 0x18, 0x00},
    {0x00, 0x00, 0x00, 0x7E, 0x7E, 0x00, 0x00, 0x00},
    {0x00, 0x18, 0x18, 0x7E, 0x7E, 0x18, 0x18, 0x00},
    {0x00, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0x42, 0x00},
    {0x24, 0x7E, 0x24, 0x24, 0x24, 0x7E, 0x24, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
}};

constexpr std::array<Glyph, 2> kDigitGlyphs = {{
    {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00},
    {0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00},
}};

float CopyLuminance(const std::vector<std::uint8_t>& copy, const ImageBuffers& image, int x, int y) {
    return Luminance(GetClamped(copy, image, x, y));
}

// Draws glyph cells over the image: `pick` gives a cell's glyph and colour, or false to leave the cell.
template <class Pick>
void DrawGlyphCells(ImageBuffers& image, Pick&& pick) {
    // Cells start at the bottom left, and those at the right and top may be cut off. With a height
    // of 20 the last row of cells starts at 16 and has four pixel rows, which show glyph rows 7 to
    // 4, the lower half.
    for (int cy = 0; cy < image.height; cy += kCell) {
        for (int cx = 0; cx < image.width; cx += kCell) {
            const Glyph* glyph = nullptr;
            Rgb ink, paper;
            // The callback runs before any pixel of its cell is written, so the colour it averages
            // is still the unfiltered one and no copy of the image is needed. When it returns true
            // it must have set the glyph, which is dereferenced below.
            if (!pick(cx, cy, glyph, ink, paper)) continue;
            for (int y = cy; y < std::min(cy + kCell, image.height); ++y) {
                for (int x = cx; x < std::min(cx + kCell, image.width); ++x) {
                    // Rows of a cell count from its top; image rows run from the bottom.
                    const int rowFromTop = kCell - 1 - (y - cy);
                    Set(image, x, y, GlyphBit(*glyph, x - cx, rowFromTop) ? ink : paper);
                }
            }
        }
    }
}

// Divides by the pixels actually inside the image, so cut-off cells are not darkened. The cell's
// origin must lie inside the image, or the count would be zero.
Rgb CellAverage(const ImageBuffers& image, int cx, int cy) {
    Rgb sum;
    int n = 0;
    for (int y = cy; y < std::min(cy + kCell, image.height); ++y) {
        for (int x = cx; x < std::min(cx + kCell, image.width); ++x) {
            const Rgb p = Get(image, x, y);
            sum = Rgb{sum.r + p.r, sum.g + p.g, sum.b + p.b};
            ++n;
        }
    }
    return Scale(sum, 1.0f / static_cast<float>(n));
}

// Takes the smallest depth, so a single near pixel makes the whole cell count as near.
float CellDepth(const ImageBuffers& image, int cx, int cy) {
    float nearest = 1.0f;
    for (int y = cy; y < std::min(cy + kCell, image.height); ++y)
        for (int x = cx; x < std::min(cx + kCell, image.width); ++x)
            nearest = std::min(nearest, image.depth[PixelIndex(image, x, y)]);
    return nearest;
}

}  // namespace

const Glyph& DensityGlyph(int level) {
    return kDensityGlyphs[static_cast<std::size_t>(std::clamp(level, 0, 7))];
}

const Glyph& DigitGlyph(int digit) {
    return kDigitGlyphs[digit == 0 ? 0u : 1u];
}

// Right column minus left, and upper row minus lower, with the middle weighted double. A flat area
// gives 0 and a straight black-to-white step gives 4. It reads the copy because a filter
// overwrites the image as it goes, and its new pixels would otherwise feed into their neighbours'
// edges. At the border the outermost pixel is repeated.
float EdgeStrength(const std::vector<std::uint8_t>& copy, const ImageBuffers& image, int x, int y) {
    auto l = [&](int dx, int dy) { return CopyLuminance(copy, image, x + dx, y + dy); };
    const float gx = -l(-1, -1) - 2.0f * l(-1, 0) - l(-1, 1) + l(1, -1) + 2.0f * l(1, 0) + l(1, 1);
    const float gy = -l(-1, -1) - 2.0f * l(0, -1) - l(1, -1) + l(-1, 1) + 2.0f * l(0, 1) + l(1, 1);
    return std::sqrt(gx * gx + gy * gy);
}

void Blueprint(ImageBuffers& image, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    const Rgb paper{0.08f, 0.22f, 0.55f};
    const Rgb grid{0.2f, 0.36f, 0.7f};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Doubling makes a strength of 0.5 or more pure white; weaker edges blend with the
            // background.
            const float edge = std::clamp(EdgeStrength(scratch, image, x, y) * 2.0f, 0.0f, 1.0f);
            const Rgb base = (x % 16 == 0 || y % 16 == 0) ? grid : paper;
            Set(image, x, y, Mix(base, Rgb{1.0f, 1.0f, 1.0f}, edge));
        }
    }
}

void PaperDrawing(ImageBuffers& image, std::uint32_t seed, std::vector<std::uint8_t>& scratch) {
    CopyImage(image, scratch);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Despite its name this is a brightness: 1 where the picture is flat, falling to 0 at
            // an edge strength of about 0.67.
            const float ink = 1.0f - std::clamp(EdgeStrength(scratch, image, x, y) * 1.5f, 0.0f, 1.0f);
            // The grain depends on the seed and the position but not on time, so it stays still
            // from frame to frame.
            const float paper = 0.86f + 0.14f * Hash01(seed, U(x), U(y));
            const float v = ink * paper;
            Set(image, x, y, Rgb{v, v * 0.98f, v * 0.93f});
        }
    }
}

void Ascii(ImageBuffers& image, std::vector<std::uint8_t>& scratch) {
    DrawGlyphCells(image, [&](int cx, int cy, const Glyph*& glyph, Rgb& ink, Rgb& paper) {
        ink = CellAverage(image, cx, cy);
        paper = Rgb{};
        // The level must come from the average before it is brightened below. A luminance of 0.4
        // gives 2.8, which rounds to level 3.
        glyph = &DensityGlyph(static_cast<int>(std::lround(Luminance(ink) * 7.0f)));
        // Glyphs in full brightness of the cell's hue, so dark cells still read.
        const float peak = std::max({ink.r, ink.g, ink.b});
        // An average of (0.2, 0.1, 0.05) becomes (1, 0.5, 0.25). A black cell has no hue to scale
        // and would divide by zero.
        if (peak > 0.0f) ink = Scale(ink, 1.0f / peak);
        return true;
    });
}

void BinaryGlyphs(ImageBuffers& image, float time, std::uint32_t seed) {
    // The step enters the hash, so digits are drawn anew four times a second: at 1.3 seconds the
    // step is 5.
    const std::uint32_t step = FrameIndex(time, 4.0f);
    DrawGlyphCells(image, [&](int cx, int cy, const Glyph*& glyph, Rgb& ink, Rgb& paper) {
        // Only what is nearer than the far half of the view turns to digits.
        if (CellDepth(image, cx, cy) >= 0.5f) return false;
        const float l = Luminance(CellAverage(image, cx, cy));
        glyph = &DigitGlyph(static_cast<int>(Hash(seed, step, U(cx), U(cy)) & 1u));
        // Green starts at 0.4, so digits stay visible even over black cells.
        ink = Rgb{0.2f * l, 0.4f + 0.6f * l, 0.3f * l};
        paper = Rgb{0.0f, 0.08f, 0.0f};
        return true;
    });
}

void FallingCode(ImageBuffers& image, float time, std::uint32_t seed) {
    // Infinite, NaN and negative times become 0, which keeps the remainder below finite and not
    // negative.
    const float t = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
    // Rounded up so that a cut-off top row counts: a height of 20 gives 3 rows.
    const int rows = (image.height + kCell - 1) / kCell;
    const std::uint32_t step = FrameIndex(t, 8.0f);
    DrawGlyphCells(image, [&](int cx, int cy, const Glyph*& glyph, Rgb& ink, Rgb& paper) {
        // Behind what is near: the code runs over the background only.
        if (CellDepth(image, cx, cy) < 0.5f) return false;
        const std::uint32_t column = U(cx / kCell);
        // Speed, trail length and starting offset depend only on the seed and the column, so all
        // cells of a column agree on one stream. The differing last arguments keep the three draws
        // apart.
        const float speed = 4.0f + 8.0f * Hash01(seed, column, 7u);
        const int trail = 4 + static_cast<int>(Hash(seed, column, 9u) % 8u);
        // The head runs on past the bottom by the trail's length, so the tail has left the picture
        // before the stream starts again at the top. With 3 rows and a trail of 4, the head wraps
        // at 7, and the bottom row has been blank since it passed 6.
        const float span = static_cast<float>(rows + trail);
        const float head = std::fmod(t * speed + Hash01(seed, column, 11u) * span, span);
        // Rows counted from the top, where the streams start.
        const float rowFromTop = static_cast<float>(rows - 1 - cy / kCell);
        const float behind = head - rowFromTop;
        const Rgb dark = Scale(CellAverage(image, cx, cy), 0.25f);
        paper = dark;
        // Cells ahead of the head or beyond the tail are still painted, with the darkened average,
        // so the background dims evenly around the streams.
        if (behind < 0.0f || behind > static_cast<float>(trail)) {
            glyph = &DensityGlyph(0);
            ink = dark;
            return true;
        }
        // Two rows behind the head of a trail of 4 the fade is 0.5, which gives a green of 0.65.
        const float fade = 1.0f - behind / static_cast<float>(trail);
        glyph = &DigitGlyph(static_cast<int>(Hash(seed, step, column, U(cy)) & 1u));
        ink = behind < 1.0f ? Rgb{0.8f, 1.0f, 0.8f} : Rgb{0.0f, 0.3f + 0.7f * fade, 0.1f * fade};
        return true;
    });
}

}  // namespace engine::effects
