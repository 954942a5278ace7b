/*
 * Turns PNG bytes into bottom-up RGBA8 pixels or a reason for refusal. DecodePng runs its checks
 * from cheap to costly: file size, signature, stated dimensions, the library's reading of the
 * header, and last the full decode. The result is built in a local image and moved to the caller
 * at the end, which is why failures leave `out` alone.
 */
#include "engine/render/textures/png_decoder.h"

#include <cstring>

// The one place the image library's implementation is compiled: PNG only, from memory only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Has to be defined before the include, because the library reads it while its implementation is
// compiled.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

namespace engine {

static_assert(STBI_MAX_DIMENSIONS == kMaxTextureSide, "the decoder's own bound is the texture side limit");

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller makes sure that four bytes exist at `at`. Bytes 0, 0, 1, 0 give 256; the unsigned
// cast keeps bytes above 127 from turning negative.
std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The size that the first chunk, the image header, states; false when there is no such chunk.
bool ReadHeaderSize(std::string_view bytes, std::int64_t& width, std::int64_t& height) {
    // The signature takes 8 bytes and the chunk length 4, so the type is at 12, the width at 16
    // and the height at 20, ending at byte 24.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return false;
    width = BigEndianAt(bytes, 16);
    height = BigEndianAt(bytes, 20);
    return true;
}

}  // namespace

bool TextureSizeAllowed(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide) return false;
    // Both limits matter: 8192 x 2048 is exactly the most pixels allowed, while 8192 x 8192 passes
    // the side test and fails here.
    return static_cast<std::int64_t>(width) * height <= kMaxTexturePixels;
}

bool DecodePng(std::string_view bytes, DecodedImage& out, std::string& error) {
    if (bytes.size() > kMaxPngBytes) {
        error = "the file has " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                std::to_string(kMaxPngBytes);
        return false;
    }
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a PNG image";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The size limit above keeps this conversion to int from overflowing.
    const int length = static_cast<int>(bytes.size());
    // The size in the header first, so that an image too large is refused before it is decoded.
    std::int64_t headerWidth = 0, headerHeight = 0;
    // A file without a readable header passes this test and is left to the library's check below.
    if (ReadHeaderSize(bytes, headerWidth, headerHeight) &&
        (headerWidth > kMaxTextureSide || headerHeight > kMaxTextureSide ||
         headerWidth * headerHeight > kMaxTexturePixels)) {
        error = "the image is " + std::to_string(headerWidth) + " x " + std::to_string(headerHeight) +
                " pixels, over the limit of " + std::to_string(kMaxTextureSide) + " a side and " +
                std::to_string(kMaxTexturePixels) + " in all";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        !TextureSizeAllowed(width, height)) {
        error = std::string("damaged PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    // The final 4 asks for RGBA whatever the file stores; `channels` receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("damaged PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    // PNG rows run from the top; textures keep theirs from the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(height));
    // In an image of three rows, row 0 is copied to row 2 and row 1 stays in place.
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    stbi_image_free(pixels);
    out = std::move(image);
    return true;
}

}  // namespace engine
