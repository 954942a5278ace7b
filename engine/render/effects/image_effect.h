#pragma once
// `ImageEffect`: the base of the full-screen effects that a camera runs on what it rendered. After
// a camera has drawn into its target, each enabled effect on the camera's object processes the
// colour and depth buffers in component order; a disabled one leaves them alone.
//
// `Process` works on RGBA8 pixels (rows from the bottom) and the linear depth buffer (0 at the near
// plane, 1 at the far plane). Time-driven effects take the time they are given and their `seed`, so
// one time and seed give the same output every run.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

// The buffers an effect works on; `depth` holds one value per pixel.
struct ImageBuffers {
    int width = 0;
    int height = 0;
    std::span<std::uint8_t> rgba;
    std::span<float> depth;
};

class ImageEffect : public Component {
  public:
    std::uint32_t seed = 1;

    // Runs the effect when enabled; a disabled effect is the identity.
    void Process(ImageBuffers& image, float time) {
        if (Enabled() && image.width > 0 && image.height > 0) Apply(image, time);
    }

    static void Reflect(TypeBuilder<ImageEffect>& t) { t.Field("seed", &ImageEffect::seed); }

  protected:
    virtual void Apply(ImageBuffers& image, float time) = 0;

    // Room for a copy of the image, kept between frames so that a warm effect allocates nothing.
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine
