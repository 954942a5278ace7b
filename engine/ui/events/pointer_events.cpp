/*
 * Finds which objects can take a pointer event and hands events to their components. One switch on
 * the event kind serves both jobs: without data it only tests whether a component implements the
 * matching interface, with data it also calls it. The lookup climbs the parents and ignores canvas
 * groups, while delivery checks them, so an object that was found may still receive nothing.
 */
#include "engine/ui/events/pointer_events.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {

// Whether the component handles `kind`; with data, it also receives the event.
template <class Handler>
bool Offer(Component& c, PointerEventData* data, void (Handler::*call)(PointerEventData&)) {
    // The handler interfaces are unrelated to Component, so only a dynamic_cast can cross from one
    // to the other.
    auto* handler = dynamic_cast<Handler*>(&c);
    if (!handler) return false;
    if (data) (handler->*call)(*data);
    return true;
}

bool Deliver(Component& c, PointerEventKind kind, PointerEventData* data) {
    switch (kind) {
        case PointerEventKind::Enter:
            return Offer(c, data, &IPointerEnterHandler::OnPointerEnter);
        case PointerEventKind::Exit:
            return Offer(c, data, &IPointerExitHandler::OnPointerExit);
        case PointerEventKind::Down:
            return Offer(c, data, &IPointerDownHandler::OnPointerDown);
        case PointerEventKind::Up:
            return Offer(c, data, &IPointerUpHandler::OnPointerUp);
        case PointerEventKind::Click:
            return Offer(c, data, &IPointerClickHandler::OnPointerClick);
    }
    return false;
}

}  // namespace

bool HasPointerHandler(const SceneObject& object, PointerEventKind kind) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c && c->IsActiveAndEnabled() && Deliver(*c, kind, nullptr)) return true;
    }
    return false;
}

SceneObject* FindPointerHandler(SceneObject& start, PointerEventKind kind) {
    // Starts at the object itself, so a handler there wins over one on a parent.
    for (Transform* t = &start.GetTransform(); t; t = t->Parent())
        if (HasPointerHandler(t->GetSceneObject(), kind)) return &t->GetSceneObject();
    return nullptr;
}

bool ExecutePointerEvent(SceneObject& target, PointerEventKind kind, PointerEventData& data) {
    if (!target.IsAlive() || !GroupsAllowInteraction(target)) return false;
    // Handlers may add or remove components: walk a snapshot.
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < target.ComponentCount(); ++i) handlers.emplace_back(target.ComponentAt(i));
    bool any = false;
    for (const auto& ref : handlers) {
        Component* c = ref.Get();
        // Checked again for each entry, since an earlier handler may have removed or disabled a
        // later one. Components added meanwhile are not in the snapshot and miss this event.
        if (c && c->IsActiveAndEnabled() && &c->GetSceneObject() == &target && Deliver(*c, kind, &data))
            any = true;
    }
    return any;
}

}  // namespace engine
