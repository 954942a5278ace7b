/*
 * Finds a graphic's canvas and decides whether the graphic stops the pointer, testing its own
 * flags before the canvas, the groups and the rectangle.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    const Canvas* owner = canvas();
    // The closest canvas must be enabled, but screen space is judged on its root canvas.
    if (!owner || !owner->IsActiveAndEnabled() || !owner->rootCanvas()->IsScreenSpace()) return false;
    if (!GroupsAllowRaycasts(GetSceneObject())) return false;
    RectTransform* rect = rectTransform();
    return rect && RectangleContainsScreenPoint(*rect, screenPoint);
}

}  // namespace engine
