/*
 * Loads a whole selfie scene from JSON and checks that type names, field names and references by
 * id reach the real components, and that methods can be called by name. The scene goes through the
 * project settings and the scene manager, then one world step starts the components. The field
 * checks and the named calls rely on that step having run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/messages.h"
#include "engine/ui/canvas_group.h"
#include "selfie/effects/crystak_effect_trigger.h"
#include "selfie/effects/reekwing_effect_controller.h"
#include "selfie/effects/scroll_normal_simple_nimbo.h"
#include "selfie/heads/character_manager.h"
#include "selfie/screen/select_state.h"
#include "selfie/screen/state_manager.h"
#include "selfie/screen/user_tracking_assist.h"
#include "selfie/show/transform_effect.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using selfie_testing::SelfieTest;

// The selfie screen and two heads' effects as scene data, under their registered names.
constexpr const char* kScene = R"({"objects": [
    {"id": 1, "name": "Select", "components": [
        {"id": 2, "type": "engine.CanvasGroup"},
        {"id": 3, "type": "Zorbel.SelfieMode.SelectState", "fields": {
            "myCG": {"ref": 2}, "userTrackingAssist": {"ref": 11}, "calibrationUI": {"ref": 20}}},
        {"id": 4, "type": "Zorbel.SelfieMode.StateManager"}]},
    {"id": 10, "name": "Assist", "components": [
        {"id": 11, "type": "Zorbel.SelfieMode.UserTrackingAssist", "fields": {"retryDelay": 2.5}}]},
    {"id": 20, "name": "Calibration"},
    {"id": 30, "name": "Characters", "components": [
        {"id": 31, "type": "Zorbel.SelfieMode.CharacterManager", "fields": {
            "m_alienHeadObjects": [null, {"ref": 40}, {"ref": 50}, null, null, null, null, {"ref": 60}]}}]},
    {"id": 40, "name": "Crystak", "parent": 30, "components": [
        {"id": 41, "type": "engine.SkinnedMeshRenderer", "fields": {"blendShapeCount": 4}},
        {"id": 42, "type": "Zorbel.SelfieMode.CrystakEffectTrigger", "fields": {
            "spikeGroup": {"ref": 43}, "targetBlendShapeIndex": 2, "triggerThreshold": 115,
            "transformEffect": {"ref": 71}}}]},
    {"id": 43, "name": "Spikes", "parent": 40},
    {"id": 50, "name": "Quadfist", "parent": 30, "components": [
        {"id": 51, "type": "engine.SkinnedMeshRenderer", "fields": {"blendShapeCount": 4}},
        {"id": 52, "type": "TorqFramework.ScrollNormalSimpleNimbo", "fields": {
            "rend": {"ref": 51}, "_SpeedX": 0.5, "duration": 4, "transformEffect": {"ref": 71}}}]},
    {"id": 60, "name": "Reekwing", "parent": 30, "components": [
        {"id": 61, "type": "engine.SkinnedMeshRenderer", "fields": {"blendShapeCount": 4}},
        {"id": 62, "type": "Zorbel.SelfieMode.ReekwingEffectController", "fields": {
            "rend": {"ref": 61}, "targetWeight": 90, "cooldown": 2}}]},
    {"id": 70, "name": "Show", "active": false, "components": [
        {"id": 71, "type": "Zorbel.SelfieMode.TransformEffect"}]}
]})";

TEST_F(SelfieTest, ScreenAndEffectsLoadFromSceneDataAndTakeCallsByName) {
    Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::CRYSTAK, true);
    engine::ProjectSettings settings;
    // LoadScene is given the short name, so the path has to be in the settings before the call.
    settings.scenes = {"scenes/Selfie.scene.json"};
    Files().SetSettings(settings);
    Files().AddFile("scenes/Selfie.scene.json", kScene);
    engine::SceneManager::Get(world).LoadScene("Selfie");
    // This step runs Start: the screen enters its select state and the manager hides the heads.
    world.Step();
    ASSERT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "")) << "the scene loads";

    auto* select = world.FindObjectOfType<SelectState>();
    auto* assist = world.FindObjectOfType<UserTrackingAssist>();
    // The argument includes inactive objects. The three effects sit on heads that are hidden by
    // now, and the Show object is inactive in the data itself.
    auto* crystak = world.FindObjectOfType<CrystakEffectTrigger>(true);
    auto* nimbo = world.FindObjectOfType<TorqFramework::ScrollNormalSimpleNimbo>(true);
    auto* reekwing = world.FindObjectOfType<ReekwingEffectController>(true);
    auto* show = world.FindObjectOfType<TransformEffect>(true);
    ASSERT_TRUE(select && assist && crystak && nimbo && reekwing && show);  // the heads start hidden

    EXPECT_EQ(select->myCG.Get(), select->GetComponent<engine::CanvasGroup>()) << "a base field";
    // The select state refers to id 11, which appears later in the data, so references must be
    // resolved after all the objects exist.
    EXPECT_EQ(select->userTrackingAssist.Get(), assist);
    // The data sets only `retryDelay` on the assist, so this value comes from the screen opening.
    EXPECT_TRUE(assist->systemEnabled) << "the holder entered the select state";
    EXPECT_FLOAT_EQ(assist->retryDelay, 2.5f);
    EXPECT_TRUE(StateManager::IsSelecting());
    EXPECT_EQ(crystak->targetBlendShapeIndex, 2);
    EXPECT_FLOAT_EQ(crystak->triggerThreshold, 115.0f);
    // Crystak and Quadfist both refer to id 71 and must end up with the same component, not with
    // one each.
    EXPECT_EQ(crystak->transformEffect.Get(), show);
    EXPECT_FLOAT_EQ(nimbo->_SpeedX, 0.5f);
    EXPECT_FLOAT_EQ(nimbo->duration, 4.0f);
    EXPECT_EQ(nimbo->transformEffect.Get(), show);
    EXPECT_EQ(reekwing->targetWeight, 90);
    EXPECT_FLOAT_EQ(reekwing->cooldown, 2.0f);

    // The call works although Crystak's object is hidden. ActiveSelf reads the spikes' own flag,
    // which can be true under an inactive parent.
    ASSERT_TRUE(engine::CallMethod(*crystak, "ToggleSpikeGroup", engine::MethodArg::Bool(true)));
    EXPECT_TRUE(crystak->spikeGroup.Get()->ActiveSelf());
    auto* roster = CharacterManager::Instance();
    ASSERT_NE(roster, nullptr);
    // Slots 1, 2 and 7 are filled, giving a roster of three. One step in it must reach another
    // head whatever the unlock flags are, so the test compares with the head before the press
    // instead of naming one.
    const SelfieModeHeads before = roster->CurrentSelfieModeHead();
    // The Select object has no graph owner, so this press shows only that the roster moves.
    ASSERT_TRUE(engine::CallMethod(*select, "OnNextButton"));
    EXPECT_NE(roster->CurrentSelfieModeHead(), before);
}

}  // namespace
