/*
 * Checks how the parts of the selfie screen react to the current head and to the device layout.
 * The first suite loads the screen from scene text, with the roster before or after the objects
 * that depend on it, then changes heads and compares the driver's mesh, its bindings and the icon
 * with the new head. The other two build small scenes in code: a binder that has no driver, and
 * the controller that places and scales a head according to a stored preference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/io/preferences.h"
#include "engine/render/devices/face_tracker.h"
#include "engine/ui/image.h"
#include "selfie/heads/character_manager.h"
#include "selfie/heads/selfie_mode_icon.h"
#include "selfie/tracking/character_offset_controller.h"
#include "selfie/tracking/face_tracker.h"
#include "selfie/tracking/face_tracker_binder.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using selfie_testing::SelfieTest;

// The selfie screen's objects as scene data: the driver with its binder, the head icon and the
// anchor, and the roster with two heads (Crystak and Pyrant, each with a mesh).
constexpr const char* kDriverObjects = R"(
    {"id": 1, "name": "Tracker", "components": [
        {"id": 2, "type": "Zorbel.SelfieMode.FaceTracker", "fields": {
            "anchor3D": {"ref": 40}, "filterWindow": 1,
            "m_skinnedMeshRenderers": [null, {"ref": 21}, null, null, {"ref": 31}]}},
        {"id": 3, "type": "Zorbel.SelfieMode.FaceTrackerBinder", "fields": {
            "m_characterBindData": [null, {"asset": "Bind/Crystak"}, null, null, {"asset": "Bind/Pyrant"}]}}]},
    {"id": 5, "name": "Icon", "components": [
        {"id": 6, "type": "engine.Image"},
        {"id": 7, "type": "Zorbel.SelfieMode.SetSelfieModeIcon", "fields": {
            "m_characterSprites": [null, {"asset": "Icons/Crystak"}, null, null, {"asset": "Icons/Pyrant"}]}}]},
    {"id": 40, "name": "Anchor"})";
// The ids do not overlap with those of kDriverObjects, whose mesh references 21 and 31 point into
// this text, so the two lists belong in one scene. In all the lists indexed by head, slot 1 is
// Crystak and slot 4 is Pyrant.
constexpr const char* kRosterObjects = R"(
    {"id": 10, "name": "Characters", "components": [
        {"id": 11, "type": "Zorbel.SelfieMode.CharacterManager", "fields": {
            "m_alienHeadObjects": [null, {"ref": 20}, null, null, {"ref": 30}]}}]},
    {"id": 20, "name": "Crystak", "parent": 10, "components": [
        {"id": 21, "type": "engine.SkinnedMeshRenderer", "fields": {"blendShapeCount": 12}}]},
    {"id": 30, "name": "Pyrant", "parent": 10, "components": [
        {"id": 31, "type": "engine.SkinnedMeshRenderer", "fields": {"blendShapeCount": 12}}]})";

// The parameter is handed to LoadScreen: true puts the roster's objects first in the scene.
class TrackingSceneTest : public SelfieTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        SelfieTest::SetUp();
        Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::CRYSTAK, true);
        Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::PYRANT, true);
        for (const char* name : {"Crystak", "Pyrant"}) {
            Files().AddFile(std::string("assets/Icons/") + name + ".asset.json",
                            R"({"type": "engine.Sprite", "guid": "icon", "fields": {}})");
        }
        // The two assets bind the jaw to different blend shapes, 3 here and 5 for Pyrant, so the
        // shape that moves tells whose bindings are in use.
        Files().AddFile("assets/Bind/Crystak.asset.json", R"({"type": "Zorbel.SelfieMode.CharacterBindData",
            "guid": "c", "fields": {"jaw": {"blendShapeIndex": 3, "limits": {"x": 0, "y": 130}}}})");
        Files().AddFile("assets/Bind/Pyrant.asset.json", R"({"type": "Zorbel.SelfieMode.CharacterBindData",
            "guid": "p", "fields": {"jaw": {"blendShapeIndex": 5}}})");
    }

    // Loads the screen with the roster's objects first (true) or last (false).
    void LoadScreen(bool rosterFirst) {
        // Neither list has brackets or a trailing comma, so they can be joined either way round;
        // the array brackets are added when the file is written.
        const std::string objects = rosterFirst ? std::string(kRosterObjects) + "," + kDriverObjects
                                                : std::string(kDriverObjects) + "," + kRosterObjects;
        engine::ProjectSettings settings;
        // The settings must list the scene and the file must exist before LoadScene asks for it by
        // its bare name.
        settings.scenes = {"scenes/Selfie.scene.json"};
        Files().SetSettings(settings);
        Files().AddFile("scenes/Selfie.scene.json", "{\"objects\": [" + objects + "]}");
        engine::SceneManager::Get(world).LoadScene("Selfie");
        world.Step();
        ASSERT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "")) << "the scene loads";
        manager = world.FindObjectOfType<CharacterManager>();
        tracker = world.FindObjectOfType<FaceTracker>();
        image = world.FindObjectOfType<engine::Image>();
        ASSERT_TRUE(manager && tracker && image);
    }
    engine::SceneObject* HeadObject(const char* head) {
        return manager->HeadObject(std::string(head) == "Crystak" ? SelfieModeHeads::CRYSTAK
                                                                  : SelfieModeHeads::PYRANT);
    }
    // Returns null when the head has no object, so a caller that needs a mesh has to check for it.
    engine::SkinnedMeshRenderer* MeshOf(const char* head) {
        engine::SceneObject* object = HeadObject(head);
        return object ? object->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    }
    // The driver's mesh, the bindings it was handed and the icon's sprite all belong to `head`.
    void ExpectAllFollow(const char* head) {
        EXPECT_EQ(tracker->CurrentSkinnedMeshRenderer(), MeshOf(head)) << head;
        // Assets are compared by address. This relies on LoadAsset returning the instance that the
        // scene already refers to, not a fresh copy.
        EXPECT_EQ(tracker->characterBindData.Get(),
                  Files().LoadAsset<CharacterBindData>(std::string("Bind/") + head))
            << head;
        EXPECT_EQ(image->sprite.Get(), Files().LoadAsset<engine::Sprite>(std::string("Icons/") + head))
            << head;
    }

    CharacterManager* manager = nullptr;
    FaceTracker* tracker = nullptr;
    engine::Image* image = nullptr;
};

TEST_P(TrackingSceneTest, TheDriverTheBinderAndTheIconFollowEveryHeadChange) {
    LoadScreen(GetParam());
    // The three are the driver, its binder and the icon. Counting them right after loading shows
    // that none was left out because the roster came later in the scene.
    EXPECT_EQ(manager->OnCharacterChanged().ListenerCount(), 3u) << "each listener subscribed when enabled";
    // Without a mesh, ExpectAllFollow could compare null with null and pass.
    ASSERT_NE(MeshOf("Crystak"), nullptr);
    ExpectAllFollow("Crystak");
    // No frame is stepped between a head change and its check, so the followers have to update
    // inside the call that raises the event.
    manager->NextCharacter();
    ExpectAllFollow("Pyrant");
    manager->PreviousCharacter();
    ExpectAllFollow("Crystak");

    // The loaded bindings drive the current head once the preview runs.
    engine::FaceTrackerDevice::Get(world).Face().jaw = 5.0f;
    for (int i = 0; i < 30 && !tracker->InitDone(); ++i) world.Step();
    ASSERT_TRUE(tracker->InitDone());
    // The jaw value of 5 should land halfway along Crystak's limits: 0.5 * 130 = 65. Index 3 comes
    // from Crystak's asset.
    EXPECT_NEAR(MeshOf("Crystak")->GetBlendShapeWeight(3), 65.0f, 0.01f);
    EXPECT_TRUE(HeadObject("Crystak")->ActiveSelf());
    EXPECT_FALSE(HeadObject("Pyrant")->ActiveSelf());
}

// Bool() runs the test with false and with true, so both load orders are covered.
INSTANTIATE_TEST_SUITE_P(RosterFirstOrLast, TrackingSceneTest, ::testing::Bool());

class BinderTest : public SelfieTest {};

// The binder has to cope with two faulty setups at once: no FaceTracker beside it, and a list that
// is too long. Each gets a warning of its own, and a later head change must still go through.
TEST_F(BinderTest, ABinderWithoutADriverOrWithTooManySlotsWarnsAndFollowsHeadsSafely) {
    Globals::SaveData().SetIsHeadUnlocked(SelfieModeHeads::CRYSTAK, true);
    engine::SceneObject& roster = world.CreateObject("Characters", nullptr, false);
    auto& manager = roster.AddComponent<CharacterManager>();
    // Slots 1 and 2 are Crystak and Quadfist, so Quadfist is the next head after Crystak.
    manager.m_alienHeadObjects[1].Reset(&world.CreateObject("Crystak"));
    manager.m_alienHeadObjects[2].Reset(&world.CreateObject("Quadfist"));
    engine::SceneObject& host = world.CreateObject("Binder", nullptr, false);
    auto& binder = host.AddComponent<FaceTrackerBinder>();
    // One more than the 20 slots used elsewhere for heads, which is enough to set off the warning.
    binder.m_characterBindData.resize(21);
    // The roster awakes before the binder, which then finds a manager to subscribe to.
    roster.SetActive(true);
    host.SetActive(true);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no FaceTracker on the object"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "m_characterBindData has 21 slots"));
    world.Step();
    // The change event now reaches a binder that has no driver to hand bindings to.
    manager.NextCharacter();
    EXPECT_EQ(manager.CurrentSelfieModeHead(), SelfieModeHeads::QUADFIST);
}

class OffsetControllerTest : public SelfieTest {};

// Each case runs a fresh controller against one stored value. "tablet" gives offset (-4, 5, 0) and
// scale 300, while "Tablet" and "STANDARD" differ from a known name only in case and must leave
// both transforms as they were. A missing preference counts as standard.
TEST_F(OffsetControllerTest, TheDeviceLayoutPreferenceChoosesTheOffsetAndScaleByExactName) {
    struct Case {
        const char* layout;  // null: no preference
        engine::Vector3 offset;
        float scale;
    };
    // No configured offset or scale contains 9, so a 9 found afterwards proves that the controller
    // wrote nothing.
    const engine::Vector3 untouched(9.0f, 9.0f, 9.0f);
    const Case cases[] = {
        {nullptr, {1.0f, 2.0f, 3.0f}, 250.0f},   {"standard", {1.0f, 2.0f, 3.0f}, 250.0f},
        {"tablet", {-4.0f, 5.0f, 0.0f}, 300.0f}, {"Tablet", untouched, 9.0f},
        {"STANDARD", untouched, 9.0f},
    };
    for (const Case& c : cases) {
        // A stored value lasts into the next round of the loop, so the case without a preference
        // deletes the key and does not depend on being first.
        if (c.layout)
            engine::Preferences::SetString("deviceLayout", c.layout);
        else
            engine::Preferences::DeleteKey("deviceLayout");
        // Kept inactive until the controller's fields are set, because the layout is applied on
        // activation: the checks below follow SetActive without a step.
        engine::SceneObject& head = world.CreateObject("Head", nullptr, false);
        head.GetTransform().SetLocalScale(untouched);
        engine::SceneObject& offsetObject = world.CreateObject("Offset");
        offsetObject.GetTransform().SetLocalPosition(untouched);
        auto& controller = head.AddComponent<CharacterOffsetController>();
        controller.m_standardOffset = engine::Vector3(1.0f, 2.0f, 3.0f);
        controller.m_standardScale = 250.0f;
        controller.m_tabletOffset = engine::Vector3(-4.0f, 5.0f, 0.0f);
        controller.m_tabletScale = 300.0f;
        controller.m_offsetTransform.Reset(&offsetObject.GetTransform());
        head.SetActive(true);

        const std::string label = c.layout ? c.layout : "absent";
        EXPECT_EQ(offsetObject.GetTransform().LocalPosition(), c.offset) << label;
        // The single scale is used on all three axes: 300 means (300, 300, 300).
        EXPECT_EQ(head.GetTransform().LocalScale(), engine::Vector3(c.scale)) << label;
        EXPECT_EQ(engine::Preferences::HasKey("deviceLayout"), c.layout != nullptr) << "read, never written";
        // Both objects go at once, so the next round starts without an older controller.
        world.DestroyImmediate(&head);
        world.DestroyImmediate(&offsetObject);
    }
}

}  // namespace
