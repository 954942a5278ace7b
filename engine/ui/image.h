#pragma once
// `Image`: a graphic that shows a sprite, optionally filled only up to `fillAmount` (bars, meters).

#include "engine/core/lifetime.h"
#include "engine/render/textures/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
  public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void OnAfterDeserialize();

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillAmount", &Image::fillAmount_)
            .Method("SetFillAmount", &Image::SetFillAmount);
    }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
