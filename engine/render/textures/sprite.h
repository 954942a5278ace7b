#pragma once
// `Sprite`: a rectangle of a texture, as UI images and sprite renderers show it.
//
//     assets/Icons/Heart.asset.json
//     {"type": "engine.Sprite", "fields": {"texture": {"asset": "Textures/Heart"},
//                                          "rect": {"x": 0, "y": 0, "width": 64, "height": 64}}}

#include <memory>

#include "engine/content/data_asset.h"
#include "engine/core/lifetime.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/texture.h"

namespace engine {

class Sprite : public DataAsset {
  public:
    Ref<Texture2D> texture;
    // In pixels of the texture, from its bottom left; an empty rectangle stands for the whole texture.
    Rect rect;

    static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect);

    // The rectangle the sprite shows: `rect`, or the whole texture when `rect` is empty.
    Rect textureRect() const;

    static void Reflect(TypeBuilder<Sprite>& t) {
        t.Field("texture", &Sprite::texture).Field("rect", &Sprite::rect);
    }
};

}  // namespace engine
