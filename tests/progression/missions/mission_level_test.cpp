// Missions through a whole run of the project's minimal level: the mission objects track their
// conditions while the level plays, stop at game over, and the results flow pays the met level
// goals once and lets the objects end with the results scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/bundles/bundle_manager.h"
#include "core/events/event_dispatcher.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/health.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/progress_triggers.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_slots.h"
#include "progression/missions/reward_completed_missions.h"
#include "tests/progression/missions/missions_test_support.h"

namespace {

using namespace Zorbel::Missions;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Triggers::EnemiesDefeatedTrigger;
using Zorbel::XML::Goal;
using Zorbel::XML::Reward;

// Climbs from this source file through missions, progression and tests to the project root. Moving
// the file to another depth means changing the number of steps, and the source tree has to be
// present when the test runs.
std::filesystem::path ProjectContent() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

void Raise(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

// The first level with three goals: defeat one enemy (10 tokens), stay within an 8 s time attack
// (100 tokens), defeat five enemies (1000 tokens).
class MissionLevelTest : public missions_test::MissionsTest {
  protected:
    // The project's real content is opened first and the test's own assets are added to it, so the
    // level plays with its real scene and waves but with goals whose numbers the tests know.
    void SetUp() override {
        MissionsTest::SetUp();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
        ASSERT_TRUE(content.Open(ProjectContent()));
        // Each reward is a different power of ten, so a total tells which goals were paid: 110 can
        // only be the first and the second.
        AddReward("Ten", 10);
        AddReward("Hundred", 100);
        AddReward("Thousand", 1000);
        content.AddFile(
            "assets/MissionTest/Rewards.asset.json",
            R"({"type": "Zorbel.Rewards.RewardCollection", "guid": "rewards", "fields": {"m_rewardAssets": [
                            {"asset": "MissionTest/Ten"}, {"asset": "MissionTest/Hundred"},
                            {"asset": "MissionTest/Thousand"}]}})");
        content.AddFile("assets/MissionTest/DefeatOne.asset.json",
                        R"({"type": "Zorbel.Triggers.EnemiesDefeatedAsset", "guid": "defeat-one",
                            "fields": {"m_numEnemiesToDefeat": 1}})");
        content.AddFile("assets/MissionTest/DefeatFive.asset.json",
                        R"({"type": "Zorbel.Triggers.EnemiesDefeatedAsset", "guid": "defeat-five",
                            "fields": {"m_numEnemiesToDefeat": 5}})");
        content.AddFile(
            "assets/MissionTest/Quick.asset.json",
            R"({"type": "Zorbel.Triggers.TimeAttackAsset", "guid": "quick", "fields": {"m_duration": 8}})");
        AddGoal("GoalOne", "Ten", "DefeatOne");
        AddGoal("GoalTwo", "Hundred", "Quick");
        AddGoal("GoalThree", "Thousand", "DefeatFive");
        // Takes the place of the project's first level. The daily mission is not part of it; tests
        // put that one into the save.
        content.AddFile("assets/MissionTest/Level.asset.json",
                        R"({"type": "Zorbel.Levels.LevelData", "guid": "mission-level", "fields": {
                            "m_name": "Level 1", "m_chapter": 0, "m_levelType": 0, "m_mainScene": "Main",
                            "m_waveCollection": {"asset": "Waves/Level1Waves"}, "m_nextLevel": {"asset": "Levels/Level2"},
                            "m_goalOne": {"asset": "MissionTest/GoalOne"}, "m_goalTwo": {"asset": "MissionTest/GoalTwo"},
                            "m_goalThree": {"asset": "MissionTest/GoalThree"}}})");
        level = content.LoadAsset<Zorbel::Levels::LevelData>("MissionTest/Level");
        ASSERT_NE(level, nullptr);
        // The level data has to be in its persistent object before the scene loads, since the
        // scene and the mission objects of Slot() are to work with this level and not with a
        // default.
        ASSERT_NE(Zorbel::Levels::LevelDataContainer::UpdatePersistentObject(level), nullptr);
        scenes.LoadScene("Level");
    }
    void TearDown() override {
        MissionsTest::TearDown();
        Zorbel::AssetBundles::BundleManager::ResetForTests();
    }
    // `name` serves as both file name and guid. The raw string is closed and reopened around the
    // values put in, which is why its pieces look unbalanced.
    void AddReward(const std::string& name, int tokens) {
        content.AddFile("assets/MissionTest/" + name + ".asset.json",
                        R"({"type": "Zorbel.Rewards.PrismexTokenReward", "guid": ")" + name +
                            R"(", "fields": {"m_numPrismexTokens": )" + std::to_string(tokens) + "}}");
    }
    // `reward` and `condition` are bare names of assets in the MissionTest folder. They are
    // resolved when the level is loaded, so all of them have to be added before that.
    void AddGoal(const std::string& name, const std::string& reward, const std::string& condition) {
        content.AddFile("assets/MissionTest/" + name + ".asset.json",
                        R"({"type": "Zorbel.Missions.MissionAsset", "guid": ")" + name +
                            R"(", "fields": {"m_reward": {"asset": "MissionTest/)" + reward +
                            R"("}, "m_condition": {"asset": "MissionTest/)" + condition + R"("}}})");
    }

    // Asks before each step, so a condition that already holds costs no frame, and asks once more
    // at the end, so one met by the last step still counts. `done` is called repeatedly and must
    // have no side effects.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
        return done();
    }
    // An object that carries the tag but is inactive, itself or through a parent, does not count
    // as an enemy in play.
    engine::SceneObject* Enemy() const {
        engine::SceneObject* enemy = world.FindWithTag("Enemy");
        return enemy && enemy->ActiveInHierarchy() ? enemy : nullptr;
    }
    void PlayUntilTheEnemyComes() {
        ASSERT_TRUE(StepUntil([&] { return Enemy() != nullptr; }));
        world.StepFrames(2);
    }
    // Goes through the enemy's own Health component with a large hit, so the defeat reaches the
    // missions by the game's own path and is not reported by the test.
    void DefeatTheEnemy() {
        engine::SceneObject* enemy = Enemy();
        ASSERT_NE(enemy, nullptr);
        Zorbel::Gameplay::DamageInfo hit;
        hit.DamageAmount = 1000.0f;
        enemy->GetComponent<Zorbel::Gameplay::Health>()->ApplyDamage(hit);
    }
    // A mission object of the level for `slot`, kept across scene loads as designers set it up.
    MissionSource& Slot(MissionGoals slot, bool cleanupOnQuit = false) {
        // Created inactive, so that the slot is set and the object has moved to the persistent
        // scene before its components start. The persistent scene is what lets it outlive the
        // change to the results.
        engine::SceneObject& o = world.CreateObject("mission", nullptr, false);
        o.SetTag(MISSION_TRACKER_TAG);
        o.AddComponent<Zorbel::Levels::InstantiateOrGetLevelData>();
        o.AddComponent<MissionGoalsInfo>().m_levelGoal = slot;
        MissionSource& source = o.AddComponent<MissionSource>();
        o.AddComponent<MissionTracker>();
        if (cleanupOnQuit) o.AddComponent<CleanupMissionTrackerOnQuit>();
        EXPECT_TRUE(scenes.MoveObjectToScene(o, scenes.PersistentScene()));
        o.SetActive(true);
        return source;
    }
    // Gives -1 for no mission, no condition or a condition of another type, which keeps these
    // apart from a real count of 0.
    static int Defeated(IMission* mission) {
        auto* condition = mission ? dynamic_cast<EnemiesDefeatedTrigger*>(mission->Condition()) : nullptr;
        return condition ? condition->NumEnemiesDefeated() : -1;
    }
    static bool Tracking(MissionSource& source) {
        return source.GetComponent<MissionTracker>()->IsTracking();
    }
    // The collection lists just the rewards of the three level goals. The object belongs to the
    // active scene, so a test makes it after loading the results.
    RewardCompletedMissions& Payer() {
        auto& payer = world.CreateObject("payer").AddComponent<RewardCompletedMissions>();
        payer.m_allRewards.Reset(content.LoadAsset<Zorbel::Rewards::RewardCollection>("MissionTest/Rewards"));
        return payer;
    }

    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    Zorbel::Levels::LevelData* level = nullptr;
};

TEST_F(MissionLevelTest, WonLevelPaysTheMetGoalsOnceAndTheObjectsEndWithTheResults) {
    // The daily mission is met by the same single defeat. Its reward of 7 would show up in the
    // total if the results flow paid it by mistake.
    Save().SetDailyMission(MakeFromXml(missions_test::DefeatEnemies(1, Reward(7))));
    PlayUntilTheEnemyComes();
    MissionSource& one = Slot(MissionGoals::MISSION_ONE);
    MissionSource& two = Slot(MissionGoals::MISSION_TWO);
    MissionSource& three = Slot(MissionGoals::MISSION_THREE);
    MissionSource& daily = Slot(MissionGoals::DAILY);
    world.Step();
    for (MissionSource* s : {&one, &two, &three, &daily}) EXPECT_TRUE(Tracking(*s));

    DefeatTheEnemy();
    world.Step();
    EXPECT_EQ(Defeated(one.Mission()), 1);
    EXPECT_EQ(Defeated(three.Mission()), 1);
    // A new view on the saved record, not the mission object's own, so the count it shows must
    // have been written to the save.
    XmlMissionView record(Save().DailyMission());
    EXPECT_EQ(Defeated(&record), 1) << "the daily progress lands in the save record";
    ASSERT_TRUE(StepUntil([&] { return !Tracking(one); }, 20)) << "game over stops the tracking";
    for (MissionSource* s : {&two, &three, &daily}) EXPECT_FALSE(Tracking(*s));

    scenes.LoadScene("Results");
    // 10 seconds is longer than the 8 of the time attack, so the goal would fail here if its clock
    // still ran.
    world.StepSeconds(10.0f);
    ASSERT_NE(one.Mission(), nullptr) << "the mission objects live on into the results";
    EXPECT_TRUE(two.Mission()->Condition()->IsSatisfied()) << "the time attack no longer runs";

    RewardCompletedMissions& payer = Payer();
    const int before = Save().NumPrismexTokens();
    payer.ClaimRewards();
    // 10 for the defeat and 100 for the time attack. The goal of five enemies stands at 1 and pays
    // nothing.
    EXPECT_EQ(Save().NumPrismexTokens(), before + 110);
    // The second claim must add nothing, as the paid missions are marked as claimed.
    payer.ClaimRewards();
    EXPECT_EQ(Save().NumPrismexTokens(), before + 110);
    EXPECT_TRUE(one.Mission()->IsRewardClaimed());
    EXPECT_TRUE(two.Mission()->IsRewardClaimed());
    EXPECT_FALSE(three.Mission()->IsRewardClaimed());
    EXPECT_FALSE(Save().DailyMission()->RewardClaimed()) << "the daily mission is paid by its own task";

    // Until this call the objects survive scene loads. Afterwards they go with the results scene,
    // so loading it once more has to remove them; the extra frames leave time for the destruction.
    payer.CleanupMissions();
    scenes.LoadScene("Results");
    world.StepFrames(2);
    EXPECT_TRUE(world.FindGameObjectsWithTag(MISSION_TRACKER_TAG).empty());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(MissionLevelTest, ResetDuringTheLevelCountsEachDefeatOnce) {
    PlayUntilTheEnemyComes();
    MissionSource& three = Slot(MissionGoals::MISSION_THREE);
    world.Step();
    ASSERT_TRUE(Tracking(three));
    // Two resets while tracking already runs. If each one subscribed to the events again without
    // letting go first, the single defeat below would be counted more than once.
    Raise(GameEvents::GAME_RESET);
    Raise(GameEvents::GAME_RESET);
    EXPECT_TRUE(Tracking(three));
    DefeatTheEnemy();
    world.Step();
    EXPECT_EQ(Defeated(three.Mission()), 1);

    // After game over a reset starts the tracking again.
    ASSERT_TRUE(StepUntil([&] { return !Tracking(three); }, 20));
    Raise(GameEvents::GAME_RESET);
    EXPECT_TRUE(Tracking(three));
}

TEST_F(MissionLevelTest, TokensGainedAfterAQuitDoNotCount) {
    // The target of 500 is far above the 105 tokens gained in this test, so the mission stays
    // unmet and its count can go on moving if tracking does not stop.
    Save().SetDailyMission(
        MakeFromXml(Zorbel::XML::Mission(Goal::MakeCollectPrismexTokensGoal(500, Reward()), Reward(7))));
    PlayUntilTheEnemyComes();
    // This slot also gets the component that cleans up on a quit; without it the object would stay
    // in the persistent scene.
    MissionSource& daily = Slot(MissionGoals::DAILY, true);
    world.Step();
    auto* tokens = dynamic_cast<Zorbel::Triggers::PrismexTokenTrigger*>(daily.Mission()->Condition());
    ASSERT_NE(tokens, nullptr);
    // The trigger counts gains and not the balance: raising the saved number by 5 gives 5,
    // whatever it was before.
    Save().SetNumPrismexTokens(Save().NumPrismexTokens() + 5);
    EXPECT_EQ(tokens->NumPrismexTokens(), 5);

    Raise(GameEvents::GAME_OVER_QUIT);
    EXPECT_FALSE(Tracking(daily));
    EXPECT_EQ(daily.GetSceneObject().SceneId(), scenes.GetActiveScene().Handle())
        << "a quit lets the mission object end with the active scene";
    Save().SetNumPrismexTokens(Save().NumPrismexTokens() + 50);
    EXPECT_EQ(tokens->NumPrismexTokens(), 5);

    scenes.LoadScene("Results");
    world.StepFrames(2);
    EXPECT_TRUE(world.FindGameObjectsWithTag(MISSION_TRACKER_TAG).empty());
    // The mission object is gone by now, so this change must not reach its trigger through a
    // leftover subscription. The count is read through a new view, because `tokens` was obtained
    // from the removed object's mission.
    Save().SetNumPrismexTokens(Save().NumPrismexTokens() + 50);
    XmlMissionView view(Save().DailyMission());
    EXPECT_EQ(dynamic_cast<Zorbel::Triggers::PrismexTokenTrigger*>(view.Condition())->NumPrismexTokens(), 5);
}

}  // namespace
