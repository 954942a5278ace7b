/*
 * Loads a scene written as JSON and checks that the values land in the fields of the kit's
 * controller, fader, phase follower and broadcast display. The text names components by type and
 * links them by id; after loading and one step the test finds each component by its type and
 * compares its fields. References that the data leaves out are checked as well, since the
 * components find those on their own object.
 */
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "kit/app/game_controller.h"
#include "kit/canvas/canvas_group_fader.h"
#include "kit/canvas/display_broadcast_manager.h"
#include "kit/canvas/fade_on_state_behavior.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

class KitSceneFieldsTest : public KitTest {};

TEST_F(KitSceneFieldsTest, SceneDataSetsTheDesignerFieldsOfTheControllerFadersAndDisplay) {
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    // Ids are unique across objects and components, and a ref gives a component's id: displayText
    // points at 8, the Text on the same object. Enums are stored as numbers, so 78 and 80 must
    // read back as the keys N and P.
    scenes.AddScene("scenes/Panel.scene.json", R"({"objects": [
        {"id": 1, "name": "Controller", "components": [{"id": 2, "type": "GameController",
            "fields": {"nextStateKey": 78, "previousStateKey": 80, "sampleSceneName": "Sample"}}]},
        {"id": 3, "name": "Panel", "components": [
            {"id": 4, "type": "engine.CanvasGroup", "fields": {"alpha": 0.5}},
            {"id": 5, "type": "CanvasGroupFader", "fields": {"alpha": {"_min": 0.1, "_value": 0.2, "_max": 0.8},
                "fadeDuration": 2.0, "setsInteractability": false}},
            {"id": 6, "type": "FadeOnStateBehavior", "fields": {"stateToMatch": 12}}]},
        {"id": 7, "name": "Broadcast", "components": [
            {"id": 8, "type": "engine.Text"},
            {"id": 9, "type": "engine.CanvasGroup"},
            {"id": 10, "type": "DisplayBroadcastManager", "fields": {"displayText": {"ref": 8},
                "displayTextCanvasGroup": {"ref": 9}, "displayTime": 3.0, "fadeTime": 0.5}}]}
    ]})");
    scenes.LoadScene("Panel");
    world.Step();
    ASSERT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "")) << "the scene loads";

    auto* controller = world.FindObjectOfType<GameController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->nextStateKey, engine::KeyCode::N);
    EXPECT_EQ(controller->previousStateKey, engine::KeyCode::P);
    EXPECT_EQ(controller->sampleSceneName, "Sample");

    auto* fader = world.FindObjectOfType<CanvasGroupFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->alpha.min(), 0.1f);
    EXPECT_FLOAT_EQ(fader->alpha.max(), 0.8f);
    EXPECT_FLOAT_EQ(fader->fadeDuration, 2.0f);
    EXPECT_FALSE(fader->setsInteractability);
    // The data gives no canvasGroup, so the fader must have taken the one on its own object.
    EXPECT_EQ(fader->canvasGroup.Get(), fader->GetComponent<engine::CanvasGroup>());

    auto* follower = world.FindObjectOfType<FadeOnStateBehavior>();
    ASSERT_NE(follower, nullptr);
    // The stored 12 is the combined mask of the two phases, read as one number.
    EXPECT_EQ(follower->stateToMatch,
              StateFlags::SetFlag(GameController::State::Play, GameController::State::End));
    // Not in the data either: the follower finds the fader beside it.
    EXPECT_EQ(follower->fader.Get(), fader);

    auto* display = world.FindObjectOfType<DisplayBroadcastManager>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->displayText.Get(), display->GetComponent<engine::Text>());
    EXPECT_EQ(display->displayTextCanvasGroup.Get(), display->GetComponent<engine::CanvasGroup>());
    EXPECT_FLOAT_EQ(display->displayTime, 3.0f);
    EXPECT_FLOAT_EQ(display->fadeTime, 0.5f);
    EXPECT_EQ(display->displayTextCanvasGroup->alpha(), 0.0f) << "emptied when created";
}

}  // namespace
