#pragma once
// `Toggle`: an on/off control. A click flips it while it takes input; `onValueChanged` is raised
// with the new value only when the value changes.

#include "engine/scene/scene_event.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/pointer_events.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    SceneEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Toggle>& t) {
        t.Field("isOn", &Toggle::isOn_)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Method("SetIsOn", &Toggle::SetIsOn);
    }

  private:
    bool isOn_ = true;
};

}  // namespace engine
