/*
 * Checks which object receives a pointer press, move, release or click, and which do not. Buttons
 * and recorded objects append to clicks and events, and the driver ui aims at a control or a
 * screen position and explains a refused click through LastFailure. Most tests act on the event
 * system straight away; the last one queues touches in the input system, where a world step has to
 * deliver them. Positions are screen pixels on a 1080 by 1920 screen, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using Strings = std::vector<std::string>;

class PointerRoutingTest : public ui_test::UiTest {
  protected:
    SceneObject& canvas = MakeCanvas();
};

TEST_F(PointerRoutingTest, AClickOnAButtonUnderANonInteractableGroupDoesNothing) {
    // Covers the whole screen but has no graphic of its own; its group alone makes the click fail.
    // Flipping that one flag below lets the same click through.
    SceneObject& panel = MakeElement(canvas, "Panel", {540, 960}, {1080, 1920});
    panel.AddComponent<engine::CanvasGroup>().interactable = false;
    engine::Button& play = MakeButton(panel, "Play", {540, 960});

    EXPECT_FALSE(ui.Click(play));
    EXPECT_NE(ui.LastFailure().find("not interactable"), std::string::npos) << ui.LastFailure();
    EXPECT_TRUE(clicks.empty());

    panel.GetComponent<engine::CanvasGroup>()->interactable = true;
    EXPECT_TRUE(ui.Click(play)) << ui.LastFailure();
    EXPECT_EQ(clicks, Strings({"Play"}));
}

// The press ties the pointer to the button, so the release at a far point is still delivered
// there. That release also carries the new position, so up is sent before exit, and there is no
// click because the pointer is no longer over the button.
TEST_F(PointerRoutingTest, AReleaseOutsideThePressedButtonStillReachesIt) {
    engine::Button& attack = MakeButton(canvas, "Attack", {900, 200});
    Record(attack.GetSceneObject());

    const engine::PointerOutcome down = ui.PointerDown(attack);
    EXPECT_EQ(down.target.Get(), &attack.GetSceneObject());
    const engine::PointerOutcome up = ui.PointerUp(100, 1500);

    EXPECT_EQ(up.target.Get(), &attack.GetSceneObject());
    EXPECT_TRUE(up.delivered);
    EXPECT_EQ(events, Strings({"Attack.enter", "Attack.down", "Attack.up", "Attack.exit"}));
    EXPECT_TRUE(clicks.empty()) << "released elsewhere: no click";
}

TEST_F(PointerRoutingTest, AReleaseOverAnotherButtonClicksNeither) {
    engine::Button& left = MakeButton(canvas, "Left", {200, 200});
    MakeButton(canvas, "Right", {800, 200});
    ui.PointerDown(left);
    // A click needs the press and the release on the same button. Here the press went to Left and
    // the release lands on Right, so neither qualifies.
    const engine::PointerOutcome up = ui.PointerUp(800, 200);
    EXPECT_EQ(up.clicked.Get(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

// Both buttons fill the same spot and the later sibling is on top. A failed Click on the lower one
// is not a dry run: the pointer events are really sent and reach Above, so Above appears twice in
// clicks.
TEST_F(PointerRoutingTest, TheTopmostRaycastTargetTakesThePointer) {
    engine::Button& below = MakeButton(canvas, "Below", {540, 960});
    engine::Button& above = MakeButton(canvas, "Above", {540, 960});

    EXPECT_FALSE(ui.Click(below));
    EXPECT_NE(ui.LastFailure().find("went to 'Above'"), std::string::npos) << ui.LastFailure();
    EXPECT_TRUE(ui.Click(above));
    EXPECT_EQ(clicks, Strings({"Above", "Above"})) << "the aimed-at click went to the one on top";
}

TEST_F(PointerRoutingTest, AHigherSortingOrderDrawsAboveALaterCanvas) {
    SceneObject& front = MakeCanvas("Front", 5);
    SceneObject& back = MakeCanvas("Back", 0);
    MakeButton(back, "Back Button", {540, 960});
    MakeButton(front, "Front Button", {540, 960});

    EXPECT_EQ(ui.Tap(540, 960)->Name(), "Front Button");
    // The new order counts at the very next tap, without a world step in between.
    front.GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui.Tap(540, 960)->Name(), "Back Button");
}

TEST_F(PointerRoutingTest, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    engine::Button& play = MakeButton(canvas, "Play", {540, 960});
    // Added after the button and as large as the screen, so it lies over the button and its image
    // catches the pointer first.
    SceneObject& overlay = MakeElement(canvas, "Overlay", {540, 960}, {1080, 1920});
    overlay.AddComponent<engine::Image>();
    auto& group = overlay.AddComponent<engine::CanvasGroup>();

    EXPECT_FALSE(ui.Click(play)) << "a blocking overlay catches the pointer";
    EXPECT_NE(ui.LastFailure().find("hit 'Overlay'"), std::string::npos) << ui.LastFailure();

    group.blocksRaycasts = false;
    EXPECT_TRUE(ui.Click(play)) << ui.LastFailure();
    EXPECT_EQ(clicks, Strings({"Play"}));
}

TEST_F(PointerRoutingTest, EachFingerIsAPointerOfItsOwn) {
    engine::Button& attack = MakeButton(canvas, "Attack", {900, 200});
    engine::Button& special = MakeButton(canvas, "Special", {200, 200});
    Record(attack.GetSceneObject());
    Record(special.GetSceneObject());

    ui.PointerDown(attack, 0);
    ui.PointerDown(special, 1);
    // Drops the enter and down entries of both fingers, leaving just what the release of finger 1
    // causes.
    events.clear();
    ui.PointerUp(200, 200, 1);

    EXPECT_EQ(events, Strings({"Special.up", "Special.click", "Special.exit"}));
    // Pointer 0 keeps its own pressed object, so lifting pointer 1 does not let go of Attack.
    EXPECT_EQ(engine::EventSystem::Get(world).PressedObject(0), &attack.GetSceneObject()) << "still held";
}

TEST_F(PointerRoutingTest, EnterAndExitGoOnlyToTheObjectsThatThePointerCrosses) {
    // The bar spans x 40 to 1040 and y 400 to 600. Its children are placed from its lower left
    // corner, so their centres fall at (290, 500) and (790, 500), the points the mouse visits
    // below. The bar has no graphic and is entered through its children.
    SceneObject& bar = MakeElement(canvas, "Bar", {540, 500}, {1000, 200});
    Record(bar);
    SceneObject& first = MakeElement(bar, "First", {250, 100}, {400, 200});
    first.AddComponent<engine::Image>();
    Record(first);
    SceneObject& second = MakeElement(bar, "Second", {750, 100}, {400, 200});
    second.AddComponent<engine::Image>();
    Record(second);

    const int mouse = engine::kMousePointerId;
    ui.PointerMove(290, 500, mouse);
    ui.PointerMove(790, 500, mouse);
    ui.PointerMove(540, 1500, mouse);

    // Going from First to Second stays within the bar, so the bar gets no exit or enter there.
    // When both are entered or left together, the child is told before its parent.
    EXPECT_EQ(events,
              Strings({"First.enter", "Bar.enter", "First.exit", "Second.enter", "Second.exit", "Bar.exit"}));
}

TEST_F(PointerRoutingTest, AClickOnAChildGraphicGoesToTheButtonAboveIt) {
    SceneObject& holder = MakeElement(canvas, "Holder", {540, 960});
    auto& button = holder.AddComponent<engine::Button>();
    button.onClick.AddListener([this] { clicks.push_back("Holder"); });
    SceneObject& label = MakeElement(holder, "Label", {100, 50});
    auto& text = label.AddComponent<engine::Text>();
    // The holder carries no image, so the label's text serves as the graphic the pointer hits, and
    // the click goes up from it to the button.
    button.targetGraphic.Reset(&text);

    EXPECT_TRUE(ui.Click(button)) << ui.LastFailure();
    EXPECT_EQ(clicks, Strings({"Holder"}));
}

// Each button is blocked for a different reason, and each has its own position so that none covers
// another. The final check on clicks covers all four attempts.
TEST_F(PointerRoutingTest, TheDriverCannotClickWhatAPlayerCannotReach) {
    engine::Button& hidden = MakeButton(canvas, "Hidden", {540, 960});
    hidden.GetSceneObject().SetActive(false);
    EXPECT_FALSE(ui.Click(hidden));
    EXPECT_NE(ui.LastFailure().find("not active"), std::string::npos) << ui.LastFailure();

    // x = 1500 lies beyond the screen width of 1080.
    engine::Button& away = MakeButton(canvas, "Away", {1500, 960});
    EXPECT_FALSE(ui.Click(away));
    EXPECT_NE(ui.LastFailure().find("off the"), std::string::npos) << ui.LastFailure();

    engine::Button& bare = MakeButton(canvas, "Bare", {540, 300});
    bare.GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_FALSE(ui.Click(bare));
    EXPECT_NE(ui.LastFailure().find("nothing catches"), std::string::npos) << ui.LastFailure();

    engine::Button& off = MakeButton(canvas, "Off", {540, 1500});
    off.SetEnabled(false);
    EXPECT_FALSE(ui.Click(off)) << "a disabled button takes no click";

    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, AWorldSpaceCanvasIsNotReachedByThePointer) {
    MakeButton(canvas, "Screen Button", {540, 960});
    SceneObject& world3d = MakeCanvas("World");
    // Takes this canvas out of pointer routing, although its button has the same coordinates as
    // the one on the screen canvas.
    world3d.GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    MakeButton(world3d, "World Button", {540, 960});

    EXPECT_EQ(ui.Tap(540, 960)->Name(), "Screen Button");
}

// Touches wait in the input system until a step hands them to the UI. Begin and end queued within
// one frame must both be kept, or a quick tap would be lost.
TEST_F(PointerRoutingTest, InjectedTouchesReachTheUiInTheInputPhase) {
    engine::Button& play = MakeButton(canvas, "Play", {540, 960});
    engine::InputSystem& input = engine::InputSystem::Get(world);

    input.TouchBegin(4, Vector2(540, 960));
    input.TouchEnd(4, Vector2(540, 960));
    EXPECT_TRUE(clicks.empty()) << "nothing before the frame";
    world.Step();
    EXPECT_EQ(clicks, Strings({"Play"})) << "a press and a release in one frame click";

    // Recording starts after the first tap, so events holds just the second touch.
    Record(play.GetSceneObject());
    input.TouchBegin(5, Vector2(540, 960));
    world.Step();
    input.TouchMove(5, Vector2(100, 100));
    world.Step();
    input.TouchEnd(5, Vector2(100, 100));
    world.Step();
    // The move has a frame to itself, so exit comes before up here. The release still reaches the
    // pressed button but adds no click.
    EXPECT_EQ(events, Strings({"Play.enter", "Play.down", "Play.exit", "Play.up"}));
    EXPECT_EQ(clicks, Strings({"Play"}));
}

}  // namespace
