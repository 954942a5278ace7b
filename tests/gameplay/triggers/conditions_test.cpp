/*
 * Drives trigger conditions through the game objects they watch and checks their counts, texts and
 * satisfied state. In the usual path a test builds a condition, calls OnAdded to subscribe it,
 * then changes a tracker, the combo meter or the save record; the condition updates its count and
 * may raise MISSION_GOAL_PROGRESS, which the probe tallies. The two time-based conditions take no
 * event and advance through OnUpdated after a stepped frame. Globals carries the event bus and
 * save record between these parts, so the fixture resets it before and after its tests. Tests that
 * use the combo meter or the device must call Player() first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/game_events.h"
#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/device/prismex.h"
#include "gameplay/enemies/combo_meter.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/logic_triggers.h"
#include "gameplay/triggers/progress_triggers.h"

namespace {

using namespace Zorbel::Triggers;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Gameplay::AlienFormType;
using Zorbel::Gameplay::ComboMeter;
using Zorbel::Gameplay::EntityInfo;
using Zorbel::Gameplay::EntityType;
using Zorbel::Gameplay::Prismex;
using Zorbel::Waves::EnemiesInWaveTracker;
using Zorbel::Waves::EnemyTracker;

// Counts MISSION_GOAL_PROGRESS on the bus.
struct ProgressProbe : engine::Lifetime {
    // Runs on for the whole test unless a test sets it back to 0, so the expected values below are
    // running totals.
    int count = 0;
    // The message content is ignored; one raised event adds exactly one.
    void OnMessage(Message) { ++count; }
};

// Gives each test a fresh world with an active wave manager. The player is left out because some
// tests check what happens without one.
class ConditionTest : public ::testing::Test {
  protected:
    // The reset comes first, so the progress listener is added to the bus that the test will use
    // and not to one that is then thrown away.
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        Globals::EventDispatcher().AddListener(GameEvents::MISSION_GOAL_PROGRESS, &progress,
                                               &ProgressProbe::OnMessage);
        // Created inactive and switched on last, so the tag and both trackers are already in place
        // when the object becomes active. Conditions receive no pointer to these trackers; OnAdded
        // has to find them.
        manager = &world.CreateObject("Wave Manager", nullptr, false);
        manager->SetTag("WaveManager");
        enemyTracker = &manager->AddComponent<EnemyTracker>();
        waveTracker = &manager->AddComponent<EnemiesInWaveTracker>();
        manager->SetActive(true);
    }
    void TearDown() override { Globals::ResetForTests(); }

    // Also fills combo and prismex, which stay null in a test that never calls this. As with the
    // wave manager, activation waits until the components are added.
    engine::SceneObject& Player() {
        auto& player = world.CreateObject("Player", nullptr, false);
        player.SetTag("MainCamera");
        combo = &player.AddComponent<ComboMeter>();
        prismex = &player.AddComponent<Prismex>();
        player.SetActive(true);
        return player;
    }

    // An enemy that leaves play at once.
    void Defeat(EntityType type) {
        // Registering and then removing is what raises the tracker's removal event. The kind is
        // set before that, since listeners that filter by kind read it while the event runs.
        auto& enemy = world.CreateObject("enemy");
        enemy.AddComponent<EntityInfo>().m_type = type;
        enemyTracker->Register(&enemy);
        enemyTracker->Remove(&enemy);
    }
    // Takes the same path as Defeat but leaves out EntityInfo, so it separates conditions that
    // count any removal from those that need to know the kind.
    void DefeatWithoutInfo() {
        auto& enemy = world.CreateObject("plain enemy");
        enemyTracker->Register(&enemy);
        enemyTracker->Remove(&enemy);
    }

    // Steps frames, updating the condition after each as a holder does.
    void Run(BaseTrigger& trigger, int frames, float dt) {
        // The frame is stepped before the update, so the condition adds the time of the frame just
        // run: 4 frames of 0.25 give 1.0 second.
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
            trigger.OnUpdated();
        }
    }

    // Declared before the probe, so it is destroyed after it. The raw pointers below are borrowed
    // from this world and dangle once a test destroys the object behind them.
    engine::testing::TestWorld world;
    ProgressProbe progress;
    engine::SceneObject* manager = nullptr;
    EnemyTracker* enemyTracker = nullptr;
    EnemiesInWaveTracker* waveTracker = nullptr;
    ComboMeter* combo = nullptr;
    Prismex* prismex = nullptr;
};

// Takes the children as parameters because a braced vector initializer would have to copy its
// unique_ptr elements. A null argument is left out, so this helper cannot produce a null child.
std::vector<std::unique_ptr<BaseTrigger>> List(std::unique_ptr<BaseTrigger> a = nullptr,
                                               std::unique_ptr<BaseTrigger> b = nullptr) {
    std::vector<std::unique_ptr<BaseTrigger>> out;
    if (a) out.push_back(std::move(a));
    if (b) out.push_back(std::move(b));
    return out;
}

TEST_F(ConditionTest, CombinatorsCheckTheirChildrenAndJoinTheirTexts) {
    // With no children there is nothing to fail an AND and nothing to satisfy an OR, hence the
    // opposite results.
    EXPECT_TRUE(AndTrigger().IsSatisfied()) << "an empty AND holds";
    EXPECT_FALSE(OrTrigger().IsSatisfied()) << "an empty OR does not";
    EXPECT_EQ(AndTrigger().GetProgressAsString(), "");

    // The same true and false pair goes into both combinators, so only the joining rule can
    // explain the different results.
    AndTrigger all(List(std::make_unique<TrueTrigger>(), std::make_unique<FalseTrigger>()));
    OrTrigger any(List(std::make_unique<TrueTrigger>(), std::make_unique<FalseTrigger>()));
    EXPECT_FALSE(all.IsSatisfied());
    EXPECT_TRUE(any.IsSatisfied());
    EXPECT_EQ(all.GetProgressAsString(), "true && false");
    EXPECT_EQ(all.GetGoalAsString(), "true && false");
    EXPECT_EQ(any.GetProgressAsString(), "true || false");

    // The children's own texts are joined unchanged, so two counting conditions read as two
    // fractions with the operator between them.
    AndTrigger counts(List(std::make_unique<EnemiesDefeatedTrigger>(2), std::make_unique<ComboTrigger>(5)));
    EXPECT_EQ(counts.GetProgressAsString(), "0 / 2 && 0 / 5");
    EXPECT_EQ(counts.GetGoalAsString(), "0 / 2 && 0 / 5");

    // Filled by hand because List drops null arguments. The null child must be skipped in the
    // check and in the text, where it must not leave a stray separator behind.
    std::vector<std::unique_ptr<BaseTrigger>> withNil;
    withNil.push_back(nullptr);
    withNil.push_back(std::make_unique<FalseTrigger>());
    OrTrigger orWithNil(std::move(withNil));
    EXPECT_FALSE(orWithNil.IsSatisfied());
    EXPECT_EQ(orWithNil.GetGoalAsString(), "false");
}

// Only the OR is added, so the enemy count can rise only if the call is passed on to the children.
// Reset and OnRemoved are checked the same way: the child's count returns to 0 and its listener
// disappears.
TEST_F(ConditionTest, AddingAnOrSubscribesEachChildSoEitherCanSatisfyIt) {
    OrTrigger any(List(std::make_unique<EnemiesDefeatedTrigger>(1), std::make_unique<TimedTrigger>(100.0f)));
    any.OnAdded();
    EXPECT_FALSE(any.IsSatisfied());
    // One defeat meets the first child's target of 1. The timed child still shows 00:00 because
    // nothing calls OnUpdated here.
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_TRUE(any.IsSatisfied());
    EXPECT_EQ(any.GetProgressAsString(), "1 / 1 || 00:00");
    any.Reset();
    EXPECT_EQ(any.GetProgressAsString(), "0 / 1 || 00:00");
    any.OnRemoved();
    EXPECT_EQ(enemyTracker->OnEnemyRemoved().ListenerCount(), 0u);
}

TEST_F(ConditionTest, TokensCountGainsOnlyAndRaiseProgressWhenTheCountRises) {
    // Set before OnAdded, so these 100 tokens are the starting balance and do not count as a gain.
    Globals::SaveData().SetNumPrismexTokens(100);
    PrismexTokenTrigger tokens(50);
    tokens.OnAdded();
    EXPECT_EQ(tokens.GetGoalAsString(), "0 / 50");

    // Balance 100 to 130 adds 30. The drop to 80 adds nothing but becomes the new balance, so the
    // rise to 90 adds 10 and the count is 40.
    Globals::SaveData().SetNumPrismexTokens(130);
    EXPECT_EQ(tokens.NumPrismexTokens(), 30);
    EXPECT_EQ(progress.count, 1);
    Globals::SaveData().SetNumPrismexTokens(80);
    EXPECT_EQ(tokens.NumPrismexTokens(), 30) << "spending never lowers the count";
    EXPECT_EQ(progress.count, 1);
    Globals::SaveData().SetNumPrismexTokens(90);
    EXPECT_EQ(tokens.NumPrismexTokens(), 40) << "a later gain counts from the lowered balance";
    EXPECT_EQ(progress.count, 2);
    EXPECT_EQ(tokens.GetProgressAsString(), "40 / 50");
    EXPECT_FALSE(tokens.IsSatisfied());

    // Clears the count but leaves the balance at 90, so the next change to 100 adds 10 and not
    // 100.
    tokens.Reset();
    EXPECT_EQ(tokens.NumPrismexTokens(), 0);
    Globals::SaveData().SetNumPrismexTokens(100);
    EXPECT_EQ(tokens.NumPrismexTokens(), 10) << "a reset keeps the balance it counts from";

    tokens.OnRemoved();
    Globals::SaveData().SetNumPrismexTokens(500);
    EXPECT_EQ(tokens.NumPrismexTokens(), 10);
}

TEST_F(ConditionTest, AProgressListenerThatTouchesTheRecordDoesNotCountTheGainTwice) {
    // Writes the balance back unchanged while the progress event is still running, which can bring
    // the condition back into its own handler. The condition must store the new balance before
    // raising the event, or the step from 0 to 25 could be counted again.
    struct Saver : engine::Lifetime {
        void OnMessage(Message) {
            Globals::SaveData().SetNumPrismexTokens(Globals::SaveData().NumPrismexTokens());
        }
    } saver;
    Globals::EventDispatcher().AddListener(GameEvents::MISSION_GOAL_PROGRESS, &saver, &Saver::OnMessage);
    Globals::SaveData().SetNumPrismexTokens(0);
    PrismexTokenTrigger tokens(100);
    tokens.OnAdded();
    Globals::SaveData().SetNumPrismexTokens(25);
    EXPECT_EQ(tokens.NumPrismexTokens(), 25);
    EXPECT_EQ(progress.count, 1);
}

TEST_F(ConditionTest, ATokenConditionLetsGoOfARecordThatWasReplaced) {
    Globals::SaveData().SetNumPrismexTokens(10);
    auto tokens = std::make_unique<PrismexTokenTrigger>(5);
    tokens->OnAdded();
    // A weak pointer observes the record without owning it, so it expires only if nobody else, the
    // condition included, still holds a share.
    std::weak_ptr<Zorbel::Save::SaveData> old = Globals::SaveDataPtr();
    Globals::SetSaveData(nullptr);  // a clear puts a new default record in place
    EXPECT_TRUE(old.expired()) << "the condition does not keep the record alive";
    Globals::SaveData().SetNumPrismexTokens(99);
    EXPECT_EQ(tokens->NumPrismexTokens(), 0) << "it listened to the old record only";
    // Destroys the condition after the record it listened to has gone, so its cleanup must cope
    // with a missing publisher.
    tokens.reset();
}

TEST_F(ConditionTest, EnemiesDefeatedCountsEveryRemovalOnceEvenWhenAddedTwice) {
    EnemiesDefeatedTrigger enemies(2);
    EXPECT_EQ(enemies.GetGoalAsString(), "0 / 2");
    enemies.OnAdded();
    // The second add must not subscribe again, or one defeat would count as two and raise two
    // progress events.
    enemies.OnAdded();  // a mission tracker's game reset adds it again
    EXPECT_EQ(enemyTracker->OnEnemyRemoved().ListenerCount(), 1u);
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_EQ(enemies.NumEnemiesDefeated(), 1);
    EXPECT_EQ(progress.count, 1);
    // This condition does not look at the kind, so an enemy without EntityInfo counts as well: 1 +
    // 1 + 1 gives 3.
    DefeatWithoutInfo();
    Defeat(EntityType::KRAVOTH);
    EXPECT_EQ(enemies.NumEnemiesDefeated(), 3) << "no cap";
    EXPECT_EQ(enemies.GetProgressAsString(), "3 / 2");
    EXPECT_TRUE(enemies.IsSatisfied());
    enemies.OnRemoved();
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_EQ(enemies.NumEnemiesDefeated(), 3) << "removed conditions keep their count and stop counting";
    EXPECT_EQ(progress.count, 3);
}

TEST_F(ConditionTest, DestroyedConditionsLeaveNoListenerBehind) {
    Player();
    // Taken as baselines because other code may already listen to the combo meter and the save
    // record. The trackers are compared with 0 instead.
    const std::size_t comboListeners = combo->OnValueChanged().ListenerCount();
    const std::size_t recordListeners = Globals::SaveData().OnSaveDataModified().ListenerCount();
    {
        // The inner scope ends the conditions' lives while their publishers live on, and OnRemoved
        // is deliberately not called, so the destructors alone must unsubscribe them.
        EnemiesDefeatedAsAlienTrigger alien(3, AlienFormType::JARN);
        SpecificEnemiesDefeatedTrigger specific(3, EntityType::MELEE_CLOWN);
        DefeatEnemiesInWaveTrigger wave;
        ComboTrigger comboTrigger(3);
        PrismexTokenTrigger tokens(3);
        for (BaseTrigger* t :
             std::initializer_list<BaseTrigger*>{&alien, &specific, &wave, &comboTrigger, &tokens})
            t->OnAdded();
        // Two, because both the alien condition and the specific-kind condition listen for removed
        // enemies.
        EXPECT_EQ(enemyTracker->OnEnemyRemoved().ListenerCount(), 2u);
        EXPECT_EQ(waveTracker->OnWaveDefeated().ListenerCount(), 1u);
    }  // never removed by their holder
    EXPECT_EQ(enemyTracker->OnEnemyRemoved().ListenerCount(), 0u);
    EXPECT_EQ(waveTracker->OnWaveDefeated().ListenerCount(), 0u);
    EXPECT_EQ(combo->OnValueChanged().ListenerCount(), comboListeners);
    EXPECT_EQ(Globals::SaveData().OnSaveDataModified().ListenerCount(), recordListeners);

    // The publishers raise their events afterwards without touching the freed conditions.
    Defeat(EntityType::MELEE_CLOWN);
    waveTracker->SetEnemyCount(0);
    combo->SetComboValue(4);
    Globals::SaveData().SetNumPrismexTokens(1000);
    EXPECT_EQ(progress.count, 0);
}

TEST_F(ConditionTest, ConditionsOutliveTheObjectsTheyWatch) {
    Player();
    EnemiesDefeatedTrigger enemies(1);
    ComboTrigger comboTrigger(2);
    enemies.OnAdded();
    comboTrigger.OnAdded();
    // From here on manager, enemyTracker and waveTracker dangle, and after the next line combo and
    // prismex do too, so the rest of the test uses the conditions alone.
    engine::DestroyImmediate(manager);
    engine::DestroyImmediate(&combo->GetSceneObject());
    // Removing must work when the publisher is already destroyed, without reaching through a stale
    // pointer.
    enemies.OnRemoved();
    comboTrigger.OnRemoved();
    enemies.OnAdded();  // nothing to find any more: subscribes to nothing
    EXPECT_FALSE(enemies.IsSatisfied());
}

TEST_F(ConditionTest, SpecificEnemiesCountOnlyKindsSharingABit) {
    struct Case {
        EntityType wanted;
        EntityType defeated;
        bool counts;
    };
    // Kinds are compared as bit masks, so the names do not decide: RANGED_CLOWN shares no bit with
    // RANGED_ENEMIES, while the bee and the bot do. A wanted value of 0 has no bits and therefore
    // matches nothing.
    const Case cases[] = {
        {EntityType::RANGED_ENEMIES, EntityType::RANGED_CLOWN, false},
        {EntityType::RANGED_ENEMIES, EntityType::RANGED_BEE, true},
        {EntityType::RANGED_ENEMIES, EntityType::RANGED_BOT, true},
        {EntityType::MELEE_ENEMIES, EntityType::MELEE_BEE, true},
        {EntityType::MELEE_CLOWN, EntityType::SWARM_MELEE_CLOWN, false},
        {static_cast<EntityType>(0), EntityType::MELEE_CLOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.defeated));
        // The probe outlives the loop body, so its tally is cleared per case. The condition itself
        // is destroyed at the end of each pass and cannot count later defeats.
        progress.count = 0;
        SpecificEnemiesDefeatedTrigger specific(1, c.wanted);
        specific.OnAdded();
        Defeat(c.defeated);
        EXPECT_EQ(specific.NumEnemiesDefeated(), c.counts ? 1 : 0);
        EXPECT_EQ(progress.count, c.counts ? 1 : 0);
    }
    SpecificEnemiesDefeatedTrigger specific(1, EntityType::MELEE_ENEMIES);
    specific.OnAdded();
    DefeatWithoutInfo();
    EXPECT_EQ(specific.NumEnemiesDefeated(), 0) << "an enemy without EntityInfo does not count";
}

TEST_F(ConditionTest, AsAlienCountsOnlyWhileTheDeviceIsInThatForm) {
    Player();
    EnemiesDefeatedAsAlienTrigger alien(2, AlienFormType::PYRANT);
    alien.OnAdded();
    // Stops the test if the starting form is not JARN, since the next check needs a form that
    // differs from PYRANT.
    ASSERT_EQ(prismex->CurrentAlienType(), AlienFormType::JARN);
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_EQ(alien.NumEnemiesDefeated(), 0);
    EXPECT_EQ(progress.count, 0) << "no progress event for an enemy that did not count";

    // The form is judged at the moment of the defeat: the earlier enemy stays uncounted after the
    // switch, and only the next one raises the count to 1.
    prismex->SetCurrentAlienType(AlienFormType::PYRANT);
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_EQ(alien.NumEnemiesDefeated(), 1);
    EXPECT_EQ(progress.count, 1);

    EnemiesDefeatedAsAlienTrigger another(2, AlienFormType::PYRANT);
    // The player goes before the second condition is added, so that one finds no device. The first
    // is still subscribed, so the next defeat also reaches a condition whose device has been
    // destroyed.
    engine::DestroyImmediate(&prismex->GetSceneObject());
    another.OnAdded();
    Defeat(EntityType::MELEE_CLOWN);
    EXPECT_EQ(another.NumEnemiesDefeated(), 0) << "without a player nothing counts";
}

TEST_F(ConditionTest, ComboKeepsItsHighestValue) {
    Player();
    ComboTrigger comboTrigger(3);
    comboTrigger.OnAdded();
    EXPECT_EQ(comboTrigger.GetGoalAsString(), "0 / 3");
    // Each new highest value raises one progress event: 1 and 2 give two, and the fall to 0 gives
    // none.
    combo->SetComboValue(1);
    combo->SetComboValue(2);
    EXPECT_EQ(progress.count, 2);
    combo->SetComboValue(0);
    EXPECT_EQ(comboTrigger.HighestComboValue(), 2) << "a combo falling back does not lower the highest";
    EXPECT_EQ(progress.count, 2);
    // The combo is back at 0 when the check runs, so the condition is satisfied by the stored
    // highest value of 3 and not by the current one.
    combo->SetComboValue(3);
    combo->SetComboValue(0);
    EXPECT_TRUE(comboTrigger.IsSatisfied());
    EXPECT_EQ(comboTrigger.GetProgressAsString(), "3 / 3");
    comboTrigger.Reset();
    EXPECT_FALSE(comboTrigger.IsSatisfied());
}

TEST_F(ConditionTest, WaveFlagShowsFalseUntilTheWaveIsCleared) {
    DefeatEnemiesInWaveTrigger wave;
    wave.OnAdded();
    EXPECT_EQ(wave.GetProgressAsString(), "False");
    EXPECT_EQ(wave.GetGoalAsString(), "False");
    EXPECT_FALSE(wave.IsSatisfied());
    // An enemy count of 0 marks the wave as defeated. Goal and progress texts both show the flag,
    // so both change, and no progress event is raised.
    waveTracker->SetEnemyCount(0);
    EXPECT_EQ(wave.GetProgressAsString(), "True");
    EXPECT_EQ(wave.GetGoalAsString(), "True");
    EXPECT_TRUE(wave.IsSatisfied());
    EXPECT_EQ(progress.count, 0);
    wave.Reset();
    EXPECT_FALSE(wave.IsSatisfied());
}

TEST_F(ConditionTest, TimedConditionAdvancesOnScaledTime) {
    TimedTrigger timed(90.0f);
    EXPECT_EQ(timed.GetGoalAsString(), "01:30");
    // 246 frames of 0.25 make 61.5 seconds; the text drops the half second and shows 01:01.
    Run(timed, 246, 0.25f);  // 61.5 s
    EXPECT_EQ(timed.GetProgressAsString(), "01:01");
    EXPECT_FALSE(timed.IsSatisfied());

    engine::Time::SetTimeScale(0.0f);
    Run(timed, 200, 0.25f);
    EXPECT_FLOAT_EQ(timed.ElapsedTime(), 61.5f) << "no advance while the time scale is 0";
    engine::Time::SetTimeScale(1.0f);
    // 114 frames add 28.5 to the kept 61.5 and land exactly on 90, so reaching the duration is
    // enough. Steps of 0.25 are exact in binary, so no rounding error builds up.
    Run(timed, 114, 0.25f);
    EXPECT_TRUE(timed.IsSatisfied());
    EXPECT_EQ(timed.GetProgressAsString(), "01:30");
    timed.Reset();
    EXPECT_EQ(timed.GetProgressAsString(), "00:00");
    EXPECT_EQ(progress.count, 0);
}

TEST_F(ConditionTest, TimeAttackHoldsUpToItsDurationAndFailsAFrameLater) {
    TimeAttackTrigger attack(1.0f);
    EXPECT_TRUE(attack.IsSatisfied()) << "it holds from the start";
    // Four frames reach 1.0, which still holds; the fifth makes 1.25 and fails. This is the
    // reverse of the timed condition, which becomes true on reaching its duration.
    Run(attack, 4, 0.25f);
    EXPECT_FLOAT_EQ(attack.ElapsedTime(), 1.0f);
    EXPECT_TRUE(attack.IsSatisfied()) << "and at exactly its duration";
    Run(attack, 1, 0.25f);
    EXPECT_FALSE(attack.IsSatisfied());
    attack.Reset();
    EXPECT_TRUE(attack.IsSatisfied());
}

TEST(TimeSpanTextTest, ShowsMinutesAndSecondsAndClampsWhatDoesNotFit) {
    // Minutes and seconds each carry their own sign and are padded to two digits, so -30 gives
    // 00:-30. 59.9996 rounds to 60000 milliseconds and shows 01:00; 3725 is 1 hour, 2 minutes and
    // 5 seconds and shows 02:05. Infinite or huge values are clamped, and NaN counts as 0.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},          {61.5f, "01:01"},
        {59.9996f, "01:00"},  // a time span keeps whole milliseconds
        {3725.0f, "02:05"},   // hours are not shown
        {-30.0f, "00:-30"},       {std::numeric_limits<float>::infinity(), "48:05"},  // the longest time span
        {1e30f, "48:05"},         {-std::numeric_limits<float>::infinity(), "-48:-05"},
        {std::nanf(""), "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeSpanText(seconds), text) << seconds;
}

}  // namespace
