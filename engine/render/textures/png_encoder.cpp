/*
 * Encodes a texture as a PNG in memory. EncodeToPng flips the rows into a temporary buffer and
 * passes it to the image writer, which delivers the file's bytes through AppendBytes.
 */
#include "engine/render/textures/png_encoder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/textures/texture.h"

// The one place the image writer's implementation is compiled: PNG to memory only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {
// `context` is the string whose address EncodeToPng gives the writer. Appending keeps the result
// right even if the bytes arrive in several calls.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    if (size > 0) out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

bool EncodeToPng(const Texture2D& texture, std::string& out) {
    const int w = texture.width();
    const int h = texture.height();
    if (w <= 0 || h <= 0) {
        LogError("PNG encoding of texture '{}': the texture is empty", texture.Name());
        return false;
    }
    const std::span<const std::uint8_t> pixels = texture.GetRawTextureData();
    const std::size_t stride = static_cast<std::size_t>(w) * 4u;
    // The texture's last row is the image's top row.
    std::vector<std::uint8_t> topFirst(pixels.size());
    // With three rows, output row 0 takes texture row 2. The texture's data must hold height times
    // stride bytes.
    for (std::size_t row = 0; row < static_cast<std::size_t>(h); ++row)
        std::memcpy(topFirst.data() + row * stride,
                    pixels.data() + (static_cast<std::size_t>(h) - 1 - row) * stride, stride);
    // Collected apart from `out`, so that a failed encode leaves the caller's string unchanged.
    std::string encoded;
    if (stbi_write_png_to_func(&AppendBytes, &encoded, w, h, 4, topFirst.data(), static_cast<int>(stride)) ==
        0) {
        LogError("PNG encoding of texture '{}' ({} x {}) failed", texture.Name(), w, h);
        return false;
    }
    out = std::move(encoded);
    return true;
}

}  // namespace engine
