/*
 * Turns pointer input into enter, exit, down, up and click events on UI objects. Input arrives
 * through the listener added in the constructor and is routed by action; a down, a move or the
 * release of a held pointer raycasts the registered canvases, then updates that pointer's record
 * and runs handlers. A press stores its target, which the release uses to send the up event and to
 * decide on a click. Canvases, hovered objects and press targets are stored as handles that turn
 * empty when the object is gone.
 */
#include "engine/ui/events/event_system.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The object and its ancestors, nearest first.
std::vector<SceneObject*> Chain(SceneObject* object) {
    std::vector<SceneObject*> chain;
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        chain.push_back(&t->GetSceneObject());
    return chain;
}

// The topmost raycast target in the subtree, later (drawn above) ones winning.
void RaycastTree(SceneObject& object, const Vector2& point, Graphic*& top) {
    // An inactive object takes its whole subtree out of the search.
    if (!object.ActiveInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->Raycast(point)) top = graphic;
    for (Transform* child : object.GetTransform().Children())
        RaycastTree(child->GetSceneObject(), point, top);
}

}  // namespace

EventSystem::EventSystem(World& world) {
    InputSystem::Get(world).onPointer.AddListener(this, &EventSystem::OnPointer);
}

EventSystem& EventSystem::Get(World& world) {
    return world.GetOrAddService<EventSystem>();
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas that is already listed changes nothing.
    if (std::none_of(canvases_.begin(), canvases_.end(),
                     [&](const Ref<Canvas>& c) { return c.Get() == &canvas; }))
        canvases_.emplace_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas is gone are swept out along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void EventSystem::SyncCanvases() {
    // Empty handles go first because the loop dereferences each one.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& canvas : canvases_) canvas->SyncToScreen();
}

Graphic* EventSystem::Raycast(const Vector2& screenPoint) {
    // Root canvases take the current screen size before the hit test, so a resize is seen at once.
    SyncCanvases();
    drawOrder_.clear();
    // Nested canvases are left out because RaycastTree reaches them through their root.
    for (const auto& canvas : canvases_)
        if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas() && canvas->IsScreenSpace())
            drawOrder_.push_back(canvas.Get());
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal sorting orders fall back to instance ids, so the order does not depend on which
        // canvas was registered first.
        return a->GetSceneObject().GetInstanceID() < b->GetSceneObject().GetInstanceID();
    });
    Graphic* top = nullptr;
    // The hit carries over between canvases: one with order 5 replaces a hit from order 0, but
    // where it has no hit the lower one stands.
    for (Canvas* canvas : drawOrder_) RaycastTree(canvas->GetSceneObject(), screenPoint, top);
    return top;
}

void EventSystem::UpdateHover(Pointer& pointer, SceneObject* hit) {
    SceneObject* old = pointer.hovered.Get();
    if (old == hit) return;
    const std::vector<SceneObject*> oldChain = Chain(old);
    const std::vector<SceneObject*> newChain = Chain(hit);
    SceneObject* common = nullptr;
    // The nearest shared ancestor and everything above it stay hovered and get no event. Moving
    // from A to B inside panel P sends Exit to A and Enter to B, nothing to P. With no shared
    // ancestor, both chains are sent in full.
    for (SceneObject* o : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
            common = o;
            break;
        }
    }
    // Handlers may destroy objects of the chains: hold them by handle.
    std::vector<Ref<SceneObject>> leaving, entering;
    for (SceneObject* o : oldChain) {
        if (o == common) break;
        leaving.emplace_back(o);
    }
    for (SceneObject* o : newChain) {
        if (o == common) break;
        entering.emplace_back(o);
    }
    // Stored before the events go out, so a handler that causes another update to the same object
    // finds nothing to change.
    pointer.hovered.Reset(hit);
    for (const auto& o : leaving)
        if (o) ExecutePointerEvent(*o, PointerEventKind::Exit, pointer.data);
    // Changed between the two loops: Exit handlers still see the previous pointerEnter, Enter
    // handlers the new one.
    pointer.data.pointerEnter.Reset(hit);
    for (const auto& o : entering)
        if (o) ExecutePointerEvent(*o, PointerEventKind::Enter, pointer.data);
}

PointerOutcome EventSystem::PointerDown(int pointerId, const Vector2& position) {
    // A second press without a release first ends the earlier one at its last position, so the old
    // target still gets its Up.
    if (IsPointerDown(pointerId)) PointerUp(pointerId, pointers_[pointerId].data.position);
    Graphic* graphic = Raycast(position);
    SceneObject* hit = graphic ? &graphic->GetSceneObject() : nullptr;

    // Looked up only now, because the release above may have erased the record.
    Pointer& pointer = pointers_[pointerId];
    pointer.data.pointerId = pointerId;
    pointer.data.position = position;
    pointer.data.pressPosition = position;
    UpdateHover(pointer, hit);

    PointerOutcome outcome;
    outcome.hit.Reset(hit);
    pointer.down = true;
    pointer.data.rawPointerPress.Reset(hit);
    pointer.data.eligibleForClick = hit != nullptr;
    // A Down handler is preferred. Failing that, a Click handler becomes the press target: it gets
    // no Down event but can be clicked on release, as with Button, which handles only clicks.
    SceneObject* pressTarget = hit ? FindPointerHandler(*hit, PointerEventKind::Down) : nullptr;
    const bool handlesDown = pressTarget != nullptr;
    if (!pressTarget && hit) pressTarget = FindPointerHandler(*hit, PointerEventKind::Click);
    pointer.data.pointerPress.Reset(pressTarget);
    outcome.target.Reset(pressTarget);
    if (handlesDown)
        outcome.delivered = ExecutePointerEvent(*pressTarget, PointerEventKind::Down, pointer.data);
    return outcome;
}

PointerOutcome EventSystem::PointerMove(int pointerId, const Vector2& position) {
    Graphic* graphic = Raycast(position);
    SceneObject* hit = graphic ? &graphic->GetSceneObject() : nullptr;
    Pointer& pointer = pointers_[pointerId];
    pointer.data.pointerId = pointerId;
    pointer.data.position = position;
    UpdateHover(pointer, hit);
    PointerOutcome outcome;
    outcome.hit.Reset(hit);
    return outcome;
}

PointerOutcome EventSystem::PointerUp(int pointerId, const Vector2& position) {
    PointerOutcome outcome;
    // A release without a press sends no events and reports an empty outcome.
    if (!IsPointerDown(pointerId)) return outcome;
    Graphic* graphic = Raycast(position);
    SceneObject* hit = graphic ? &graphic->GetSceneObject() : nullptr;
    outcome.hit.Reset(hit);

    Pointer& pointer = pointers_[pointerId];
    pointer.data.position = position;
    // A copy of the handle, read again after the Up event, whose handler may destroy the target.
    const Ref<SceneObject> pressed = pointer.data.pointerPress;
    if (SceneObject* target = pressed.Get()) {
        outcome.target.Reset(target);
        outcome.delivered = ExecutePointerEvent(*target, PointerEventKind::Up, pointer.data);
    }
    // A click needs the release to lead to the object that took the press: pressing one button and
    // releasing over another clicks neither.
    SceneObject* clickable = hit ? FindPointerHandler(*hit, PointerEventKind::Click) : nullptr;
    if (SceneObject* target = pressed.Get(); target && target == clickable && pointer.data.eligibleForClick) {
        outcome.clicked.Reset(target);
        outcome.clickDelivered = ExecutePointerEvent(*target, PointerEventKind::Click, pointer.data);
    }

    // Cleared only after Up and Click, so their handlers can still read the press from the data.
    pointer.down = false;
    pointer.data.pointerPress.Reset();
    pointer.data.rawPointerPress.Reset();
    pointer.data.eligibleForClick = false;
    // The mouse keeps its record and hover between presses. Any other pointer leaves what it
    // hovered and is forgotten; the erase comes last because the Exit events use the record.
    if (pointerId == kMousePointerId) {
        UpdateHover(pointer, hit);
    } else {
        UpdateHover(pointer, nullptr);
        pointers_.erase(pointerId);
    }
    return outcome;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

SceneObject* EventSystem::PressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Also null when the press found no handler or its target has since been destroyed.
    return it != pointers_.end() && it->second.down ? it->second.data.pointerPress.Get() : nullptr;
}

void EventSystem::OnPointer(const PointerInput& input) {
    switch (input.action) {
        case PointerAction::Down:
            PointerDown(input.pointerId, input.position);
            break;
        case PointerAction::Move:
            PointerMove(input.pointerId, input.position);
            break;
        case PointerAction::Up:
            PointerUp(input.pointerId, input.position);
            break;
    }
}

}  // namespace engine
