/*
 * Fills, edits and copies RGBA8 pixels held in memory, taking them from PNG data, ad images,
 * single colours or the active render target. The pixel accessors rely on rgba holding exactly
 * width * height * 4 bytes, so whatever changes the size replaces the buffer along with it.
 * Content loading goes through the JSON codec, which keeps the file's path so that saving can
 * write it back; Reinitialize and LoadImage clear that path because their pixels no longer come
 * from that file.
 */
#include "engine/render/textures/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/plugins/ads/display_ads.h"
#include "engine/render/textures/png_decoder.h"
#include "engine/render/textures/render_texture.h"

namespace engine {

using texture_detail::FromBytes;
using texture_detail::ToByte;

bool JsonCodec<TexturePixels>::Read(const Json& in, TexturePixels& value, JsonReadContext& context) {
    if (in.is_null()) {
        // Null gives a 0 x 0 image without a path, which Write turns back into null.
        value = TexturePixels{};
        return true;
    }
    if (!in.is_string()) return FailExpected(context, "the path of a PNG file", in);
    const std::string& path = in.get_ref<const std::string&>();
    // Content is a service of the current world, so a path can only be read while a world is
    // current.
    World* world = World::Current();
    Content* content = world ? world->GetService<Content>() : nullptr;
    if (!content) return context.Fail("'" + path + "': there is no content to load it from");
    std::string bytes, error;
    if (!content->ReadFile(path, bytes, error)) return context.Fail("'" + path + "': " + error);
    DecodedImage image;
    if (!DecodePng(bytes, image, error)) return context.Fail("'" + path + "': " + error);
    // Assigned only after both the read and the decode succeeded, so a failure leaves the previous
    // value intact.
    value.width = image.width;
    value.height = image.height;
    value.rgba = std::move(image.rgba);
    value.file = path;
    return true;
}

bool JsonCodec<TexturePixels>::Write(const TexturePixels& value, OrderedJson& out, JsonWriteContext&) {
    // Only the path is stored, not the pixels: an image made in code is written as null.
    if (value.file.empty())
        out = nullptr;
    else
        out = value.file;
    return true;
}

Texture2D::Texture2D(int width, int height) {
    Reinitialize(width, height);
}

std::unique_ptr<Texture2D> Texture2D::FromNativeAdImage(const NativeAdImage& image) {
    auto texture = std::make_unique<Texture2D>();
    const bool sizeOk = image.width > 0 && image.height > 0 && TextureSizeAllowed(image.width, image.height);
    // Stays 0 for a refused size, so a negative width is never converted to a huge unsigned
    // number.
    const std::size_t rowBytes = sizeOk ? static_cast<std::size_t>(image.width) * 4u : 0u;
    // A 2 x 3 image has rows of 8 bytes and must bring exactly 24; the row copies below depend on
    // that.
    if (!sizeOk || image.rgba.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        LogError("Texture2D: a native ad image of {} x {} pixels with {} bytes of pixel data cannot be used",
                 image.width, image.height, image.rgba.size());
        return texture;
    }
    texture->pixels_.width = image.width;
    texture->pixels_.height = image.height;
    texture->pixels_.rgba.resize(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
        // With a height of 3, source row 0 lands in row 2, row 1 stays in place and row 2 lands in
        // row 0.
        std::memcpy(texture->pixels_.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * rowBytes,
                    image.rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    return texture;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.width <= 0 || pixels_.height <= 0) return Color::Clear();
    x = std::clamp(x, 0, pixels_.width - 1);
    y = std::clamp(y, 0, pixels_.height - 1);
    // In a texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return FromBytes(&pixels_.rgba[(static_cast<std::size_t>(y) * pixels_.width + x) * 4u]);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return;
    std::uint8_t* p = &pixels_.rgba[(static_cast<std::size_t>(y) * pixels_.width + x) * 4u];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.rgba.size() / 4u);
    for (std::size_t i = 0; i + 3 < pixels_.rgba.size(); i += 4) out.push_back(FromBytes(&pixels_.rgba[i]));
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    const std::size_t count = pixels_.rgba.size() / 4u;
    // Checked before the first write, so a list of the wrong length never leaves the image half
    // changed.
    if (colors.size() != count) {
        LogError("Texture2D '{}': {} colours given for {} pixels; nothing changed", Name(), colors.size(),
                 count);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        pixels_.rgba[i * 4u] = ToByte(colors[i].r);
        pixels_.rgba[i * 4u + 1] = ToByte(colors[i].g);
        pixels_.rgba[i * 4u + 2] = ToByte(colors[i].b);
        pixels_.rgba[i * 4u + 3] = ToByte(colors[i].a);
    }
    return true;
}

bool Texture2D::Reinitialize(int width, int height) {
    if (!TextureSizeAllowed(width, height)) {
        LogError("Texture2D '{}': a size of {} x {} is outside the limits; nothing changed", Name(), width,
                 height);
        return false;
    }
    pixels_.width = width;
    pixels_.height = height;
    // assign overwrites the old bytes as well as resizing, so nothing of the previous image
    // remains even when the size is the same.
    pixels_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    pixels_.file.clear();
    return true;
}

bool Texture2D::LoadImage(std::string_view pngBytes) {
    DecodedImage image;
    std::string error;
    // Decodes into a local image, so the current pixels survive a failed decode.
    if (!DecodePng(pngBytes, image, error)) {
        LogError("Texture2D '{}': cannot load the image: {}", Name(), error);
        return false;
    }
    pixels_.width = image.width;
    pixels_.height = image.height;
    pixels_.rgba = std::move(image.rgba);
    pixels_.file.clear();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const RenderTexture* target = RenderTexture::active();
    if (!target || !target->IsCreated()) {
        LogWarning("Texture2D '{}': ReadPixels without an active render target reads nothing", Name());
        return;
    }
    // Far past any texture side, so that the sums below stay in range (NaN reads as the low end).
    auto toPixels = [](float v, bool round) {
        constexpr float kFar = 1e8f;
        if (!(v > -kFar)) return -static_cast<int>(kFar);
        if (v > kFar) return static_cast<int>(kFar);
        return static_cast<int>(round ? std::round(v) : std::floor(v));
    };
    // The corner is rounded down and the size to the nearest whole: a source at x 10.7 with width
    // 3.6 starts at column 10 and spans 4 columns.
    const int sx = toPixels(source.x, false);
    const int sy = toPixels(source.y, false);
    const int w = toPixels(source.width, true);
    const int h = toPixels(source.height, true);
    // Clip the copied rectangle to both the target and this texture, then copy row by row.
    const int left = std::max({0, -sx, -destX});
    // The bounds are offsets within the source rectangle. With sx = -2, w = 10, destX = 0, a
    // target 100 wide and a texture 6 wide, left is 2 and right is min(10, 102, 6) = 6, so target
    // columns 0 to 3 go to texture columns 2 to 5.
    const int right = std::min({w, target->width() - sx, pixels_.width - destX});
    const int bottom = std::max({0, -sy, -destY});
    const int top = std::min({h, target->height() - sy, pixels_.height - destY});
    // Also ends the call for a source of zero or negative size and for an empty texture.
    if (left >= right || bottom >= top) return;
    const std::span<const std::uint8_t> from = target->ColorBuffer();
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4u;
    for (int row = bottom; row < top; ++row) {
        // The clipping has made sy + row and sx + left non-negative, which the conversion to an
        // unsigned index needs.
        const std::size_t fromAt = (static_cast<std::size_t>(sy + row) * target->width() + (sx + left)) * 4u;
        const std::size_t toAt =
            (static_cast<std::size_t>(destY + row) * pixels_.width + (destX + left)) * 4u;
        std::memcpy(&pixels_.rgba[toAt], &from[fromAt], bytes);
    }
}

}  // namespace engine
