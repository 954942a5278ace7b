/*
 * Declares a component that offers an overlay's start and end as two calls without arguments, for
 * PyrantEffectTrigger and for callers that use reflection.
 */
#pragma once
// `PyrantScreenEffectController`: the Pyrant head's full-screen overlay, played by its animator's
// "Activated" flag.

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::SelfieMode {

class PyrantScreenEffectController : public engine::Component {
  public:
    void StartEffect();
    void EndEffect();

    static void Reflect(engine::TypeBuilder<PyrantScreenEffectController>& t) {
        t.Method("StartEffect", &PyrantScreenEffectController::StartEffect)
            .Method("EndEffect", &PyrantScreenEffectController::EndEffect);
    }

  protected:
    void Awake() override;

  private:
    void SetActivated(bool value);

    // Empty until Awake fills it; a start or end before that is dropped, not remembered.
    engine::Ref<engine::Animator> m_animator;
};

}  // namespace Zorbel::SelfieMode
