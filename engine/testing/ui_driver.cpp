/*
 * Turns test actions into pointer events for the world's EventSystem. Actions on an element aim at
 * a centre point first, and no event is sent when that fails. Every action clears failure_ at its
 * start, so LastFailure speaks of the latest one. Presses are checked against the screen, while
 * moves and releases go through unchecked.
 */
#include "engine/testing/ui_driver.h"

#include <fmt/format.h>

#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

namespace {
std::string NameOf(const SceneObject* object) {
    return object ? "'" + object->Name() + "'" : "nothing";
}
}  // namespace

std::optional<Vector2> UiDriver::CentreOf(const Component& element) const {
    const SceneObject* aimed = &element.GetSceneObject();
    // A control's target graphic can sit on another object with another rectangle, so the aim
    // follows the graphic. Without one, the element's own object is used.
    if (const auto* control = dynamic_cast<const Selectable*>(&element))
        if (const Graphic* graphic = control->targetGraphic.Get()) aimed = &graphic->GetSceneObject();
    auto* rect = aimed->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect().center();
}

bool UiDriver::OnScreen(const Vector2& point) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (screen.Contains(point)) return true;
    failure_ =
        fmt::format("({}, {}) is off the {}x{} screen", point.x, point.y, Screen::width(), Screen::height());
    return false;
}

std::optional<Vector2> UiDriver::AimAt(const Component& element) {
    const SceneObject& object = element.GetSceneObject();
    // The checks run from active to rectangle to screen, and the first that fails leaves its
    // reason in failure_.
    if (!object.ActiveInHierarchy()) {
        failure_ = NameOf(&object) + " is not active";
        return std::nullopt;
    }
    const std::optional<Vector2> centre = CentreOf(element);
    if (!centre) {
        failure_ = NameOf(&object) + " has no rectangle to aim at";
        return std::nullopt;
    }
    if (!OnScreen(*centre)) return std::nullopt;
    return centre;
}

bool UiDriver::Click(const Component& element, int pointerId) {
    failure_.clear();
    const std::optional<Vector2> at = AimAt(element);
    if (!at) return false;
    EventSystem& events = EventSystem::Get(world_);
    const PointerOutcome down = events.PointerDown(pointerId, *at);
    // Sent even when the press hit nothing, so the pointer is not left down for the next action.
    const PointerOutcome up = events.PointerUp(pointerId, *at);
    const SceneObject* wanted = &element.GetSceneObject();
    // Both parts count: the routing can pick another object for the click, or pick the wanted one
    // without delivering the click to it.
    if (up.clicked.Get() == wanted && up.clickDelivered) return true;
    // The order narrows the cause: nothing was hit, then the click went elsewhere, which leaves
    // the wanted object being picked but the click not delivered.
    if (!down.hit) {
        failure_ = fmt::format("nothing catches the pointer at ({}, {})", at->x, at->y);
    } else if (up.clicked.Get() != wanted) {
        failure_ = fmt::format("the click at ({}, {}) went to {} (the pointer hit {})", at->x, at->y,
                               NameOf(up.clicked.Get()), NameOf(down.hit.Get()));
    } else {
        failure_ = NameOf(wanted) + " is below a canvas group that is not interactable";
    }
    return false;
}

SceneObject* UiDriver::Tap(float x, float y, int pointerId) {
    failure_.clear();
    if (!OnScreen(Vector2(x, y))) return nullptr;
    EventSystem& events = EventSystem::Get(world_);
    events.PointerDown(pointerId, Vector2(x, y));
    const PointerOutcome up = events.PointerUp(pointerId, Vector2(x, y));
    // Null also covers a click that was picked but not delivered; LastFailure stays empty then, as
    // it is filled here just for a point off the screen.
    return up.clickDelivered ? up.clicked.Get() : nullptr;
}

PointerOutcome UiDriver::PointerDown(float x, float y, int pointerId) {
    failure_.clear();
    // An off-screen press gives a default outcome, with the reason in LastFailure.
    if (!OnScreen(Vector2(x, y))) return {};
    return EventSystem::Get(world_).PointerDown(pointerId, Vector2(x, y));
}

PointerOutcome UiDriver::PointerDown(const Component& element, int pointerId) {
    failure_.clear();
    const std::optional<Vector2> at = AimAt(element);
    if (!at) return {};
    return EventSystem::Get(world_).PointerDown(pointerId, *at);
}

PointerOutcome UiDriver::PointerMove(float x, float y, int pointerId) {
    failure_.clear();
    // No screen check, so a drag can go past the edge.
    return EventSystem::Get(world_).PointerMove(pointerId, Vector2(x, y));
}

PointerOutcome UiDriver::PointerUp(float x, float y, int pointerId) {
    failure_.clear();
    return EventSystem::Get(world_).PointerUp(pointerId, Vector2(x, y));
}

}  // namespace engine::testing
