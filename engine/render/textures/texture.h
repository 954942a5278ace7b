#pragma once
// Textures: `Texture`, the base of everything a material, a raw image or a camera can name, and
// `Texture2D`, an image in memory (RGBA8, rows from the bottom, so pixel (0, 0) is the bottom
// left) that code reads and writes pixel by pixel.
//
// A texture in content is a data asset naming its PNG file below the content folder:
//     assets/Icons/Heart.asset.json    {"type": "engine.Texture2D", "fields": {"png": "textures/heart.png"}}
// A file that is not a PNG image, or passes the limits of png_decoder.h, fails the asset's load
// (logged with both file names); nothing is loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"

namespace engine {

struct NativeAdImage;

class Texture : public DataAsset {
  public:
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// The pixels of a Texture2D and the content file they came from (empty for pixels made in code).
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the bottom
    std::string file;
};

// Stored as the PNG file's path (or null); reading it decodes the file from the current world's
// content.
template <>
struct JsonCodec<TexturePixels> {
    static bool Read(const Json& in, TexturePixels& value, JsonReadContext& context);
    static bool Write(const TexturePixels& value, OrderedJson& out, JsonWriteContext& context);
};

class Texture2D : public Texture {
  public:
    Texture2D() = default;
    // Transparent black pixels. A size outside the limits is refused with an error: the texture
    // stays 0 x 0.
    Texture2D(int width, int height);

    // The image with its rows turned over (the ad's rows run from the top); an image whose pixel
    // data does not match its size gives an empty texture, logged.
    static std::unique_ptr<Texture2D> FromNativeAdImage(const NativeAdImage& image);

    int width() const override { return pixels_.width; }
    int height() const override { return pixels_.height; }
    // The content file the pixels were loaded from; empty for pixels made in code.
    const std::string& SourceFile() const { return pixels_.file; }

    // Coordinates outside the texture are clamped to its edge; an empty texture reads clear.
    Color GetPixel(int x, int y) const;
    // Channels are clamped to [0, 1] and rounded to bytes; a pixel outside the texture is ignored.
    void SetPixel(int x, int y, const Color& color);
    // Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // False (logged, nothing changed) unless there is one colour per pixel.
    bool SetPixels(const std::vector<Color>& colors);
    // The RGBA8 bytes, rows from the bottom.
    std::span<const std::uint8_t> GetRawTextureData() const { return pixels_.rgba; }
    std::span<std::uint8_t> RawTextureData() { return pixels_.rgba; }

    // A new size with transparent black pixels; false (logged, nothing changed) outside the limits.
    bool Reinitialize(int width, int height);
    // Replaces size and pixels with a decoded PNG file; false (logged, nothing changed) when the
    // bytes are not a PNG image or pass the limits.
    bool LoadImage(std::string_view pngBytes);
    // Copies the `source` rectangle (pixels, from the bottom left) of the active render target to
    // (destX, destY) of this texture; the parts outside either are skipped. Without an active
    // target nothing is read (logged).
    void ReadPixels(const Rect& source, int destX, int destY);
    // Nothing to upload: the pixels live in memory only.
    void Apply() {}

    static void Reflect(TypeBuilder<Texture2D>& t) { t.Field("png", &Texture2D::pixels_); }

  private:
    TexturePixels pixels_;
};

}  // namespace engine
