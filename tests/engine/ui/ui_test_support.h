/*
 * Gives a UI test a world, a driver over that world and two string logs to compare at the end. A
 * test derives from UiTest, makes a canvas first and then hangs elements or buttons beneath it.
 * Clicks on those buttons append to one log, while recorders added through Record append pointer
 * events to the other.
 */
#pragma once
// Builders shared by the UI tests: a screen-space canvas on the default 1080x1920 screen and
// elements placed by their centre in pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/events/pointer_events.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

// Notes every pointer event as "<object>.<kind>".
class PointerRecorder : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
  public:
    // Borrowed, not owned. While it is null, events are dropped silently.
    std::vector<std::string>* log = nullptr;

    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }

  private:
    void Note(const char* kind) {
        // The name comes from the object carrying the recorder, so a press noted on an object
        // called Play reads "Play.down".
        if (log) log->push_back(GetSceneObject().Name() + "." + kind);
    }
};

class UiTest : public ::testing::Test {
  protected:
    // The object is activated last, so the canvas already holds its sorting order when it becomes
    // active.
    engine::SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject& object = world.CreateObject(name, nullptr, false);
        object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        object.SetActive(true);
        return object;
    }

    // An element anchored at its parent's bottom left, its centre `centre` pixels from there.
    engine::SceneObject& MakeElement(engine::SceneObject& parent, const std::string& name,
                                     engine::Vector2 centre, engine::Vector2 size = {200, 100}) {
        engine::SceneObject& object = world.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With both anchors on one point, the size delta is the whole size and does not stretch
        // with the parent. An element of 200x100 centred at {300, 200} covers 200 to 400 across
        // and 150 to 250 up.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return object;
    }

    // A button with an image, counting its clicks.
    engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, engine::Vector2 centre,
                               engine::Vector2 size = {200, 100}) {
        engine::SceneObject& object = MakeElement(parent, name, centre, size);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        // The name is captured by value because the caller's string may be gone when a click
        // arrives. Each click adds an entry, so two clicks on one button give its name twice.
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // All recorders made here share one log, so the order of events across different objects can
    // be compared as well.
    PointerRecorder& Record(engine::SceneObject& object) {
        auto& recorder = object.AddComponent<PointerRecorder>();
        recorder.log = &events;
        return recorder;
    }

    // The world has to stay declared before the driver, which is built from it. Members are
    // constructed in declaration order and destroyed in reverse.
    engine::testing::TestWorld world;
    engine::testing::UiDriver ui{world};
    std::vector<std::string> clicks;
    std::vector<std::string> events;
};

}  // namespace ui_test
