#pragma once
// `RenderTexture`: an off-screen target that cameras render into: RGBA8 colour and, with a depth
// buffer, one float per pixel (0 at the near plane, 1 at the far plane), both rows from the bottom.
// The buffers exist from `Create` (a camera rendering into it creates it) to `Release`.
//
// The active target (`active`, `SetActive`) belongs to the current world; `Texture2D::ReadPixels`
// reads from it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/textures/texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    RenderTexture() = default;
    // `depth` is the depth buffer's bits: 0 for none, else 16, 24 or 32.
    RenderTexture(int width, int height, int depth);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depth() const { return depth_; }
    // The size may change only while released; a change while created is refused (logged).
    void SetSize(int width, int height);

    // Allocates the buffers (transparent black colour, depth 1). True when created, also when it
    // already was; false (logged) when the size is outside the texture limits.
    bool Create();
    // Frees the buffers; a later render or Create makes them again.
    void Release();
    bool IsCreated() const { return created_; }

    // The current world's active target, or null.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    // Fills the colour buffer and/or sets every depth value; nothing when not created.
    void Clear(bool clearDepth, bool clearColor, const Color& color, float depthValue = 1.0f);
    // Empty when not created (depth also without a depth buffer).
    std::span<const std::uint8_t> ColorBuffer() const { return color_; }
    std::span<std::uint8_t> ColorBuffer() { return color_; }
    std::span<const float> DepthBuffer() const { return depthBuffer_; }
    std::span<float> DepthBuffer() { return depthBuffer_; }
    // Clamped to the edge like Texture2D::GetPixel; clear when not created.
    Color GetPixel(int x, int y) const;

    static void Reflect(TypeBuilder<RenderTexture>& t) {
        t.Field("width", &RenderTexture::width_)
            .Field("height", &RenderTexture::height_)
            .Field("depth", &RenderTexture::depth_);
    }

  private:
    int width_ = 256;
    int height_ = 256;
    int depth_ = 24;
    bool created_ = false;
    std::vector<std::uint8_t> color_;
    std::vector<float> depthBuffer_;
};

namespace texture_detail {
// Clamped to [0, 1] and rounded to a byte.
std::uint8_t ToByte(float channel);
Color FromBytes(const std::uint8_t* rgba);
}  // namespace texture_detail

}  // namespace engine
