#pragma once
// `ScrollNormalSimpleNimbo`: the Quadfist head's scrolling overlay. While the selfie screen is
// selecting and the head is shown, a blend shape 1 weight above `threshold` starts the effect when
// no transformation show bars effects, none is playing and more than `duration` seconds have
// passed since the last start: the overlay appears, its material's main and "_BumpMap" offsets
// scroll once a frame, and the Quadfist wipe starts. After `duration` seconds the scroll stops,
// the offsets go back to zero and the overlay hides; a new start then needs the expression again.
//
// The scroll is a chain of one-frame routines, each starting the next at the end of its frame. The
// step after the head goes inactive stops the effect. Being disabled (also with the head, when
// placed on it) stops the effect too and re-arms it, since the chain dies with its object.
// Each start numbers its chain: the step that a stopped effect left waiting ends on its own
// instead of joining the next effect's chain, which would scroll that one twice a frame.
// Without a head mesh the effect is idle; a missing overlay or wipe skips its steps.

#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "selfie/effects/quadfist_screen_effect_controller.h"
#include "selfie/show/transform_effect.h"

namespace TorqFramework {

class ScrollNormalSimpleNimbo : public engine::Component {
  public:
    static constexpr int kBlendShape = 1;
    static constexpr const char* kBumpMap = "_BumpMap";

    engine::Ref<Zorbel::SelfieMode::QuadfistScreenEffectController> screenEffect;
    engine::Ref<engine::Material> _target;  // kept for scene data; nothing reads it
    float _SpeedX = 0.0f;                   // offset units per second
    float _SpeedY = 0.0f;
    engine::Ref<engine::Renderer> effectRenderer;
    bool playEffect = false;  // kept for scene data; nothing reads it
    float timer = 0.0f;
    float duration = 5.0f;
    float threshold = 120.0f;
    engine::Ref<engine::SkinnedMeshRenderer> rend;
    bool isPlaying = false;
    bool frameFinished = true;
    engine::Ref<Zorbel::SelfieMode::TransformEffect> transformEffect;

    void StopEffect();

    static void Reflect(engine::TypeBuilder<ScrollNormalSimpleNimbo>& t) {
        t.Field("screenEffect", &ScrollNormalSimpleNimbo::screenEffect)
            .Field("_target", &ScrollNormalSimpleNimbo::_target)
            .Field("_SpeedX", &ScrollNormalSimpleNimbo::_SpeedX)
            .Field("_SpeedY", &ScrollNormalSimpleNimbo::_SpeedY)
            .Field("effectRenderer", &ScrollNormalSimpleNimbo::effectRenderer)
            .Field("playEffect", &ScrollNormalSimpleNimbo::playEffect)
            .Field("timer", &ScrollNormalSimpleNimbo::timer)
            .Field("duration", &ScrollNormalSimpleNimbo::duration)
            .Field("threshold", &ScrollNormalSimpleNimbo::threshold)
            .Field("rend", &ScrollNormalSimpleNimbo::rend)
            .Field("isPlaying", &ScrollNormalSimpleNimbo::isPlaying)
            .Field("frameFinished", &ScrollNormalSimpleNimbo::frameFinished)
            .Field("transformEffect", &ScrollNormalSimpleNimbo::transformEffect)
            .Method("StopEffect", &ScrollNormalSimpleNimbo::StopEffect);
    }

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Routine PlayEffect(unsigned effect);
    bool HeadShown() const;

    unsigned m_effect = 0;  // the number of the latest start
};

}  // namespace TorqFramework
