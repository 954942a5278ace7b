#pragma once
// Decodes PNG files (outside input: content and bundle files) into RGBA8 pixels, within bounds on
// the file size and the image's dimensions, checked before any pixel is decoded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::size_t kMaxPngBytes = 16u * 1024u * 1024u;
// The largest side of any texture, and the most pixels of one (4096 x 4096).
inline constexpr int kMaxTextureSide = 8192;
inline constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;

// RGBA8 pixels, four bytes a pixel, rows from the bottom (the texture layout).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// True when the sizes are within the texture limits (0 x 0 included).
bool TextureSizeAllowed(int width, int height);

// Decodes a whole PNG file. False, with the reason in `error` and `out` untouched, when the bytes
// are not a PNG image, are damaged, or pass the limits.
bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error);

}  // namespace engine
