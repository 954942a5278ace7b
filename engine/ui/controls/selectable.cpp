/*
 * Joins the control's own flag with its canvas groups, which are asked only when the flag is set.
 */
#include "engine/ui/controls/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(GetSceneObject());
}

}  // namespace engine
