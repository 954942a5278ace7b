#pragma once
// Pointer events of the UI: the data a handler receives and the handler interfaces that components
// implement. An event goes to an object: every active, enabled component on it that implements the
// handler of that kind receives it, in component order, unless a canvas group at or above the
// object is not interactable.

#include "engine/core/lifetime.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

enum class PointerEventKind { Enter = 0, Exit = 1, Down = 2, Up = 3, Click = 4 };

struct PointerEventData {
    int pointerId = 0;                  // a finger id, or kMousePointerId
    Vector2 position{0.0f, 0.0f};       // screen pixels now
    Vector2 pressPosition{0.0f, 0.0f};  // where the press began
    Ref<SceneObject> pointerEnter;      // the object under the pointer (its topmost raycast target)
    Ref<SceneObject> pointerPress;      // the object that took the press
    Ref<SceneObject> rawPointerPress;   // the raycast target under the press
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Whether the object has an active, enabled handler of the kind.
bool HasPointerHandler(const SceneObject& object, PointerEventKind kind);
// The object at or above `start` that has a handler of the kind, or null.
SceneObject* FindPointerHandler(SceneObject& start, PointerEventKind kind);
// Hands the event to the object's handlers of that kind (also used to pass an event on, as
// forwarders do); false when none received it.
bool ExecutePointerEvent(SceneObject& target, PointerEventKind kind, PointerEventData& data);

}  // namespace engine
