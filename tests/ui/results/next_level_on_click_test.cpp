/*
 * Checks what a click on the results screen's "Next" button does: which level is held afterwards
 * and which scene is loaded. The fixture builds three tiny scenes, a loading screen and a small
 * graph of linked levels in memory. A test may put a level in the persistent holder, then clicks,
 * and sends the event that lets the loading screen go on to the load. The click decides the level
 * and the scene changes only later, so the two are checked separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/bundles/bundle_manager.h"
#include "core/events/event_dispatcher.h"
#include "core/levels/level_data.h"
#include "core/loading/loading_screen.h"
#include "engine/content/scene_manager.h"
#include "gameplay/level/level_data_container.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/results/results_widgets.h"

namespace {

using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Levels::Chapter;
using Zorbel::Levels::LevelData;
using Zorbel::Levels::LevelDataContainer;
using Zorbel::Levels::LevelTypes;
using Zorbel::UI::Results::NextLevelOnClick;

// clang-format off
const char* kLoadingTemplate = R"({"objects": [{"id": 1, "name": "Loading Screen", "tag": "LoadingScreen",
    "components": [{"id": 2, "type": "engine.Animator", "fields": {"controller": {"asset": "Anim/Loading"}}},
                   {"id": 3, "type": "Zorbel.Loading.LoadingScreen", "fields": {"m_animator": {"ref": 2}}}]}]})";
const char* kLoadingController = R"({"type": "engine.AnimatorController", "fields": {
    "parameters": [{"name": "IsLoading", "type": "bool"}], "states": [{"name": "Idle"}]}})";
// clang-format on

std::string OneObjectScene(const std::string& name) {
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

// Which level the results screen was reached from.
enum class Held { DEFAULT_LESS_REGULAR, REGULAR_WITH_NEXT, REGULAR_WITH_LOCKED_NEXT, BOSS, ENDLESS, NOTHING };

// `name` also becomes the generated test's name, so it must be unique and made of letters and
// digits only.
struct Case {
    const char* name;
    Held held;
    const char* expectedLevel;
    const char* expectedScene;
};

// googletest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class NextLevelOnClickTest : public ui_screen_test::ScreenTest {
  protected:
    NextLevelOnClickTest() {
        // The manager is reached through static calls, not through the world, so it is reset here
        // and in the destructor to keep tests apart.
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        engine::ProjectSettings settings;
        settings.scenes = {"scenes/Results.scene.json", "scenes/LevelLoading.scene.json",
                           "scenes/Menu.scene.json"};
        Files().SetSettings(settings);
        Files().AddFile("scenes/Results.scene.json", OneObjectScene("ResultsRoot"));
        Files().AddFile("scenes/LevelLoading.scene.json", OneObjectScene("LevelLoadingRoot"));
        Files().AddFile("scenes/Menu.scene.json", OneObjectScene("MenuRoot"));
        Files().AddFile("assets/Anim/Loading.asset.json", kLoadingController);
        Files().AddFile("templates/LoadingScreen.template.json", kLoadingTemplate);
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
        scenes.LoadScene("Results");
        world.Step();
        // Loading the results scene has itself been recorded; clearing leaves only the changes a
        // test causes.
        loaded.clear();

        // Levels are made from the end of the chain backwards, because each needs its successor to
        // exist: 1-1 leads to 1-2, which leads to 1-3, which has none.
        defaultLevel = MakeLevel("Default", Chapter::ONE, LevelTypes::ONE);
        third = MakeLevel("1-3", Chapter::ONE, LevelTypes::THREE);
        second = MakeLevel("1-2", Chapter::ONE, LevelTypes::TWO, third);
        first = MakeLevel("1-1", Chapter::ONE, LevelTypes::ONE, second);
        lockedNext = MakeLevel("2-1", Chapter::TWO, LevelTypes::ONE);
        beforeLocked = MakeLevel("1-6", Chapter::ONE, LevelTypes::SIX, lockedNext);
        // Boss and endless levels do get a successor, so when a test sees them stay put it is not
        // for lack of one.
        boss = MakeLevel("1-B", Chapter::ONE, LevelTypes::BOSS, first);
        endless = MakeLevel("1-E", Chapter::ONE, LevelTypes::ENDLESS, first);
        // The save's keys are spelled with spaces, unlike the level names. 2-1 gets no entry,
        // which makes it the locked successor of 1-6.
        Save().UnlockLevel("1 - 2");
        Save().UnlockLevel("1 - 3");
    }
    ~NextLevelOnClickTest() override { Zorbel::AssetBundles::BundleManager::ResetForTests(); }

    LevelData* MakeLevel(const std::string& name, Chapter chapter, LevelTypes type,
                         LevelData* next = nullptr) {
        auto level = std::make_unique<LevelData>();
        level->m_name = name;
        level->m_chapter = chapter;
        level->m_levelType = type;
        level->m_nextLevel.Reset(next);
        return static_cast<LevelData*>(&Files().AddAsset("Levels/" + name, std::move(level)));
    }

    // The "Next" button with its scene changer, on the results screen.
    engine::Button& MakeNextButton() {
        engine::SceneObject& object = MakeElement("Next", {540, 300}, nullptr, false);
        object.AddComponent<Zorbel::Loading::InstantiateOrGetLoadingScreen>().m_loadingScreenTemplate.Reset(
            Files().LoadTemplate("LoadingScreen"));
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        auto& next = object.AddComponent<NextLevelOnClick>();
        next.m_defaultData.Reset(defaultLevel);
        next.m_nextLevelScene = "LevelLoading";
        next.m_noNextLevelScene = "Menu";
        object.SetActive(true);
        world.Step();  // Start: it listens to its button
        return button;
    }

    // Null means no tagged holder, a holder without the container, or a container with no level.
    LevelData* HeldLevel() const {
        engine::SceneObject* holder = world.FindWithTag(Zorbel::Levels::LEVEL_DATA_TAG);
        auto* container = holder ? holder->GetComponent<LevelDataContainer>() : nullptr;
        return container ? container->Data() : nullptr;
    }

    // The loading screen has covered the screen: the change goes on to the load.
    void FinishChange() {
        // The stub controller has only an idle state, so the event is sent by hand; the steps
        // after it give the load time to finish.
        Globals::EventDispatcher().DispatchEvent(Message(GameEvents::LOADING_ANIMATION_IN_EXIT));
        world.StepFrames(3);
    }

    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    std::vector<std::string> loaded;
    LevelData* defaultLevel = nullptr;
    LevelData* first = nullptr;
    LevelData* second = nullptr;
    LevelData* third = nullptr;
    LevelData* beforeLocked = nullptr;
    LevelData* lockedNext = nullptr;
    LevelData* boss = nullptr;
    LevelData* endless = nullptr;
};

class NextLevelCases : public NextLevelOnClickTest, public ::testing::WithParamInterface<Case> {
  protected:
    LevelData* LevelFor(Held held) {
        switch (held) {
            case Held::DEFAULT_LESS_REGULAR:
                return third;
            case Held::REGULAR_WITH_NEXT:
                return first;
            case Held::REGULAR_WITH_LOCKED_NEXT:
                return beforeLocked;
            case Held::BOSS:
                return boss;
            case Held::ENDLESS:
                return endless;
            case Held::NOTHING:
                break;
        }
        return nullptr;
    }
};

TEST_P(NextLevelCases, ClickHoldsTheRightLevelAndChangesToTheRightScene) {
    const Case& c = GetParam();
    // For NOTHING no holder is made at all, so the click itself has to create one.
    if (c.held != Held::NOTHING) LevelDataContainer::UpdatePersistentObject(LevelFor(c.held));
    engine::Button& next = MakeNextButton();
    ASSERT_TRUE(ui.Click(next)) << ui.LastFailure();

    // Read before the loading event: the click has already settled the held level while the old
    // scene is still there.
    LevelData* held = HeldLevel();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Name(), c.expectedLevel);
    FinishChange();
    EXPECT_EQ(loaded, std::vector<std::string>{c.expectedScene});
    ASSERT_NE(HeldLevel(), nullptr) << "the held level outlives the scene change";
    EXPECT_EQ(HeldLevel()->Name(), c.expectedLevel);
}

// Only an unlocked successor is taken: 1-1 moves to 1-2, whereas 1-6 is held again because 2-1 is
// locked, and the level scene loads either way.
INSTANTIATE_TEST_SUITE_P(
    NextLevelOnClick, NextLevelCases,
    ::testing::Values(
        Case{"RegularLevelMovesToItsNextLevel", Held::REGULAR_WITH_NEXT, "1-2", "LevelLoading"},
        Case{"RegularLevelWithoutNextTakesTheDefault", Held::DEFAULT_LESS_REGULAR, "Default", "LevelLoading"},
        Case{"LockedNextLevelIsNotTaken", Held::REGULAR_WITH_LOCKED_NEXT, "1-6", "LevelLoading"},
        Case{"BossLevelStaysAndGoesToTheOtherScene", Held::BOSS, "1-B", "Menu"},
        Case{"EndlessLevelStaysAndGoesToTheOtherScene", Held::ENDLESS, "1-E", "Menu"},
        Case{"MissingHolderIsMadeWithTheDefault", Held::NOTHING, "Default", "LevelLoading"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST_F(NextLevelOnClickTest, DoubleTapMakesOneChangeAndMovesOneLevel) {
    LevelDataContainer::UpdatePersistentObject(first);
    engine::Button& next = MakeNextButton();
    ASSERT_TRUE(ui.Click(next)) << ui.LastFailure();
    // The step puts the second tap in a later frame, while the change still waits for the loading
    // event.
    world.Step();
    ASSERT_TRUE(ui.Click(next)) << ui.LastFailure();
    // 1-3 is unlocked, so a second move would not be stopped by a lock and would show up here as
    // `third`.
    EXPECT_EQ(HeldLevel(), second) << "the second tap did not move on again";
    FinishChange();
    // Extra frames give a wrongly queued second load the chance to appear in the list.
    world.StepFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"LevelLoading"});
    EXPECT_EQ(HeldLevel(), second);
}

}  // namespace
