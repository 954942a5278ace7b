/*
 * Holds an on/off state that clicks flip, storing it before the event so listeners read the new
 * value.
 */
#include "engine/ui/controls/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (TakesInput()) SetIsOn(!isOn_);
}

}  // namespace engine
