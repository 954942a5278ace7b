/*
 * Implements a render target in main memory, with byte colours and optional float depth, and the
 * colour conversions used to draw into it. Create allocates the buffers and Release frees them; in
 * between the size is locked, because pixel indexing relies on it matching the buffers. The active
 * target is kept by the current world's RenderService, so without a current world it reads null
 * and setting it does nothing.
 */
#include "engine/render/textures/render_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "engine/render/textures/png_decoder.h"

namespace engine {

namespace texture_detail {

// Values outside 0 to 1 saturate and the rest round to nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

Color FromBytes(const std::uint8_t* rgba) {
    return Color{rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

}  // namespace texture_detail

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(width), height_(height), depth_(depth) {}

void RenderTexture::SetSize(int width, int height) {
    if (created_) {
        LogError("RenderTexture '{}': the size cannot change while it is created; release it first", Name());
        return;
    }
    width_ = width;
    height_ = height;
}

bool RenderTexture::Create() {
    // A repeated call succeeds without touching the pixels already there.
    if (created_) return true;
    if (width_ <= 0 || height_ <= 0 || !TextureSizeAllowed(width_, height_)) {
        LogError("RenderTexture '{}': a size of {} x {} is outside the limits; not created", Name(), width_,
                 height_);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    color_.assign(count * 4u, 0);
    // With a depth of 0 the buffer stays empty, which the software renderer detects by its size.
    if (depth_ > 0) depthBuffer_.assign(count, 1.0f);
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(color_);
    std::vector<float>().swap(depthBuffer_);
}

RenderTexture* RenderTexture::active() {
    RenderService* service = RenderService::Current();
    return service ? service->ActiveTarget() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* target) {
    if (RenderService* service = RenderService::Current()) service->SetActiveTarget(target);
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color, float depthValue) {
    if (!created_) return;
    if (clearColor) {
        const std::uint8_t pixel[4] = {texture_detail::ToByte(color.r), texture_detail::ToByte(color.g),
                                       texture_detail::ToByte(color.b), texture_detail::ToByte(color.a)};
        for (std::size_t i = 0; i < color_.size(); i += 4) std::copy(pixel, pixel + 4, color_.begin() + i);
    }
    // Without a depth buffer the range is empty and this does nothing.
    if (clearDepth) std::fill(depthBuffer_.begin(), depthBuffer_.end(), depthValue);
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (!created_) return Color::Clear();
    // Coordinates outside read the nearest edge pixel, so x = -5 reads column 0. Create guarantees
    // sides of at least 1, which the clamp needs.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return texture_detail::FromBytes(&color_[(static_cast<std::size_t>(y) * width_ + x) * 4u]);
}

}  // namespace engine
