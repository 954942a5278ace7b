/*
 * Runs the filter feature from scene data instead of objects built in code. The scene supplies the
 * references, the button's call by method name and the unlock switch, so these tests cover the
 * wiring between the components as loaded. Each test sets the unlock flag, loads the scene, which
 * also steps the world once, and then looks at the filter button. One test goes on to press it and
 * checks the effects on the cameras and their photo copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/effects/effect_pack.h"
#include "engine/ui/controls/button.h"
#include "selfie/filters/filter_manager.h"
#include "selfie/filters/take_picture.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using Zorbel::UI::SelfieMode::TakePicture;

// The selfie screen's filter objects as scene data: the photo button first (its copies are made
// while the scene awakes), the tagged manager, two registering cameras, the gallery saver and a
// filter button that calls the manager by name and is gated by its filter's unlock flag.
constexpr const char* kScene = R"({"objects": [
    {"id": 40, "name": "Photo", "components": [
        {"id": 41, "type": "engine.Button"},
        {"id": 42, "type": "Zorbel.UI.SelfieMode.TakePicture", "fields": {
            "m_targetCameras": [{"ref": 11}, {"ref": 21}], "m_gallerySaver": {"ref": 31}}}]},
    {"id": 1, "name": "Filter Manager", "tag": "FilterManager", "components": [
        {"id": 2, "type": "Zorbel.SelfieMode.FilterManager"}]},
    {"id": 10, "name": "Main Camera", "tag": "MainCamera", "components": [
        {"id": 11, "type": "engine.Camera"}, {"id": 12, "type": "Zorbel.SelfieMode.RegisterWithFilterManager"}]},
    {"id": 20, "name": "AR Camera", "components": [
        {"id": 21, "type": "engine.Camera"}, {"id": 22, "type": "Zorbel.SelfieMode.RegisterWithFilterManager"}]},
    {"id": 30, "name": "Gallery", "components": [{"id": 31, "type": "engine.GallerySaver"}]},
    {"id": 50, "name": "Filter Three", "components": [
        {"id": 51, "type": "engine.Button", "fields": {"onClick": {"calls": [
            {"target": {"ref": 2}, "method": "EnableFilterThree"}]}}},
        {"id": 52, "type": "Zorbel.SelfieMode.SetInteractableIfFilterUnlocked", "fields": {
            "m_valueToSet": true, "m_filter": 2}}]}]})";

class FilterSceneTest : public selfie_testing::SelfieTest {
  protected:
    // The settings and the scene file must be in place before LoadScene, which finds "Selfie"
    // through the listed path. The unlock flag has to be set before this call, since the switch
    // reads it during the start-up that the step completes.
    void Load() {
        engine::ProjectSettings settings;
        settings.scenes = {"scenes/Selfie.scene.json"};
        Files().SetSettings(settings);
        Files().AddFile("scenes/Selfie.scene.json", kScene);
        engine::SceneManager::Get(world).LoadScene("Selfie");
        world.Step();
        // A failure here ends only this helper and not the test that called it, so the tests still
        // check their pointers for null.
        ASSERT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "")) << "the scene loads";
    }
    // The scene holds two buttons, the photo button and the filter button, so the type alone is
    // not enough and the object's name decides. The result is null if no button has that name.
    engine::Button* FilterButton() {
        for (engine::Button* button : world.FindObjectsOfType<engine::Button>())
            if (button->GetSceneObject().Name() == "Filter Three") return button;
        return nullptr;
    }
};

TEST_F(FilterSceneTest, LoadedCamerasAndTheirPhotoCopiesAllTakeTheFilterButtons) {
    // The scene stores this filter as 2, because the enum counts from zero.
    Globals::SaveData().SetIsFilterUnlocked(SelfieModeFilters::FILTER_THREE, true);
    Load();
    auto* picture = world.FindObjectOfType<TakePicture>();
    ASSERT_NE(picture, nullptr);
    // The photo object comes first in the scene and refers to cameras listed after it, so two
    // copies also show that those references were resolved before the copies were made.
    ASSERT_EQ(picture->CopiedCameras().size(), 2u);
    std::vector<engine::Camera*> cameras = world.FindObjectsOfType<engine::Camera>(true);
    ASSERT_EQ(cameras.size(), 4u) << "two cameras and their copies";
    EXPECT_EQ(engine::Camera::main()->GetSceneObject().Name(), "Main Camera")
        << "a copy is never the main camera";

    engine::Button* filterButton = FilterButton();
    ASSERT_NE(filterButton, nullptr);
    EXPECT_TRUE(filterButton->interactable);
    // The press goes through the call stored in the scene: the target with id 2 is the manager,
    // and the method is EnableFilterThree. A wrong id or name would leave every effect disabled.
    filterButton->onClick.Invoke();

    // Originals and copies must look alike: thirty effects each, with OldMovieTv as the only one
    // enabled.
    for (engine::Camera* camera : cameras) {
        std::vector<engine::ImageEffectKind> enabled;
        const auto effects = camera->GetSceneObject().GetComponents<engine::KindedImageEffect>();
        for (engine::KindedImageEffect* effect : effects)
            if (effect->Enabled()) enabled.push_back(effect->Kind());
        EXPECT_EQ(effects.size(), 30u) << camera->GetSceneObject().Name();
        EXPECT_EQ(enabled, std::vector<engine::ImageEffectKind>{engine::ImageEffectKind::OldMovieTv})
            << camera->GetSceneObject().Name();
    }
}

TEST_F(FilterSceneTest, ALockedFiltersButtonIsNotInteractable) {
    Globals::SaveData().SetIsFilterUnlocked(SelfieModeFilters::FILTER_THREE, false);
    Load();
    engine::Button* filterButton = FilterButton();
    ASSERT_NE(filterButton, nullptr);
    // The switch's value is true in the scene, so a locked filter yields the opposite and the
    // button stays unavailable.
    EXPECT_FALSE(filterButton->interactable);
}

}  // namespace
