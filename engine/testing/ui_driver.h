#pragma once
// `UiDriver`: drives a world's UI the way a finger would, for tests. Every action goes through the
// same routing as real touches (EventSystem), so a test can only click what a player could: the
// target must be on the screen, under the point, on top of whatever else is there, not hidden by a
// canvas group, and a press and its release go where the routing sends them.
//
//     engine::testing::UiDriver ui(world);
//     EXPECT_TRUE(ui.Click(*playButton)) << ui.LastFailure();
//
// Actions take effect at once (not at the next input phase).

#include <optional>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/events/event_system.h"

namespace engine::testing {

class UiDriver {
  public:
    explicit UiDriver(World& world) : world_(world) {}

    // Presses and releases at the centre of the element's rectangle (a control's target graphic
    // when it has one). True when the click reached the element's object: something else on top,
    // an element off the screen or hidden from the pointer, or a non-interactable group fails it,
    // with the reason in LastFailure.
    bool Click(const Component& element, int pointerId = 0);

    // A press and a release at one point; the object clicked, or null.
    SceneObject* Tap(float x, float y, int pointerId = 0);

    // A press at a point on the screen (points off the screen are refused: nothing happens).
    PointerOutcome PointerDown(float x, float y, int pointerId = 0);
    // A press at the centre of the element.
    PointerOutcome PointerDown(const Component& element, int pointerId = 0);
    PointerOutcome PointerMove(float x, float y, int pointerId = 0);
    // A release anywhere (a finger can slide off what it pressed).
    PointerOutcome PointerUp(float x, float y, int pointerId = 0);

    // The centre of the element on the screen, when it has a rectangle.
    std::optional<Vector2> CentreOf(const Component& element) const;

    const std::string& LastFailure() const { return failure_; }

  private:
    bool OnScreen(const Vector2& point);
    std::optional<Vector2> AimAt(const Component& element);

    World& world_;
    std::string failure_;
};

}  // namespace engine::testing
