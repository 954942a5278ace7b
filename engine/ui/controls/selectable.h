#pragma once
// `Selectable`: the base of UI controls (buttons, toggles, sliders). A control takes input only
// while it is active and enabled, its own `interactable` is set, and every canvas group above it
// is interactable.

#include "engine/core/lifetime.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Component {
  public:
    bool interactable = true;
    // The graphic that shows the control's state; may be empty.
    Ref<Graphic> targetGraphic;

    // Own flag and canvas groups (not the active state).
    bool IsInteractable() const;
    bool IsActive() const { return IsActiveAndEnabled(); }
    // Active, enabled and interactable: a click would act.
    bool TakesInput() const { return IsActive() && IsInteractable(); }

    static void Reflect(TypeBuilder<Selectable>& t) {
        t.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
    }
};

}  // namespace engine
