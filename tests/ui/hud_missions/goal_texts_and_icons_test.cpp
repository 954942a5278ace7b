// The goal texts and icons of the HUD: progress and target texts, the checks of the progress text,
// the icon each mission kind chooses, and the goal icon collection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/textures/sprite.h"
#include "gameplay/triggers/trigger_collection.h"
#include "tests/ui/hud_missions/hud_missions_test.h"
#include "ui/hud/missions/goal_icon_collection.h"
#include "ui/hud/missions/mission_widgets.h"

namespace {

using hud_missions_test::Progress;
using hud_missions_test::StubState;
using Zorbel::Missions::MissionGoals;
using Zorbel::UI::HUD::GoalIconCollection;
using Zorbel::UI::HUD::SetGoalIcon;
using Zorbel::UI::HUD::SetGoalText;
using Zorbel::UI::HUD::SetTextToTargetGoal;
using Zorbel::XML::GoalType;

// Most checks here read the Text or Image beside a widget and not the widget itself, so the
// fixture remembers the scene object of the widget made last.
class GoalTextsAndIconsTest : public hud_missions_test::HudMissionsTest {
  protected:
    // Puts the sentinel "authored" into the Text on the widget's object. A test that later still
    // reads "authored" has proved that the widget wrote nothing, which an empty text could not
    // show as clearly.
    template <class T>
    engine::Text& TextWidget(MissionGoals slot) {
        Widget<T>(slot);
        engine::Text* text = lastWidget->GetComponent<engine::Text>();
        text->SetText("authored");
        return *text;
    }

    // Hides the base version in order to record the object. The qualified call is needed: without
    // it the function would call itself without end.
    template <class T>
    T& Widget(MissionGoals slot) {
        T& widget = HudMissionsTest::Widget<T>(slot);
        lastWidget = &widget.GetSceneObject();
        return widget;
    }

    // The asset store takes ownership of the sprite and the caller keeps a reference. The downcast
    // holds because the object handed over was created as a Sprite on the same line.
    engine::Sprite& MakeSprite(const std::string& name) {
        return static_cast<engine::Sprite&>(
            Files().AddAsset("Sprites/" + name, std::make_unique<engine::Sprite>()));
    }

    // Matches on part of a message, so the cases can name the telling part of an error without
    // repeating the whole log line.
    std::size_t Errors(const std::string& text) {
        return world.Logs().CountContaining(engine::LogLevel::Error, text);
    }

    // Null until the first Widget call and replaced by each later one, so read it right after
    // making the widget it should belong to.
    engine::SceneObject* lastWidget = nullptr;
};

// Both widgets sit on the same slot and read the same condition, so the difference between them
// comes from when each one asks for its text.
TEST_F(GoalTextsAndIconsTest, ProgressTextFollowsProgressAndTargetTextIsSetOnce) {
    StubState state;
    LevelGoal(MissionGoals::MISSION_THREE, state, "goal");
    Tracker(MissionGoals::MISSION_THREE);
    engine::Text& progress = TextWidget<SetGoalText>(MissionGoals::MISSION_THREE);
    engine::Text& target = TextWidget<SetTextToTargetGoal>(MissionGoals::MISSION_THREE);

    world.Step();
    EXPECT_EQ(progress.text, "0 / 3");
    EXPECT_EQ(target.text, "Defeat 3 enemies");

    // The stub condition holds a pointer to this state, so both edits are visible to the widgets
    // at once. The progress text has to move from "0 / 3" to "2 / 3", while the target text has to
    // ignore the new goal.
    state.progress = "2 / 3";
    state.goal = "Defeat 5 enemies";
    Progress();
    EXPECT_EQ(progress.text, "2 / 3");
    // Extra frames and a second event rule out a target text that merely updates late.
    world.StepFrames(3);
    Progress();
    EXPECT_EQ(target.text, "Defeat 3 enemies") << "the target text is set when it starts only";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

// Three different gaps in the chain from slot to mission to condition must each give their own
// error, and a widget that failed once must still react to later events.
TEST_F(GoalTextsAndIconsTest, ProgressTextNamesTheSlotAndWhatIsMissingOnEveryEventAndKeepsListening) {
    // MISSION_ONE: no mission object at all. DAILY: a mission object while the save holds no daily
    // mission. MISSION_THREE: a goal asset without condition.
    Tracker(MissionGoals::DAILY);
    // Added by hand because LevelGoal would fill in m_condition, and this case needs a mission
    // whose condition reference stays empty.
    auto& bare = static_cast<Zorbel::Missions::MissionAsset&>(
        Files().AddAsset("Missions/Bare", std::make_unique<Zorbel::Missions::MissionAsset>(), "bare"));
    GoalRef(MissionGoals::MISSION_THREE).Reset(&bare);
    Tracker(MissionGoals::MISSION_THREE);

    struct Case {
        MissionGoals slot;
        const char* error;
    };
    // The order matters further down: index 1 is the daily slot, which gets its mission at the end
    // of the test.
    const Case cases[] = {
        {MissionGoals::MISSION_ONE, "slot MISSION_ONE: there is no mission object of that slot"},
        {MissionGoals::DAILY, "slot DAILY: its mission source has no mission"},
        {MissionGoals::MISSION_THREE, "slot MISSION_THREE: its mission has no condition"},
    };
    // Both lists run parallel to the cases, so one index gives the slot, its error and its two
    // texts.
    std::vector<engine::Text*> progressTexts, targetTexts;
    for (const Case& c : cases) {
        progressTexts.push_back(&TextWidget<SetGoalText>(c.slot));
        targetTexts.push_back(&TextWidget<SetTextToTargetGoal>(c.slot));
    }
    world.Step();
    Progress();
    Progress();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        // One start plus two Progress calls give three errors for each slot.
        EXPECT_EQ(Errors(cases[i].error), 3u) << "one on start and one per event";
        EXPECT_EQ(progressTexts[i]->text, "authored");
        EXPECT_EQ(targetTexts[i]->text, "authored");
    }
    // Three slots with three errors each make nine. The target text widgets share these slots, so
    // the total also shows that they stay silent about a missing mission.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 9u) << "nothing else is logged";

    // The daily mission arrives: the same widget shows it on the next event.
    StubState daily;
    daily.progress = "1 / 3";
    XmlMissionOf(MissionGoals::DAILY, daily, GoalType::DEFEAT_NUM_ENEMIES);
    Progress();
    // Neither the mission object nor the widget was made anew. The text can change only if the
    // failed lookups left the widget listening and the mission is looked up again on the event.
    EXPECT_EQ(progressTexts[1]->text, "1 / 3");
    // Still three after the third event, so the lookup that succeeded added no error.
    EXPECT_EQ(Errors(cases[1].error), 3u);
}

// Level goals take the picture from their own condition asset, provided the trigger collection
// lists it. Daily and weekly missions take it from the icon collection by goal kind. Where no
// picture is found, the authored sprite has to stay.
TEST_F(GoalTextsAndIconsTest, EachMissionKindChoosesItsIconSource) {
    engine::Sprite& authored = MakeSprite("Authored");
    engine::Sprite& levelGoalPicture = MakeSprite("LevelGoal");
    engine::Sprite& comboPicture = MakeSprite("Combo");

    // Level goals: MISSION_ONE's condition asset is in the collection, MISSION_TWO's is not.
    StubState state;
    Zorbel::Triggers::BaseTriggerAsset& listed = LevelGoal(MissionGoals::MISSION_ONE, state, "listed");
    listed.m_goalIcon.Reset(&levelGoalPicture);
    // The unlisted condition carries the same picture as the listed one, so membership in the
    // collection is the one thing that can tell the two cases apart.
    LevelGoal(MissionGoals::MISSION_TWO, state, "unlisted").m_goalIcon.Reset(&levelGoalPicture);
    auto& triggers = static_cast<Zorbel::Triggers::TriggerCollection&>(
        Files().AddAsset("Conditions/All", Zorbel::Triggers::TriggerCollection::Make({&listed})));

    // Daily and weekly: the combo kind has a picture, the enemies kind an empty slot.
    auto icons = std::make_unique<GoalIconCollection>();
    // One slot for each goal kind, each starting as an empty reference. The numeric value of the
    // kind is the index, so a shorter list would make the next line write out of bounds.
    icons->m_goalIcons.resize(Globals::GoalTypes().size());
    icons->m_goalIcons[static_cast<std::size_t>(GoalType::REACH_NUM_COMBO)].Reset(&comboPicture);
    auto& collection = static_cast<GoalIconCollection&>(Files().AddAsset("Icons/Goals", std::move(icons)));
    // Daily and weekly can share one state, because the icon depends on the goal kind and not on
    // what the condition answers.
    XmlMissionOf(MissionGoals::DAILY, state, GoalType::REACH_NUM_COMBO);
    XmlMissionOf(MissionGoals::WEEKLY, state, GoalType::DEFEAT_NUM_ENEMIES);

    struct Case {
        const char* name;
        MissionGoals slot;
        engine::Sprite* expected;
    };
    const Case cases[] = {
        {"level goal listed in the conditions", MissionGoals::MISSION_ONE, &levelGoalPicture},
        {"level goal missing from the conditions", MissionGoals::MISSION_TWO, &authored},
        {"level goal slot without mission object", MissionGoals::MISSION_THREE, &authored},
        {"daily goal kind with a picture", MissionGoals::DAILY, &comboPicture},
        {"weekly goal kind without a picture", MissionGoals::WEEKLY, &authored},
    };
    std::vector<engine::Image*> images;
    for (const Case& c : cases) {
        // Leaving out this one mission object is what creates the "without mission object" case.
        if (c.slot != MissionGoals::MISSION_THREE) Tracker(c.slot);
        auto& widget = Widget<SetGoalIcon>(c.slot);
        widget.m_allTriggers.Reset(&triggers);
        widget.m_allGoalIcons.Reset(&collection);
        images.push_back(lastWidget->GetComponent<engine::Image>());
        // Set before the step in which the widget starts. Done afterwards, it would overwrite the
        // icon the widget chose.
        images.back()->sprite.Reset(&authored);
    }
    world.Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(images[i]->sprite.Get(), cases[i].expected);
    }
}

// Two daily objects exist, and just the second holds a mission. The icon widget searches on until
// it finds one, while the target text widget stops at the first object.
TEST_F(GoalTextsAndIconsTest, IconSkipsMissionObjectsWithoutAMissionWhereTheTargetTextDoesNot) {
    engine::Sprite& authored = MakeSprite("Authored");
    engine::Sprite& comboPicture = MakeSprite("Combo");
    auto icons = std::make_unique<GoalIconCollection>();
    icons->m_goalIcons.resize(Globals::GoalTypes().size());
    icons->m_goalIcons[static_cast<std::size_t>(GoalType::REACH_NUM_COMBO)].Reset(&comboPicture);
    auto& collection = static_cast<GoalIconCollection&>(Files().AddAsset("Icons/Goals", std::move(icons)));

    // The first daily object never had a mission; the second keeps the one it read before the
    // save let go of it.
    StubState state;
    Tracker(MissionGoals::DAILY);
    auto& second = Tracker(MissionGoals::DAILY);
    XmlMissionOf(MissionGoals::DAILY, state, GoalType::REACH_NUM_COMBO);
    // More than a check: this call makes the second object read the daily mission and keep it. It
    // has to run between setting the mission and clearing it from the save.
    ASSERT_NE(second.Mission(), nullptr);
    // The first object has not been asked yet, so from here on it finds no mission when a widget
    // asks it.
    Save().SetDailyMission(nullptr);

    auto& icon = Widget<SetGoalIcon>(MissionGoals::DAILY);
    icon.m_allGoalIcons.Reset(&collection);
    engine::Image* image = lastWidget->GetComponent<engine::Image>();
    image->sprite.Reset(&authored);
    engine::Text& target = TextWidget<SetTextToTargetGoal>(MissionGoals::DAILY);
    world.Step();
    EXPECT_EQ(image->sprite.Get(), &comboPicture);
    EXPECT_EQ(target.text, "authored") << "the target text takes the first object of the slot";
}

// Pictures pair with goal kinds by position. The list here has three entries for positions 0, 1
// and 2, with a null in the middle, so it covers a hit, a gap and kinds beyond the end.
TEST_F(GoalTextsAndIconsTest, CollectionPairsKindsWithPicturesUpToTheShorterListAndSkipsEmptySlots) {
    Files().AddFile("assets/Sprites/A.asset.json", R"({"type": "engine.Sprite", "fields": {}})");
    Files().AddFile("assets/Sprites/B.asset.json", R"({"type": "engine.Sprite", "fields": {}})");
    Files().AddFile("assets/Icons/Short.asset.json",
                    R"({"type": "Zorbel.UI.HUD.GoalIconCollection", "fields": {
        "m_goalIcons": [{"asset": "Sprites/A"}, null, {"asset": "Sprites/B"}]}})");
    auto* a = Files().LoadAsset<engine::Sprite>("Sprites/A");
    auto* b = Files().LoadAsset<engine::Sprite>("Sprites/B");
    auto* loaded = Files().LoadAsset<GoalIconCollection>("Icons/Short");
    ASSERT_NE(loaded, nullptr);

    struct Case {
        GoalType type;
        bool found;
        engine::Sprite* sprite;
    };
    const Case cases[] = {
        {GoalType::COLLECT_PRISMEX_TOKENS, true, a},
        {GoalType::DEFEAT_NUM_DAMAGE_BOOST_BOTS, false, nullptr},  // empty slot
        {GoalType::DEFEAT_NUM_ENEMIES_AS_JARN, true, b},
        {GoalType::DEFEAT_NUM_ENEMIES_AS_BOULDRON, false, nullptr},  // past the list
        {GoalType::REACH_NUM_COMBO, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Starts as a valid sprite, so the misses prove that TryGetIcon clears its output to null
        // and does not just leave it alone.
        engine::Sprite* sprite = a;
        EXPECT_EQ(loaded->TryGetIcon(c.type, sprite), c.found);
        EXPECT_EQ(sprite, c.sprite);
    }

    // More pictures than kinds: the last kind takes its own, the extra one is left over.
    GoalIconCollection longer;
    // With n kinds there are n + 1 slots: index n - 1 belongs to the last kind and index n to
    // none. An offset of one would return a instead of b.
    longer.m_goalIcons.resize(Globals::GoalTypes().size() + 1);
    longer.m_goalIcons[Globals::GoalTypes().size() - 1].Reset(b);
    longer.m_goalIcons.back().Reset(a);
    engine::Sprite* sprite = nullptr;
    EXPECT_TRUE(longer.TryGetIcon(GoalType::REACH_NUM_COMBO, sprite));
    EXPECT_EQ(sprite, b);

    GoalIconCollection empty;
    // The variable still holds b from the lookup before, so the null below shows that an empty
    // list clears it too.
    EXPECT_FALSE(empty.TryGetIcon(GoalType::COLLECT_PRISMEX_TOKENS, sprite));
    EXPECT_EQ(sprite, nullptr);
}

}  // namespace
