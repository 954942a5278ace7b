#pragma once
// `EventSystem`: routes pointers to the UI of one world. Each finger is a pointer of its own (so
// two buttons can be held at once), and the mouse is one more. The input layer's pointer events
// arrive here in the input phase; tests drive the same routing directly (engine/testing/ui_driver.h).
//
// Routing rules:
// - the pointer hits the topmost raycast target under it: the last graphic in draw order (see
//   Canvas) whose screen rectangle holds the point, skipping graphics that a canvas group hides
//   from the pointer;
// - a press goes to the nearest object at or above the hit that handles presses (or, failing
//   that, clicks), which becomes the pressed object;
// - the release goes to the pressed object wherever the pointer is then; a click follows when the
//   release is over the same clickable object;
// - enter and exit go to the objects between the old and the new hit and their common parent, as
//   the pointer moves; a finger leaves everything when it lifts;
// - handlers below a canvas group that is not interactable receive nothing (see pointer_events.h).

#include <map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/input/touch.h"
#include "engine/scene/world.h"
#include "engine/ui/events/pointer_events.h"

namespace engine {

class Canvas;
class Graphic;

// What one pointer event did.
struct PointerOutcome {
    Ref<SceneObject> hit;      // the object of the topmost raycast target under the pointer
    Ref<SceneObject> target;   // where a press or release went
    bool delivered = false;    // the target's handlers received it
    Ref<SceneObject> clicked;  // for a release: the object clicked
    bool clickDelivered = false;
};

class EventSystem : public WorldService, public Lifetime {
  public:
    explicit EventSystem(World& world);

    // The event system of a world, added (and connected to the world's input) when missing.
    static EventSystem& Get(World& world);

    // The topmost raycast target under the point, or null.
    Graphic* Raycast(const Vector2& screenPoint);

    PointerOutcome PointerDown(int pointerId, const Vector2& position);
    PointerOutcome PointerMove(int pointerId, const Vector2& position);
    PointerOutcome PointerUp(int pointerId, const Vector2& position);
    bool IsPointerDown(int pointerId) const;
    // The object a pointer pressed, while it is down.
    SceneObject* PressedObject(int pointerId) const;

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

  private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        Ref<SceneObject> hovered;
    };

    void OnPointer(const PointerInput& input);
    void UpdateHover(Pointer& pointer, SceneObject* hit);
    void SyncCanvases();

    std::map<int, Pointer> pointers_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> drawOrder_;  // reused by Raycast
};

}  // namespace engine
