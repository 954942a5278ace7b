// The preview icon of a mission's reward: which icon each reward kind shows for a level goal and for
// a daily mission, asked through the mission itself, and that a filter or head preview is the one
// that paying would unlock now.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/log.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/scene_object.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/reward_completed_missions.h"
#include "progression/rewards/get_icon_for_reward.h"
#include "tests/progression/missions/missions_test_support.h"

namespace {

using namespace Zorbel::Missions;
using Zorbel::Rewards::GetIconForReward;
using Zorbel::Rewards::RewardCollection;
using Zorbel::Rewards::RewardType;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;
using Zorbel::XML::Goal;
using Zorbel::XML::Reward;

// The filter collection holds icons for the first ten filters only.
constexpr std::size_t kFiltersWithIcons = 10;

// A component with its own sprite for every head, every booster type, the first ten filters and
// the currency, and a collection of reward assets of every kind ("orphan" is left out of it).
class RewardIconTest : public missions_test::MissionsTest {
  protected:
    // Builds the assets first, then links the sprites to the icon collections, and last creates
    // the component that looks icons up in them.
    void SetUp() override {
        MissionsTest::SetUp();
        AddReward("Tokens", "Zorbel.Rewards.PrismexTokenReward", RewardType::NUM_PRISMEX_TOKENS);
        AddReward("Filter", "Zorbel.Rewards.SelfieModeFilterReward", RewardType::CAMERA_FILTER);
        AddReward("Head", "Zorbel.Rewards.SelfieModeHeadReward", RewardType::SELFIE_MODE_HEAD);
        AddReward("Stars", "Zorbel.Rewards.LevelRatingReward", RewardType::STAR_RATING);
        // The extra text sets the booster type to 1, for which the "goal boosters" row expects the
        // DEFENSE icon.
        AddReward("Boosters", "Zorbel.Rewards.BoosterReward", RewardType::NUM_BOOSTERS,
                  R"(, "m_boosterType": 1)");
        // Said to pay boosters, but of a class without a booster type.
        AddReward("FakeBoosters", "Zorbel.Rewards.PrismexTokenReward", RewardType::NUM_BOOSTERS);
        // The mission for this reward loads like the others, but the collection below does not
        // list the reward, so looking up its guid finds nothing.
        AddReward("Orphan", "Zorbel.Rewards.PrismexTokenReward", RewardType::NUM_PRISMEX_TOKENS);
        content.AddFile("assets/Rewards/All.asset.json",
                        R"({"type": "Zorbel.Rewards.RewardCollection", "guid": "all",
            "fields": {"m_rewardAssets": [{"asset": "Rewards/Tokens"}, {"asset": "Rewards/Filter"},
                {"asset": "Rewards/Head"}, {"asset": "Rewards/Stars"}, {"asset": "Rewards/Boosters"},
                {"asset": "Rewards/FakeBoosters"}]}})");
        ASSERT_NE(content.LoadAsset<RewardCollection>("Rewards/All"), nullptr);

        // Just the filter collection is resized in this set-up. The booster and head collections
        // are written by index as they stand, so they must already have a place for every sprite
        // made here.
        for (std::size_t i = 0; i < boosterIcons.size(); ++i)
            boosters.m_boosterIcons[i].Reset(&boosterIcons[i]);
        for (std::size_t i = 0; i < headIcons.size(); ++i) heads.m_headIcons[i].Reset(&headIcons[i]);
        // Filters beyond the tenth get no entry, which is what the row for FILTER_TWENTY relies
        // on.
        filters.m_filterIcons.resize(kFiltersWithIcons);
        for (std::size_t i = 0; i < kFiltersWithIcons; ++i) filters.m_filterIcons[i].Reset(&filterIcons[i]);
        icons = &world.CreateObject("results").AddComponent<GetIconForReward>();
        SetEveryAsset();
    }

    // Sets all five references again, whatever their state. The test of missing assets calls it
    // for each row to undo what the row before took away.
    void SetEveryAsset() {
        icons->m_allRewards.Reset(content.LoadAsset<RewardCollection>("Rewards/All"));
        icons->m_currencyIcon.Reset(&currency);
        icons->m_boosterIconCollection.Reset(&boosters);
        icons->m_headIconCollection.Reset(&heads);
        icons->m_filterIconCollection.Reset(&filters);
    }

    // Writes a reward and a mission that pays it under the same name. The mission's guid starts
    // with "m-" so that it differs from the reward's. The extra text is inserted directly after
    // the m_type value, so it must begin with a comma.
    void AddReward(const std::string& name, const std::string& type, RewardType kind,
                   const std::string& extra = "") {
        content.AddFile("assets/Rewards/" + name + ".asset.json",
                        R"({"type": ")" + type + R"(", "guid": ")" + name + R"(", "fields": {"m_type": )" +
                            std::to_string(static_cast<int>(kind)) + extra + "}}");
        content.AddFile("assets/Missions/" + name + ".asset.json",
                        R"({"type": "Zorbel.Missions.MissionAsset", "guid": "m-)" + name +
                            R"(", "fields": {"m_reward": {"asset": "Rewards/)" + name + R"("}}})");
    }
    // The level goal whose mission asset pays the reward asset `name`.
    std::shared_ptr<IMission> LevelGoal(const std::string& name) {
        // A fatal assertion cannot be used in a function that returns a value. A failed load is
        // therefore reported here and passed on as null, which the tests check before they use the
        // mission.
        auto* asset = content.LoadAsset<MissionAsset>("Missions/" + name);
        EXPECT_NE(asset, nullptr) << name;
        return asset ? std::shared_ptr<IMission>(Mission::MakeFromMissionAsset(*asset)) : nullptr;
    }
    // The goal needs one defeated enemy and none is reported, so the icon is asked for while the
    // mission is still unmet.
    static std::shared_ptr<IMission> Daily(Reward reward) {
        return std::make_shared<XmlMissionView>(
            MakeFromXml(Zorbel::XML::Mission(Goal::MakeDefeatEnemiesGoal(1, Reward()), std::move(reward))));
    }

    // Every filter unlocked but `locked`.
    void LockOnlyFilters(std::vector<SelfieModeFilters> locked) {
        // Unlocking everything before locking the chosen ones makes the result independent of
        // earlier rows. An empty list leaves no filter locked.
        for (SelfieModeFilters f : Globals::SelfieModeFilters()) Save().SetIsFilterUnlocked(f, true);
        for (SelfieModeFilters f : locked) Save().SetIsFilterUnlocked(f, false);
    }
    void LockOnlyHeads(std::vector<SelfieModeHeads> locked) {
        for (SelfieModeHeads h : Globals::SelfieModeHeads()) Save().SetIsHeadUnlocked(h, true);
        for (SelfieModeHeads h : locked) Save().SetIsHeadUnlocked(h, false);
    }
    // The enum value is used as the index without a bounds check, so this may be called only for
    // filters that have one of the ten sprites.
    engine::Sprite* FilterIcon(SelfieModeFilters f) { return &filterIcons[static_cast<std::size_t>(f)]; }
    engine::Sprite* HeadIcon(SelfieModeHeads h) { return &headIcons[static_cast<std::size_t>(h)]; }
    engine::Sprite* BoosterIcon(BoosterType b) { return &boosterIcons[static_cast<std::size_t>(b)]; }

    engine::Sprite currency;
    // The collections refer to these sprites by address, so the vectors must not be resized once
    // SetUp has linked them.
    std::vector<engine::Sprite> boosterIcons = std::vector<engine::Sprite>(5);
    // Sized from the list of heads, so every head has a sprite of its own and a wrong pick shows
    // as a different pointer.
    std::vector<engine::Sprite> headIcons = std::vector<engine::Sprite>(Globals::SelfieModeHeads().size());
    std::vector<engine::Sprite> filterIcons = std::vector<engine::Sprite>(kFiltersWithIcons);
    Zorbel::Upgrades::BoosterIconCollection boosters;
    Zorbel::SelfieMode::HeadIconCollection heads;
    Zorbel::SelfieMode::FilterIconCollection filters;
    GetIconForReward* icons = nullptr;
};

// Asks through the mission interface, so both kinds take the same call: a level goal is resolved
// by its reward guid in the collection, a daily mission by its reward record. With no icon the
// call returns false and sets the pointer to null.
TEST_F(RewardIconTest, EachRewardKindShowsItsIconForLevelGoalsAndDailyMissions) {
    using F = SelfieModeFilters;
    using H = SelfieModeHeads;
    // A daily record whose stored reward text does not read: it has no reward.
    std::shared_ptr<XmlMission> unreadable =
        XmlMission::MakeFromJson(R"({"m_rewardXmlString":"<Reward","m_rewardClaimed":false})");
    ASSERT_NE(unreadable, nullptr);
    // Confirms what the last row depends on: the record itself loads, but its reward is null.
    ASSERT_EQ(XmlMissionView(unreadable).Reward(), nullptr);

    struct Case {
        const char* name;
        std::shared_ptr<IMission> mission;
        std::function<void()> save;  // the unlock state asked in
        bool found;
        engine::Sprite* icon;
    };
    // For rows whose icon does not depend on what is unlocked.
    const std::function<void()> asIs = [] {};
    // When no filter or head is locked, the currency icon is shown, matching the tokens that are
    // then paid. A locked filter without a sprite gives no icon and does not fall back to
    // currency. A booster reward without a type shows the icon of BoosterType::CURRENCY.
    const Case cases[] = {
        // Level goals: the reward asset that the goal's guid names.
        {"goal tokens", LevelGoal("Tokens"), asIs, true, &currency},
        {"goal filter", LevelGoal("Filter"),
         [&] {
             // With two filters locked the earlier one is shown, so FILTER_FOUR is expected and
             // not FILTER_SEVEN.
             LockOnlyFilters({F::FILTER_FOUR, F::FILTER_SEVEN});
         },
         true, FilterIcon(F::FILTER_FOUR)},
        {"goal filter, all unlocked", LevelGoal("Filter"), [&] { LockOnlyFilters({}); }, true, &currency},
        {"goal filter without an icon", LevelGoal("Filter"), [&] { LockOnlyFilters({F::FILTER_TWENTY}); },
         false, nullptr},
        {"goal head", LevelGoal("Head"),
         [&] {
             // Heads follow the same rule, and CLASSIC_PYRANT is found before CLASSIC_ZIPRA.
             LockOnlyHeads({H::CLASSIC_PYRANT, H::CLASSIC_ZIPRA});
         },
         true, HeadIcon(H::CLASSIC_PYRANT)},
        {"goal head, all unlocked", LevelGoal("Head"), [&] { LockOnlyHeads({}); }, true, &currency},
        {"goal boosters", LevelGoal("Boosters"), asIs, true, BoosterIcon(BoosterType::DEFENSE)},
        {"goal boosters of a foreign class", LevelGoal("FakeBoosters"), asIs, false, nullptr},
        {"goal star rating", LevelGoal("Stars"), asIs, false, nullptr},
        {"goal with an unknown guid", LevelGoal("Orphan"), asIs, false, nullptr},
        // Daily missions: the feed reward record.
        {"daily tokens", Daily(Reward(5)), asIs, true, &currency},
        {"daily boosters", Daily(Reward(BoosterType::SPEED, 2)), asIs, true, BoosterIcon(BoosterType::SPEED)},
        {"daily boosters without a type", Daily(Reward(RewardType::NUM_BOOSTERS)), asIs, true,
         BoosterIcon(BoosterType::CURRENCY)},
        {"daily filter", Daily(Reward(RewardType::CAMERA_FILTER)), [&] { LockOnlyFilters({F::FILTER_TEN}); },
         true, FilterIcon(F::FILTER_TEN)},
        {"daily filter, all unlocked", Daily(Reward(RewardType::CAMERA_FILTER)), [&] { LockOnlyFilters({}); },
         true, &currency},
        {"daily head", Daily(Reward(RewardType::SELFIE_MODE_HEAD)), [&] { LockOnlyHeads({H::ZIPRA}); }, true,
         HeadIcon(H::ZIPRA)},
        {"daily head, all unlocked", Daily(Reward(RewardType::SELFIE_MODE_HEAD)), [&] { LockOnlyHeads({}); },
         true, &currency},
        {"daily star rating", Daily(Reward(RewardType::STAR_RATING)), asIs, false, nullptr},
        // In a state where every other kind finds an icon.
        {"daily without a reward", std::make_shared<XmlMissionView>(unreadable),
         [&] {
             // A filter and a head with sprites are left locked, so a missing reward mistaken for
             // either kind would find an icon and fail the row.
             LockOnlyFilters({F::FILTER_ONE});
             LockOnlyHeads({H::BOULDRON});
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.mission, nullptr);
        // The missions were built along with the table, so the unlock state set here takes effect
        // only because the icon is worked out when it is asked for.
        c.save();
        engine::Sprite* icon = &currency;  // overwritten either way
        EXPECT_EQ(c.mission->GetRewardIconUsing(*icons, icon), c.found);
        EXPECT_EQ(icon, c.icon);
    }
}

// Previewing and paying choose the next locked item separately. This test ties them together: it
// takes the icon, pays the goal, checks that the shown item is now unlocked, and asks again.
TEST_F(RewardIconTest, FilterAndHeadPreviewsAreWhatPayingUnlocksAndThenMoveOn) {
    content.AddFile("assets/Conditions/True.asset.json",
                    R"({"type": "Zorbel.Triggers.TrueAsset", "guid": "cond-true", "fields": {}})");
    // The fixture's own missions have no condition. Paying needs a met goal, so this test adds a
    // condition that is always true and makes its own missions with it.
    auto& payer = world.CreateObject("payer").AddComponent<RewardCompletedMissions>();
    // The payer gets the same collection as the icon component, so both find the same reward for
    // the goal's guid.
    payer.m_allRewards.Reset(content.LoadAsset<RewardCollection>("Rewards/All"));

    struct Case {
        const char* reward;
        RewardType kind;
        std::function<void()> lockTwo;
        std::function<bool()> firstUnlocked;
        engine::Sprite* first;
        engine::Sprite* second;
    };
    const Case cases[] = {
        {"Filter", RewardType::CAMERA_FILTER,
         [&] {
             // Both filters are among the first ten, so both previews have a sprite to show.
             LockOnlyFilters({SelfieModeFilters::FILTER_TWO, SelfieModeFilters::FILTER_NINE});
         },
         [&] { return Save().GetIsFilterUnlocked(SelfieModeFilters::FILTER_TWO); },
         FilterIcon(SelfieModeFilters::FILTER_TWO), FilterIcon(SelfieModeFilters::FILTER_NINE)},
        {"Head", RewardType::SELFIE_MODE_HEAD,
         [&] {
             LockOnlyHeads({SelfieModeHeads::QUADFIST, SelfieModeHeads::THORNLASH});
         },
         [&] { return Save().GetIsHeadUnlocked(SelfieModeHeads::QUADFIST); },
         HeadIcon(SelfieModeHeads::QUADFIST), HeadIcon(SelfieModeHeads::THORNLASH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        c.lockTwo();
        // The added ending keeps these files apart from the missions "Filter" and "Head" that
        // SetUp has already added.
        const std::string name = std::string(c.reward) + "Met";
        content.AddFile("assets/Missions/" + name + ".asset.json",
                        R"({"type": "Zorbel.Missions.MissionAsset", "guid": ")" + name +
                            R"(", "fields": {"m_reward": {"asset": "Rewards/)" + c.reward +
                            R"("}, "m_condition": {"asset": "Conditions/True"}}})");
        auto* asset = content.LoadAsset<MissionAsset>("Missions/" + name);
        ASSERT_NE(asset, nullptr);
        std::shared_ptr<Mission> goal = Mission::MakeFromMissionAsset(*asset);
        // This mission is never paid. It reads the same save record, so after the goal is paid it
        // must show the second item too.
        std::shared_ptr<IMission> daily = Daily(Reward(c.kind));

        engine::Sprite* icon = nullptr;
        ASSERT_TRUE(goal->GetRewardIconUsing(*icons, icon));
        EXPECT_EQ(icon, c.first);
        goal->GetRewardFor(payer);
        ASSERT_TRUE(goal->IsRewardClaimed());
        EXPECT_TRUE(c.firstUnlocked()) << "paying unlocked the one the icon showed";

        // The goal is already claimed here and still answers, with the icon of what is locked now.
        ASSERT_TRUE(goal->GetRewardIconUsing(*icons, icon));
        EXPECT_EQ(icon, c.second) << "the preview moves on to the next locked one";
        ASSERT_TRUE(daily->GetRewardIconUsing(*icons, icon));
        EXPECT_EQ(icon, c.second);
    }
}

// Each row removes one asset, and the same mission that found its icon a moment before must then
// return false, clear the pointer and log one warning.
TEST_F(RewardIconTest, MissingAssetsGiveNoIconWithAWarning) {
    struct Case {
        const char* name;
        std::function<void()> unset;
        std::shared_ptr<IMission> mission;
        const char* warned;
    };
    const Case cases[] = {
        {"no reward collection", [&] { icons->m_allRewards.Reset(nullptr); }, LevelGoal("Tokens"),
         "no reward collection"},
        {"no filter icons", [&] { icons->m_filterIconCollection.Reset(nullptr); },
         Daily(Reward(RewardType::CAMERA_FILTER)), "no filter icon collection"},
        {"no head icons", [&] { icons->m_headIconCollection.Reset(nullptr); },
         Daily(Reward(RewardType::SELFIE_MODE_HEAD)), "no head icon collection"},
        {"no booster icons", [&] { icons->m_boosterIconCollection.Reset(nullptr); }, LevelGoal("Boosters"),
         "no booster icon collection"},
    };
    // One filter and one head stay locked on purpose. With everything unlocked the preview would
    // be the currency icon, and the filter and head rows would not show that their collections are
    // needed.
    LockOnlyFilters({SelfieModeFilters::FILTER_ONE});
    LockOnlyHeads({SelfieModeHeads::BOULDRON});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.mission, nullptr);
        SetEveryAsset();
        engine::Sprite* icon = &currency;
        // This first request shows that the row works before anything is removed. It also leaves a
        // real icon in the pointer, so the null expected later must have been written by the
        // failing call.
        ASSERT_TRUE(c.mission->GetRewardIconUsing(*icons, icon)) << "found while the asset is set";
        c.unset();
        // Cleared after the successful request, so the one warning counted below comes from the
        // failing call and not from an earlier row.
        world.Logs().Clear();
        EXPECT_FALSE(c.mission->GetRewardIconUsing(*icons, icon));
        EXPECT_EQ(icon, nullptr);
        EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, c.warned), 1u);
    }
}

}  // namespace
