#pragma once
// `RawImage`: a graphic that shows a whole texture (a camera preview, a render target), or the part
// of it that `uvRect` selects (normalised texture coordinates).

#include "engine/core/lifetime.h"
#include "engine/math/rect.h"
#include "engine/render/textures/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    Ref<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<RawImage>& t) {
        t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    }
};

}  // namespace engine
