#pragma once
// Shared helpers of the effect pack's filters (effect_pack.h): pixel access, seeded hash noise and
// the filter of each kind. Internal to engine/render/effects.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/effects/image_effect.h"

namespace engine::effects {

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline std::size_t PixelIndex(const ImageBuffers& image, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
}

inline Rgb ReadRgb(const std::uint8_t* p) {
    return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Writes colour channels; alpha stays.
inline void WriteRgb(std::uint8_t* p, const Rgb& c) {
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
}

inline Rgb Get(const ImageBuffers& image, int x, int y) {
    return ReadRgb(&image.rgba[PixelIndex(image, x, y) * 4u]);
}

inline void Set(ImageBuffers& image, int x, int y, const Rgb& c) {
    WriteRgb(&image.rgba[PixelIndex(image, x, y) * 4u], c);
}

// Reads a copy of the image (made by CopyImage), clamped to its edges.
inline Rgb GetClamped(const std::vector<std::uint8_t>& copy, const ImageBuffers& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return ReadRgb(&copy[PixelIndex(image, x, y) * 4u]);
}

inline void CopyImage(const ImageBuffers& image, std::vector<std::uint8_t>& copy) {
    copy.assign(image.rgba.begin(), image.rgba.end());
}

inline float Luminance(const Rgb& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

inline Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb Scale(const Rgb& c, float s) {
    return Rgb{c.r * s, c.g * s, c.b * s};
}

// A well-mixed 32-bit hash of a few integers.
inline std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^
                      (d + 0x27D4EB2Fu) * 0x94D049BBu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A value in [0, 1) from the hash.
inline float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0) {
    return static_cast<float>(Hash(a, b, c, d) >> 8) / 16777216.0f;
}

inline std::uint32_t U(int v) {
    return static_cast<std::uint32_t>(v);
}

// The frame index of `time` at `rate` frames a second (non-negative and finite times only).
inline std::uint32_t FrameIndex(float time, float rate) {
    const float f = time * rate;
    if (!(f >= 0.0f) || f > 1e9f) return 0;
    return static_cast<std::uint32_t>(f);
}

// Sobel edge strength of the luminance at (x, y) of a copy.
float EdgeStrength(const std::vector<std::uint8_t>& copy, const ImageBuffers& image, int x, int y);

// Streaks (particles drawn as short lines) for rain, blizzard and snow. `depthTested` hides a
// particle behind nearer scene pixels; each particle has its own depth in [0, 1).
struct StreakStyle {
    int count = 0;
    float speed = 0.0f;  // pixels per second along the fall
    float slant = 0.0f;  // x per unit of fall
    int length = 1;
    Rgb color;
    float alpha = 1.0f;
    bool depthTested = false;
};
void DrawStreaks(ImageBuffers& image, const StreakStyle& style, float time, std::uint32_t seed);

// The 8 x 8 glyph bitmaps of the text effects: row 0 is the top row, bit 7 the left column.
using Glyph = std::array<std::uint8_t, 8>;
const Glyph& DensityGlyph(int level);  // 0 (blank) to 7 (full)
const Glyph& DigitGlyph(int digit);    // 0 or 1
inline bool GlyphBit(const Glyph& glyph, int column, int rowFromTop) {
    return ((glyph[static_cast<std::size_t>(rowFromTop)] >> (7 - column)) & 1u) != 0u;
}

void Ascii(ImageBuffers& image, std::vector<std::uint8_t>& scratch);
void ArcadeTv(ImageBuffers& image, std::vector<std::uint8_t>& scratch);
void OldMovieTv(ImageBuffers& image, float time, std::uint32_t seed);
void NightVision(ImageBuffers& image, float time, std::uint32_t seed);
void Blueprint(ImageBuffers& image, std::vector<std::uint8_t>& scratch);
void PaperDrawing(ImageBuffers& image, std::uint32_t seed, std::vector<std::uint8_t>& scratch);
void WavingFlag(ImageBuffers& image, float time, std::vector<std::uint8_t>& scratch);
void WaterDrops(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch);
void HexagonMask(ImageBuffers& image, std::vector<std::uint8_t>& scratch);
void Funk(ImageBuffers& image, float time);
void GradientMap(ImageBuffers& image, const std::array<std::array<std::uint8_t, 4>, 256>& table);
void Anomaly(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch);
void BinaryGlyphs(ImageBuffers& image, float time, std::uint32_t seed);
void Snow(ImageBuffers& image, float time, std::uint32_t seed);
void GreenScreen(ImageBuffers& image);
void Mist(ImageBuffers& image);
void FallingCode(ImageBuffers& image, float time, std::uint32_t seed);
void Crosshatch(ImageBuffers& image);
void OldFilmCuts(ImageBuffers& image, float time, std::uint32_t seed, std::vector<std::uint8_t>& scratch);
void Blizzard(ImageBuffers& image, float time, std::uint32_t seed);
void Rain(ImageBuffers& image, float time, std::uint32_t seed);

}  // namespace engine::effects
