/*
 * Pairs a texture with a rectangle and resolves an empty rectangle on each call, so the result
 * follows the texture's current size.
 */
#include "engine/render/textures/sprite.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect) {
    auto sprite = std::make_unique<Sprite>();
    sprite->texture.Reset(texture);
    sprite->rect = rect;
    return sprite;
}

Rect Sprite::textureRect() const {
    // A zero or negative side on either axis counts as empty.
    if (rect.width > 0.0f && rect.height > 0.0f) return rect;
    const Texture2D* t = texture.Get();
    if (!t) return Rect{};
    return Rect{0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())};
}

}  // namespace engine
