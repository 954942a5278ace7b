/*
 * Turns a pointer click into onClick, or drops it when input is refused.
 */
#include "engine/ui/controls/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (TakesInput()) onClick.Invoke();
}

}  // namespace engine
