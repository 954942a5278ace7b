#pragma once
// `CanvasGroupFader`: fades its object's canvas group in real time, bounded by the range `alpha`.
//
// A fade runs in `fadeSequence` (on the scene's RoutineManager) and replaces the one running. It
// first switches the group's interactable and raycast flags (when `setsInteractability`), writes the
// group's opacity a0 into `alpha` (clamping it to the range) and lasts D = `fadeDuration` times the
// part of the range still to go: (1 - percentage) fading in, percentage fading out, the percentage
// being value / max. Each frame it adds the unscaled frame time to t and writes a0 + (1 - a0) t / D
// (in) or a0 - t / D (out) through `alpha` to the group. So a fade out from a partial opacity
// reaches the minimum before D and holds it until D. A `fadeDuration` of 0 or less jumps to the
// end in the first step.

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "kit/ranges/min_max.h"
#include "kit/routines/routine_manager.h"

class CanvasGroupFader : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CanvasGroupFader>& t) {
        t.Field("alpha", &CanvasGroupFader::alpha)
            .Field("fadeDuration", &CanvasGroupFader::fadeDuration)
            .Field("fadeOutOnAwake", &CanvasGroupFader::fadeOutOnAwake)
            .Field("setsInteractability", &CanvasGroupFader::setsInteractability)
            .Method("FadeIn", &CanvasGroupFader::FadeIn)
            .Method("FadeOut", &CanvasGroupFader::FadeOut)
            .Method("SetToMax", &CanvasGroupFader::SetToMax)
            .Method("SetToMin", &CanvasGroupFader::SetToMin);
    }

    void FadeIn();
    void FadeOut();
    // The group's opacity at once to the range's maximum or minimum.
    void SetToMax();
    void SetToMin();

    // Looked up on the same object when created.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    RoutineManager::Item fadeSequence;
    MinMaxFloat alpha{0.0f, 1.0f, 0.0f};
    float fadeDuration = 0.5f;
    bool fadeOutOnAwake = false;
    bool setsInteractability = true;

  protected:
    void Awake() override;

  private:
    static engine::Routine FadeInSequence(engine::Ref<CanvasGroupFader> self);
    static engine::Routine FadeOutSequence(engine::Ref<CanvasGroupFader> self);
    engine::CanvasGroup* Group();
};
