#pragma once
// `QuadfistScreenEffectController`: the Quadfist head's full-screen wipe. An accepted start waits
// `appendDelay` seconds, shows the image at once and grows the mask that reveals it from nothing to
// 4000 x 4000 over 0.6 s (in-quint); a second later the image fades out over one second. With the
// defaults the wipe begins 1 s after the start, fills the screen by 1.6 s and is gone at 3.6 s.
// A start within `effectCooldown` seconds of the last accepted one is ignored; the first one is
// accepted at once. A missing mask or image skips its steps.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Zorbel::SelfieMode {

class QuadfistScreenEffectController : public engine::Component {
  public:
    static constexpr float kFullSize = 4000.0f;
    static constexpr float kGrowSeconds = 0.6f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;

    engine::Ref<engine::RectTransform> maskRT;
    engine::Ref<engine::Image> effectImage;
    float effectCooldown = 3.0f;
    float appendDelay = 1.0f;

    void StartEffect();

    static void Reflect(engine::TypeBuilder<QuadfistScreenEffectController>& t) {
        t.Field("maskRT", &QuadfistScreenEffectController::maskRT)
            .Field("effectImage", &QuadfistScreenEffectController::effectImage)
            .Field("effectCooldown", &QuadfistScreenEffectController::effectCooldown)
            .Field("appendDelay", &QuadfistScreenEffectController::appendDelay)
            .Method("StartEffect", &QuadfistScreenEffectController::StartEffect);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void EffectSequence();
    void Reveal();
    void GrowMask();
    void FadeOut();

    float m_timer = 3.0f;
};

}  // namespace Zorbel::SelfieMode
