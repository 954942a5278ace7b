/*
 * Tests the widgets of a level button, which take a level from the LevelDataContainer on their
 * object and show its saved state. The flow is the same throughout: put the state into the save
 * data, build an inactive button, add widgets, activate it and look at the result. Lock widgets
 * read the save when they are enabled and do not follow later changes, while the rating widget
 * lays out three stars as children of the button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/levels/level_data.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/location_select/level_button_widgets.h"
#include "ui/register_game_ui_types.h"

namespace {

using namespace Zorbel::UI::LocationSelection;
using Zorbel::Levels::LevelRating;

// The save key of the level set up below, chapter TWO and level type THREE. If one changes without
// the other, the widgets read a different entry from the one the tests write.
constexpr const char* kKey = "2 - 3";

class LevelButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterGameUiTypes(registry);
        level.m_chapter = Zorbel::Levels::Chapter::TWO;
        level.m_levelType = Zorbel::Levels::LevelTypes::THREE;
        // LoadTemplate finds these by the bare names FilledStar and EmptyStar. The stars are named
        // after the object inside the template, so the tests look for "Filled(Clone)" and
        // "Empty(Clone)".
        content.AddFile("templates/FilledStar.template.json",
                        R"({"objects": [{"id": 1, "name": "Filled"}]})");
        content.AddFile("templates/EmptyStar.template.json", R"({"objects": [{"id": 1, "name": "Empty"}]})");
    }
    void TearDown() override { Globals::ResetForTests(); }

    // A level button (inactive until `SetActive(true)`) holding the level.
    engine::SceneObject& MakeButton(Zorbel::Levels::LevelData* held) {
        engine::SceneObject& o = world.CreateObject("Level Button", nullptr, false);
        o.AddComponent<Zorbel::Levels::LevelDataContainer>().m_levelData.Reset(held);
        return o;
    }

    // The names of the stars laid out under the button, in sibling order.
    std::vector<std::string> StarsAfterRating(LevelRating stored) {
        // Stored before the button exists, so the rating is in place whenever the widget reads it.
        // Each call builds a new button, so stars from an earlier rating are not counted.
        Globals::SaveData().SetLevelRating(kKey, stored);
        engine::SceneObject& o = MakeButton(&level);
        // A place and an angle away from the origin, so that stars left at the template's own
        // position or rotation fail the checks below.
        o.GetTransform().SetPosition({5, 6, 7});
        o.GetTransform().SetRotation(engine::Euler(0, 45, 0));
        auto& rating = o.AddComponent<SetLevelRating>();
        rating.m_filledStarTemplate.Reset(content.LoadTemplate("FilledStar"));
        rating.m_emptyStarTemplate.Reset(content.LoadTemplate("EmptyStar"));
        rating.m_levelDataContainer.Reset(o.GetComponent<Zorbel::Levels::LevelDataContainer>());
        o.SetActive(true);
        world.Step();
        std::vector<std::string> names;
        for (int i = 0; i < o.GetTransform().ChildCount(); ++i) {
            const engine::Transform& star = *o.GetTransform().GetChild(i);
            names.push_back(star.GetSceneObject().Name());
            // The stars must sit exactly on the button and share its rotation; nothing spreads
            // them out at this stage.
            EXPECT_LT(engine::Distance(star.Position(), engine::Vector3(5, 6, 7)), 1e-4f);
            EXPECT_TRUE(engine::Approximately(star.Rotation(), engine::Euler(0, 45, 0)));
        }
        return names;
    }

    engine::testing::TestWorld world;
    // Declared after the world, because it is fetched from it while the fixture is being built.
    engine::Content& content = engine::Content::Get(world);
    Zorbel::Levels::LevelData level;
};

TEST_F(LevelButtonTest, WidgetsShowTheLockStateAtTheTimeTheyWereEnabled) {
    // Both states are run so that no widget can pass by sitting at its default value.
    for (bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        Globals::SaveData().SetIsLevelUnlocked(kKey, unlocked);
        engine::SceneObject& o = MakeButton(&level);
        auto& button = o.AddComponent<engine::Button>();
        o.AddComponent<SetInteractableIfLevelUnlocked>();
        auto& group = o.AddComponent<engine::CanvasGroup>();
        auto& alpha = o.AddComponent<SetCanvasGroupAlphaIfLevelUnlocked>();
        // Neither value is 0 or 1, so a widget that ignored its fields and used plain visible or
        // invisible would be caught.
        alpha.m_unlockedAlphaValue = 0.9f;
        alpha.m_lockedAlphaValue = 0.3f;
        auto& image = o.AddComponent<engine::Image>();
        o.AddComponent<SetBehaviourEnabledIfLevelUnlocked>().m_behaviourToEnable.Reset(&image);
        engine::SceneObject& lockBadge = world.CreateObject("Badge");
        // Starts in the opposite state to the one expected, which proves that the widget set it.
        lockBadge.SetActive(!unlocked);
        o.AddComponent<SetObjectActiveIfLevelUnlocked>().m_objectToEnable.Reset(&lockBadge);
        // Enabling happens inside this call, so the results can be checked without a world step.
        o.SetActive(true);

        EXPECT_EQ(button.interactable, unlocked);
        EXPECT_FLOAT_EQ(group.alpha(), unlocked ? 0.9f : 0.3f);
        EXPECT_EQ(image.Enabled(), unlocked);
        EXPECT_EQ(lockBadge.ActiveSelf(), unlocked);

        Globals::SaveData().SetIsLevelUnlocked(kKey, !unlocked);  // not followed while enabled
        // The save now says the opposite, but the button keeps what it read when enabled.
        EXPECT_EQ(button.interactable, unlocked);
        // Switching off and on makes the widgets read the save again, so the expectations below
        // are turned round: a level that began unlocked now shows alpha 0.3 and a disabled button.
        o.SetActive(false);
        o.SetActive(true);
        EXPECT_EQ(button.interactable, !unlocked);
        EXPECT_FLOAT_EQ(group.alpha(), unlocked ? 0.3f : 0.9f);
        EXPECT_EQ(image.Enabled(), !unlocked);
        EXPECT_EQ(lockBadge.ActiveSelf(), !unlocked);
    }
}

TEST_F(LevelButtonTest, WidgetWithoutALevelChangesNothingAndSaysSo) {
    engine::SceneObject& o = MakeButton(nullptr);
    auto& button = o.AddComponent<engine::Button>();
    // Set to false beforehand, so a widget that took a missing level for an unlocked one would be
    // noticed.
    button.interactable = false;
    o.AddComponent<SetInteractableIfLevelUnlocked>();
    o.SetActive(true);
    EXPECT_FALSE(button.interactable);
    // The missing level must leave a trace in the log, since nothing on the button itself shows
    // it.
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "has no level to show"));
}

TEST_F(LevelButtonTest, StarsFilledFirstForEveryStoredRating) {
    using Names = std::vector<std::string>;
    // Zero stars still gives three children, all empty: the widget fills up the row and does not
    // leave gaps.
    EXPECT_EQ(StarsAfterRating(LevelRating::ZERO_STARS),
              (Names{"Empty(Clone)", "Empty(Clone)", "Empty(Clone)"}));
    EXPECT_EQ(StarsAfterRating(LevelRating::TWO_STARS),
              (Names{"Filled(Clone)", "Filled(Clone)", "Empty(Clone)"}));
    EXPECT_EQ(StarsAfterRating(LevelRating::THREE_STARS),
              (Names{"Filled(Clone)", "Filled(Clone)", "Filled(Clone)"}));
    // An edited save can hold anything: three stars are laid out all the same.
    EXPECT_EQ(StarsAfterRating(static_cast<LevelRating>(7)),
              (Names{"Filled(Clone)", "Filled(Clone)", "Filled(Clone)"}));
    // Below the range the result is the same as for zero stars, just as 7 gives the same as three.
    // A loop that trusted the number would lay out too many stars or too few.
    EXPECT_EQ(StarsAfterRating(static_cast<LevelRating>(-2)),
              (Names{"Empty(Clone)", "Empty(Clone)", "Empty(Clone)"}));
}

}  // namespace
