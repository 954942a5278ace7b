/*
 * Runs the cheat operations and checks what they leave in the save record that Globals holds for
 * the whole process. Most of them change that record in place through its setters; ClearSave puts
 * a new record in its place, so references taken earlier no longer show the current state. Whether
 * a mission survives ClearSave is decided by the content hooks installed on XmlMission, which are
 * also process-wide. Record and hooks therefore have to be put back after a test, or the next one
 * would start from altered state.
 */
#include "core/save/cheats.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/save/save_to_disk.h"
#include "core/save/save_to_player_prefs.h"
#include "engine/reflect/method.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Save;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::SelfieMode::SelfieModeFilters;
using Zorbel::SelfieMode::SelfieModeHeads;
using Zorbel::Upgrades::BoosterType;

// A mission has a condition when its live slot holds a counter; a reset zeroes the counter.
struct CounterConditions : XmlMission::Content {
    // Neither serialization hook has work to do here, because these tests never turn a mission
    // into text.
    void BeforeSerialize(XmlMission&) override {}
    void AfterDeserialize(XmlMission&) override {}
    // A filled live slot is what makes a mission count as having a condition, so a test picks the
    // outcome by setting or omitting it.
    bool HasCondition(const XmlMission& m) const override { return m.live != nullptr; }
    // The slot has no type of its own, so the cast holds only for missions whose slot was made as
    // an int. It must also be filled, which HasCondition tells beforehand.
    void ResetCondition(XmlMission& m) override { *static_cast<int*>(m.live.get()) = 0; }
};

class CheatsTest : public ::testing::Test {
  protected:
    // Member initialisers run before this body, so the world and the cheats component already
    // exist when the record is reset.
    CheatsTest() { Globals::ResetForTests(); }
    ~CheatsTest() override {
        // The hooks are static state. Left in place, they would change the result of the test that
        // expects missions to be dropped when there are none.
        XmlMission::SetContentHooks(nullptr);
        Globals::ResetForTests();
    }

    struct Counter : engine::Lifetime {
        int count = 0;
        void On(SaveData&) { ++count; }
    };

    engine::testing::TestWorld world;
    Cheats& cheats = world.CreateObject("debug").AddComponent<Cheats>();
};

// Counts entries present in the progress map, not levels of the game. A level without an entry is
// not counted, so a result of 40 also proves that 40 entries exist.
int CountLevelKeys(const std::function<bool(const LevelSaveData&)>& pick) {
    int n = 0;
    for (const auto& [key, level] : Globals::SaveData().LevelProgress())
        if (pick(level)) ++n;
    return n;
}

// One table covers the simple operations: each row names a cheat, calls it through a member
// pointer and checks the record afterwards.
TEST_F(CheatsTest, OperationsRewriteTheRecord) {
    using S = SaveData;
    struct Case {
        // Used for more than messages: its first word decides which starting record the loop
        // prepares.
        const char* name;
        void (Cheats::*op)();
        std::function<void(S&)> check;
    };
    const Case cases[] = {
        {"UnlockAllUpgrades", &Cheats::UnlockAllUpgrades,
         [](S& d) {
             for (AlienFormType f : Globals::AlienFormTypes())
                 EXPECT_EQ(d.GetUpgradeLevelForCharacter(f), UpgradeLevel::LEVEL_FIVE);
         }},
        {"ClearUpgrades", &Cheats::ClearUpgrades,
         [](S& d) {
             for (AlienFormType f : Globals::AlienFormTypes())
                 EXPECT_EQ(d.GetUpgradeLevelForCharacter(f), UpgradeLevel::LEVEL_ZERO);
         }},
        {"AddBoosters", &Cheats::AddBoosters,
         [](S& d) {
             for (BoosterType b : Globals::BoosterTypes()) EXPECT_EQ(d.GetNumPurchasedBoostersOfType(b), 999);
         }},
        {"ClearBoosters", &Cheats::ClearBoosters,
         [](S& d) {
             for (BoosterType b : Globals::BoosterTypes()) EXPECT_EQ(d.GetNumPurchasedBoostersOfType(b), 0);
         }},
        {"AddMoney", &Cheats::AddMoney, [](S& d) { EXPECT_EQ(d.NumPrismexTokens(), 999999); }},
        {"ClearMoney", &Cheats::ClearMoney, [](S& d) { EXPECT_EQ(d.NumPrismexTokens(), 50); }},
        {"UnlockAllLevels", &Cheats::UnlockAllLevels,
         [](S& d) {
             EXPECT_EQ(CountLevelKeys([](const LevelSaveData& l) { return l.IsUnlocked(); }), 40);
             // Spot-checks one key by its text, since the count alone would not notice keys
             // spelled differently from what the game looks up.
             EXPECT_TRUE(d.GetIsLevelUnlocked("5 - E"));
         }},
        {"ResetUnlockedLevels", &Cheats::ResetUnlockedLevels,
         [](S&) { EXPECT_EQ(CountLevelKeys([](const LevelSaveData& l) { return !l.IsUnlocked(); }), 40); }},
        {"CompleteAllLevels", &Cheats::CompleteAllLevels,
         [](S& d) {
             EXPECT_EQ(CountLevelKeys([](const LevelSaveData& l) { return l.HasBeenCompleted(); }), 40);
             EXPECT_TRUE(d.GetIsLevelCompleted("3 - B"));
         }},
        {"ResetCompletedLevels", &Cheats::ResetCompletedLevels,
         [](S&) {
             EXPECT_EQ(CountLevelKeys([](const LevelSaveData& l) { return !l.HasBeenCompleted(); }), 40);
         }},
        {"UnlockAllCharacters", &Cheats::UnlockAllCharacters,
         [](S& d) { EXPECT_EQ(d.GetAllUnlockedCharacters().size(), 11u); }},
        {"ResetUnlockedCharacters", &Cheats::ResetUnlockedCharacters,
         [](S& d) {
             // These three are also the characters a default record has unlocked. The comparison
             // below covers the order of the result too.
             const std::vector<AlienFormType> expected = {AlienFormType::JARN, AlienFormType::QUADFIST,
                                                          AlienFormType::PYRANT};
             EXPECT_EQ(d.GetAllUnlockedCharacters(), expected);
         }},
        {"UnlockAllFilters", &Cheats::UnlockAllFilters, [](S& d) { EXPECT_TRUE(d.AreAllFiltersUnlocked()); }},
        {"ResetUnlockedFilters", &Cheats::ResetUnlockedFilters,
         [](S& d) {
             // Unlike characters and heads, no filter stays unlocked after a reset.
             for (SelfieModeFilters f : Globals::SelfieModeFilters()) EXPECT_FALSE(d.GetIsFilterUnlocked(f));
         }},
        {"UnlockAllHeads", &Cheats::UnlockAllHeads, [](S& d) { EXPECT_TRUE(d.AreAllHeadsUnlocked()); }},
        {"ResetUnlockedHeads", &Cheats::ResetUnlockedHeads,
         [](S& d) {
             using H = SelfieModeHeads;
             for (H h : Globals::SelfieModeHeads()) {
                 // Exactly these four heads survive the reset; comparing each head with this flag
                 // catches both one lost and one left over.
                 const bool kept = h == H::CRYSTAK || h == H::QUADFIST || h == H::PYRANT || h == H::REEKWING;
                 EXPECT_EQ(d.GetIsHeadUnlocked(h), kept) << static_cast<int>(h);
             }
         }},
        {"CompleteTutorial", &Cheats::CompleteTutorial,
         [](S& d) { EXPECT_TRUE(d.GetHasCompletedLevelOverviewTutorial()); }},
        {"ClearTutorial", &Cheats::ClearTutorial,
         [](S& d) { EXPECT_FALSE(d.GetHasCompletedLevelOverviewTutorial()); }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas that do not know their row, so the trace adds the operation's
        // name to a failure.
        SCOPED_TRACE(c.name);
        // Start each from a record that the operation has to change: the clearing ones from a
        // record with everything unlocked, the others from the default record.
        Globals::ResetForTests();
        const std::string name = c.name;
        // Without this preparation a clearing cheat that did nothing could pass on a default
        // record. ClearMoney needs no extra tokens for that: it starts from the default 100 and
        // must end at 50.
        if (name.starts_with("Clear") || name.starts_with("Reset")) {
            cheats.UnlockAllUpgrades();
            cheats.AddBoosters();
            cheats.UnlockAllLevels();
            cheats.CompleteAllLevels();
            cheats.UnlockAllCharacters();
            cheats.UnlockAllFilters();
            cheats.UnlockAllHeads();
            cheats.CompleteTutorial();
        }
        Cheats& target = cheats;
        (target.*c.op)();
        // The record is fetched after the operation, so the check sees the one that is current
        // then.
        c.check(Globals::SaveData());
    }
}

// Cheats go through the record's setters, so listeners such as displays hear about the change
// without being told separately.
TEST_F(CheatsTest, OperationsRaiseTheRecordsChangeEvent) {
    Counter counter;
    Globals::SaveData().OnSaveDataModified().AddListener(&counter, &Counter::On);
    cheats.ClearMoney();
    cheats.UnlockAllUpgrades();
    // ClearMoney raises one event and UnlockAllUpgrades one for each of the 11 characters, which
    // makes 12.
    EXPECT_EQ(counter.count, 1 + 11);
    cheats.UnlockAllLevels();  // the per-level setters raise nothing
    EXPECT_EQ(counter.count, 12);
    // The counter is a local while the record lives on in Globals, so it is taken off the list
    // before it goes out of scope.
    Globals::SaveData().OnSaveDataModified().RemoveListener(&counter, &Counter::On);
}

// The daily mission has a filled live slot and must come through with its progress reset; the
// weekly one has none and must be dropped.
TEST_F(CheatsTest, ClearSaveKeepsMissionsWithAConditionReset) {
    XmlMission::SetContentHooks(std::make_shared<CounterConditions>());
    auto daily = std::make_shared<XmlMission>();
    daily->live = std::make_shared<int>(8);
    daily->SetGoalXmlString("<Goal />");
    daily->SetRewardClaimed(true);
    auto weekly = std::make_shared<XmlMission>();  // no condition
    Globals::SaveData().SetDailyMission(daily);
    Globals::SaveData().SetWeeklyMission(weekly);
    cheats.AddMoney();
    cheats.UnlockAllUpgrades();
    // Holding this pointer keeps the old record alive, so the new one cannot be placed at the same
    // address and the comparison below means something.
    const auto before = Globals::SaveDataPtr();

    cheats.ClearSave();

    // Fetched after ClearSave, because a reference from before would still point to the replaced
    // record.
    SaveData& cleared = Globals::SaveData();
    EXPECT_NE(Globals::SaveDataPtr(), before);
    // A new record starts with 100 tokens, whereas ClearMoney sets 50, so the two cheats can be
    // told apart.
    EXPECT_EQ(cleared.NumPrismexTokens(), 100);
    EXPECT_EQ(cleared.GetUpgradeLevelForCharacter(AlienFormType::JARN), UpgradeLevel::LEVEL_ZERO);
    // The same mission object is carried over, not a copy, which is why the checks below can read
    // the result through daily.
    ASSERT_EQ(cleared.DailyMission(), daily);
    // The counter went from 8 to 0 through the ResetCondition hook.
    EXPECT_EQ(*static_cast<int*>(daily->live.get()), 0);
    EXPECT_EQ(daily->GoalXmlString(), "");
    EXPECT_FALSE(daily->RewardClaimed());
    EXPECT_EQ(cleared.WeeklyMission(), nullptr);

    // Then the other cheats work on the new record.
    cheats.ClearMoney();
    // Shows that the component looks up the current record on each call and has not kept the one
    // that ClearSave replaced.
    cheats.UnlockAllUpgrades();
    EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), 50);
    EXPECT_EQ(Globals::SaveData().GetUpgradeLevelForCharacter(AlienFormType::ZIPRA),
              UpgradeLevel::LEVEL_FIVE);
}

// The slot is filled just as in the test above, but with no hooks installed nothing can report a
// condition, so the mission is not kept.
TEST_F(CheatsTest, ClearSaveWithoutHooksDropsTheMissions) {
    auto daily = std::make_shared<XmlMission>();
    daily->live = std::make_shared<int>(8);
    Globals::SaveData().SetDailyMission(daily);
    cheats.ClearSave();
    EXPECT_EQ(Globals::SaveData().DailyMission(), nullptr);
}

// Components and methods are found by text, so renaming one in the code without its registration
// would break the lookups checked here.
TEST_F(CheatsTest, ComponentsAreRegisteredAndCheatsAnswerByName) {
    RegisterCoreTypes(engine::TypeRegistry::Global());
    const auto& registry = engine::TypeRegistry::Global();
    ASSERT_NE(registry.Find("Zorbel.Save.SaveToDisk"), nullptr);
    ASSERT_NE(registry.Find("Zorbel.Save.SaveToPlayerPrefs"), nullptr);
    ASSERT_NE(registry.Find("Zorbel.Save.SaveToPlayerPrefs")->info->FindField("m_allLevels"), nullptr);
    ASSERT_NE(registry.Find("Zorbel.Save.Cheats"), nullptr);

    // A true result says that the name was found; the token count afterwards shows that the method
    // also ran on this component.
    EXPECT_TRUE(engine::CallMethod(cheats, "ClearMoney"));
    EXPECT_EQ(Globals::SaveData().NumPrismexTokens(), 50);
    EXPECT_TRUE(engine::CallMethod(cheats, "UnlockAllFilters"));
    EXPECT_TRUE(Globals::SaveData().AreAllFiltersUnlocked());
}

}  // namespace
