#pragma once
// Linear RGBA colour with float channels, nominally in [0, 1] (values outside are kept, not clamped).

namespace engine {

// An RGBA colour; alpha defaults to opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static Color White() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color Black() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color Clear() { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
    static Color Red() { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color Green() { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color Blue() { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color Yellow() { return Color{1.0f, 1.0f, 0.0f, 1.0f}; }
    static Color Gray() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
};

// Channel-wise arithmetic, alpha included.
Color operator+(const Color& x, const Color& y);
Color operator-(const Color& x, const Color& y);
Color operator*(const Color& x, const Color& y);
Color operator*(const Color& c, float s);
Color operator*(float s, const Color& c);
Color operator/(const Color& c, float s);
// Equal when the four channels differ by less than 1e-5 in total (as a 4D distance), so that a
// colour computed by interpolation compares equal to the one it was meant to reach.
bool operator==(const Color& x, const Color& y);

// x + (y - x) * t on all four channels; the plain form clamps t to [0, 1].
Color Lerp(const Color& x, const Color& y, float t);
Color LerpUnclamped(const Color& x, const Color& y, float t);

// Hue, saturation and value in [0, 1] to an opaque colour. The hue wraps (1.25 is 0.25); s and v
// are clamped to [0, 1].
Color HSVToRGB(float h, float s, float v);
// The inverse: h in [0, 1), s and v in [0, 1]. Greys have h = 0 and s = 0; alpha is ignored.
void RGBToHSV(const Color& c, float& h, float& s, float& v);

}  // namespace engine
