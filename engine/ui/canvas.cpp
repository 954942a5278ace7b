/*
 * Finds the root among nested canvases and fits screen-space roots to the screen. An enabled
 * canvas is registered with its world's event system, which syncs the canvases it holds before a
 * raycast; ForceUpdateCanvases does the same on demand for the current world.
 */
#include "engine/ui/canvas.h"

#include "engine/device/screen.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/events/event_system.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent so that this canvas cannot be its own match.
    return !parent || parent->GetSceneObject().GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    // Each canvas met on the way up replaces the last, so the topmost remains.
    Canvas* top = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetSceneObject().GetComponent<Canvas>()) top = canvas;
    return top;
}

Rect Canvas::pixelRect() {
    // The root's mode decides, so a nested canvas reports the same rectangle as its root.
    Canvas* root = rootCanvas();
    if (root->IsScreenSpace())
        return Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    auto* rect = root->GetComponent<RectTransform>();
    if (!rect) return Rect{};
    const Rect own = rect->rect();
    return Rect{0.0f, 0.0f, own.width, own.height};
}

void Canvas::SyncToScreen() {
    if (!IsScreenSpace() || !isRootCanvas()) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Transform& t = GetTransform();
    if (t.LocalScale() != Vector3(1.0f, 1.0f, 1.0f)) t.SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    if (t.LocalRotation() != Identity()) t.SetLocalRotation(Identity());
    // The centre is half the size: 1920 by 1080 gives (960, 540).
    rect->CoverAsRoot(size, size * 0.5f);
}

void Canvas::ForceUpdateCanvases() {
    World* world = World::Current();
    if (!world) return;
    for (Canvas* canvas : world->FindObjectsOfType<Canvas>()) canvas->SyncToScreen();
}

void Canvas::OnEnable() {
    EventSystem::Get(GetWorld()).AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Uses GetService so that disabling a canvas does not create an event system just to leave it.
    if (EventSystem* events = GetWorld().GetService<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace engine
