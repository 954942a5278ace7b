#pragma once
// `Button`: a control that raises `onClick` when clicked while it takes input.

#include "engine/scene/scene_event.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/pointer_events.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    SceneEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }
};

}  // namespace engine
