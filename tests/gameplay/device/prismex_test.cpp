/*
 * Drives the form-changing device and the loadout component inside a simulated world, checking
 * charge, timing, damage and events from outside. The device fixture builds a player with inactive
 * form children, then activates it, so the components wake with their data in place. A form change
 * runs in two halves: the request swaps to the human form and triggers its animator, and the
 * animator's exit event later swaps in the target. Tests therefore step the world between a
 * request and the checks on its final form. Global state, such as the event dispatcher and save
 * data, is reset around each fixture test.
 */
#include "gameplay/device/prismex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/form_driven_components.h"
#include "gameplay/device/jarn.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// The human form's animator: "Prismex" leads into a half-second transformation state that
// dispatches event 11 on entry and 12 on exit.
constexpr const char* kHeroController = R"({
  "parameters": [{"name": "Prismex", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "transitions": [{"destination": "Transform", "conditions": [{"parameter": "Prismex", "mode": "if"}]}]},
    {"name": "Transform", "length": 0.5,
     "behaviours": [{"type": "Zorbel.Animation.DispatchMessageOnStateEnter", "fields": {"m_messageToDispatch": 11}},
                    {"type": "Zorbel.Animation.DispatchMessageOnStateExit", "fields": {"m_messageToDispatch": 12}}],
     "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1.0}]}
  ]
})";

// Counts the bus events of one kind.
struct BusCounter : engine::Lifetime {
    // Subscribes with this object as the owner, so the counter must stay at one address while it
    // listens. Tests declare it as a local, which ends the subscription before TearDown resets the
    // globals.
    explicit BusCounter(GameEvents type) : type(type) {
        Globals::EventDispatcher().AddListener(type, this, &BusCounter::On);
    }
    // Removal repeats the same type, object and method that were added, which is why the type is
    // kept in a field.
    ~BusCounter() override { Globals::EventDispatcher().RemoveListener(type, this, &BusCounter::On); }
    void On(Message) { ++count; }
    GameEvents type;
    int count = 0;
};

// Looks through the active effects for one whose dynamic type is InvulnerableEffect. The form must
// have a Health component, since the pointer is used unchecked.
bool IsInvulnerable(engine::SceneObject& form) {
    for (const auto& effect : form.GetComponent<Health>()->Effects())
        if (std::dynamic_pointer_cast<InvulnerableEffect>(effect)) return true;
    return false;
}

// Counts instead of answering yes or no, so that two stacked effects can be told from one. A
// leftover second effect would keep the form unhurt after the first is removed.
int InvulnerableCount(engine::SceneObject& form) {
    int n = 0;
    for (const auto& effect : form.GetComponent<Health>()->Effects())
        if (std::dynamic_pointer_cast<InvulnerableEffect>(effect)) ++n;
    return n;
}

// Only the amount is set; the other fields of the damage keep their defaults.
DamageInfo Hit(float amount) {
    DamageInfo d;
    d.DamageAmount = amount;
    return d;
}

// Builds a player and its forms on demand, because tests differ in cost, risk mode and loadout.
// GoogleTest makes a new fixture for each test, so no world or form pointer carries over from one
// test to the next.
class PrismexTest : public ::testing::Test {
  protected:
    // The controller text names its behaviour types by string, so the types are registered before
    // it is parsed. A parse error is fatal here, and GoogleTest then skips the test body.
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        std::string error;
        ASSERT_TRUE(engine::AnimatorController::TryFromText(kHeroController, controller, error)) << error;
    }
    void TearDown() override { Globals::ResetForTests(); }

    // A form child of the player, inactive, with 100 health and the given extra stats.
    engine::SceneObject& AddForm(engine::SceneObject& player, AlienFormType type,
                                 std::vector<std::pair<const char*, float>> stats = {}) {
        // The form is created inactive under the player, so its components can be filled in before
        // they wake. The number in the name is the enum value, which keeps the names of different
        // forms apart.
        auto& form = world.CreateObject("form " + std::to_string(static_cast<int>(type)),
                                        &player.GetTransform(), false);
        form.AddComponent<AlienFormInfo>().m_type = type;
        auto& table = form.AddComponent<CharacterStats>();
        // The HEALTH stat goes into the table before Health is added, so it is there when that
        // component looks for it.
        table.SetStat("HEALTH", std::make_shared<Stat>(100.0f, 0.0f, 100.0f));
        for (auto& [key, value] : stats) table.SetStat(key, std::make_shared<Stat>(value, 0.0f, 10.0f));
        form.AddComponent<Health>();
        if (type == AlienFormType::JARN) {
            // The Animator is not added by hand: adding Jarn must bring one along, or the next
            // line would follow a null pointer. It borrows the fixture's controller by address.
            form.AddComponent<Jarn>();
            form.GetComponent<engine::Animator>()->SetController(&controller);
        } else {
            // Alien forms get the component that returns the player to the human form on death.
            // The human form goes without it, so its own death takes the other path, to game over.
            form.AddComponent<ChangeToJarnOnDeath>();
        }
        return form;
    }

    // The player (tagged "MainCamera") with the human form, QUADFIST (recharging at 0.5 a second),
    // PYRANT (without a recharge stat) and BOULDRON; awake but not yet started.
    Prismex& MakeDevice(float cost = 0.5f, bool riskReward = false) {
        // The player stays inactive until the last child is attached. If it were active from the
        // start, the device would wake before its forms existed and could not map them.
        auto& player = world.CreateObject("Player", nullptr, false);
        player.SetTag("MainCamera");
        auto& device = player.AddComponent<Prismex>();
        // Cost and risk mode are set while the object is inactive, so the device wakes with them
        // already in place.
        device.m_transformationCost = cost;
        device.m_isRiskRewardMechanicEnabled = riskReward;
        human = &AddForm(player, AlienFormType::JARN);
        quadfist = &AddForm(player, AlienFormType::QUADFIST, {{"PRISMEX_RECHARGE_RATE", 0.5f}});
        pyrant = &AddForm(player, AlienFormType::PYRANT);
        bouldron = &AddForm(player, AlienFormType::BOULDRON);
        player.SetActive(true);
        return device;
    }

    // A loadout made before the device starts.
    CharacterData& MakeLoadout(SelectedAlien one, SelectedAlien two, SelectedAlien three) {
        // The object carries the CharacterData tag, the same tag that the loadout finder gives the
        // object it creates.
        auto& holder = world.CreateObject("loadout", nullptr, false);
        holder.SetTag("CharacterData");
        auto& data = holder.AddComponent<CharacterData>();
        holder.SetActive(true);
        // The slots are written after activation, so these choices replace whatever the component
        // put there when it woke.
        data.SetCharacterInSlot(CharacterSlot::SLOT_ONE, one);
        data.SetCharacterInSlot(CharacterSlot::SLOT_TWO, two);
        data.SetCharacterInSlot(CharacterSlot::SLOT_THREE, three);
        return data;
    }

    // An object with the clip player P, which always plays `clip` when it starts; its source.
    template <class P>
    engine::AudioSource& MakeClipPlayer(engine::AudioClip& clip) {
        // With playOnAwake off, a playing source can only mean that the clip player started it.
        // Probability 1 removes chance from the result, leaving the transformation outcome as the
        // deciding factor.
        auto& o = world.CreateObject("voice", nullptr, false);
        auto& source = o.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        auto& player = o.AddComponent<P>();
        player.m_probabilityClipWillPlay = 1.0f;
        player.m_clipsToPlay.emplace_back(&clip);
        // PlayRandomClip is fetched without being added here, so adding P must supply it. The
        // source is linked before activation because the clip may play as soon as the component
        // starts.
        o.GetComponent<Zorbel::Utils::PlayRandomClip>()->m_audioSource.Reset(&source);
        o.SetActive(true);
        return source;
    }

    // Declared before the world so that it is destroyed after it: members are destroyed in reverse
    // order, and animators in the world hold a pointer to this controller.
    engine::AnimatorController controller;
    engine::testing::TestWorld world;
    // These point at objects owned by the world. Each MakeDevice call overwrites them, so they
    // refer to the latest player only.
    engine::SceneObject* human = nullptr;
    engine::SceneObject* quadfist = nullptr;
    engine::SceneObject* pyrant = nullptr;
    engine::SceneObject* bouldron = nullptr;
};

// Walks one table in both directions, so a pair that is right one way but wrong in the reverse
// lookup is caught.
TEST(CharacterSlotMappings, SelectedAlienAndFormTablesRunBothWays) {
    const std::vector<std::pair<SelectedAlien, AlienFormType>> table = {
        {SelectedAlien::BOULDRON, AlienFormType::BOULDRON},
        {SelectedAlien::CRYSTAK, AlienFormType::CRYSTAK},
        {SelectedAlien::QUADFIST, AlienFormType::QUADFIST},
        {SelectedAlien::BRAINLET, AlienFormType::BRAINLET},
        {SelectedAlien::PYRANT, AlienFormType::PYRANT},
        {SelectedAlien::HYDRAX, AlienFormType::HYDRAX},
        {SelectedAlien::VOLTAGON, AlienFormType::VOLTAGON},
        {SelectedAlien::REEKWING, AlienFormType::REEKWING},
        {SelectedAlien::THORNLASH, AlienFormType::THORNLASH},
        {SelectedAlien::ZIPRA, AlienFormType::ZIPRA},
    };
    for (const auto& [alien, form] : table) {
        // The output starts as JARN, which is no row's expected form. A lookup that returned true
        // without writing its result would fail the next comparison. NONE does the same job for
        // the reverse lookup.
        AlienFormType gotForm = AlienFormType::JARN;
        EXPECT_TRUE(SelectedAlienExtension::TryGetAlienFormType(alien, gotForm)) << static_cast<int>(alien);
        EXPECT_EQ(gotForm, form);
        SelectedAlien gotAlien = SelectedAlien::NONE;
        EXPECT_TRUE(AlienFormTypeExtension::TryGetSelectedAlien(form, gotAlien)) << static_cast<int>(form);
        EXPECT_EQ(gotAlien, alien);
        EXPECT_TRUE(SelectedAlienExtension::IsAlien(alien));
        EXPECT_FALSE(SelectedAlienExtension::IsNone(alien));
    }
}

// A failed lookup must overwrite its output with the empty value, not leave it alone. Each output
// therefore starts with a real value: ZIPRA has to become JARN or NONE. The cast numbers 42 and 7
// stand for values that no enumerator names.
TEST(CharacterSlotMappings, ValuesOutsideTheTablesGiveFalseAndTheEmptyValue) {
    AlienFormType form = AlienFormType::ZIPRA;
    EXPECT_FALSE(SelectedAlienExtension::TryGetAlienFormType(SelectedAlien::NONE, form));
    EXPECT_EQ(form, AlienFormType::JARN);
    form = AlienFormType::ZIPRA;
    EXPECT_FALSE(SelectedAlienExtension::TryGetAlienFormType(static_cast<SelectedAlien>(42), form));
    EXPECT_EQ(form, AlienFormType::JARN);
    EXPECT_TRUE(SelectedAlienExtension::IsNone(SelectedAlien::NONE));

    SelectedAlien alien = SelectedAlien::ZIPRA;
    EXPECT_FALSE(AlienFormTypeExtension::TryGetSelectedAlien(AlienFormType::JARN, alien));
    EXPECT_EQ(alien, SelectedAlien::NONE);

    using UISlot = Zorbel::UI::AlienSelectCharacterSlot;
    const std::vector<std::pair<CharacterSlot, UISlot>> slots = {
        {CharacterSlot::SLOT_ONE, UISlot::SLOT_ONE},
        {CharacterSlot::SLOT_TWO, UISlot::SLOT_TWO},
        {CharacterSlot::SLOT_THREE, UISlot::SLOT_THREE}};
    for (const auto& [slot, expected] : slots) {
        UISlot got = UISlot::NONE;
        EXPECT_TRUE(CharacterSlotExtension::TryGetUISlot(slot, got));
        EXPECT_EQ(got, expected);
    }
    UISlot got = UISlot::SLOT_ONE;
    EXPECT_FALSE(CharacterSlotExtension::TryGetUISlot(static_cast<CharacterSlot>(7), got));
    EXPECT_EQ(got, UISlot::NONE);
}

// No step is taken, so this is the state right after waking: the forms are mapped and the human
// one is active before the device has started. ZIPRA has no child here, so its lookup gives null.
TEST_F(PrismexTest, StartsFullInHumanFormWithEveryChildMapped) {
    Prismex& device = MakeDevice();
    EXPECT_FLOAT_EQ(device.PrismexCharge(), 1.0f);
    EXPECT_EQ(device.CurrentAlienType(), AlienFormType::JARN);
    EXPECT_EQ(device.CurrentAlienObject(), human);
    EXPECT_TRUE(human->ActiveSelf());
    EXPECT_EQ(device.AlienObject(AlienFormType::PYRANT), pyrant);
    EXPECT_EQ(device.AlienObject(AlienFormType::ZIPRA), nullptr);
    EXPECT_TRUE(device.WasLastTransformationSuccessful());
}

// Pins the comparison as inclusive. A charge of 0.5 against a cost of 0.5 is accepted and leaves
// 0, while 0.49 is refused and stays 0.49 with no charge event.
TEST_F(PrismexTest, TransformationStartsWhenTheChargeCoversTheCostExactly) {
    struct Case {
        float charge;
        bool starts;
    };
    for (Case c : {Case{0.5f, true}, Case{0.49f, false}}) {
        Prismex& device = MakeDevice(0.5f);
        world.Step();
        // Starting from PYRANT makes acceptance visible: an accepted request moves to JARN at
        // once, while a refused one leaves PYRANT in place.
        device.SetCurrentAlienType(AlienFormType::PYRANT);
        device.SetPrismexCharge(c.charge);
        EXPECT_EQ(device.CanAffordTransformation(), c.starts) << c.charge;
        int chargeEvents = 0;
        // Subscribed after the charge was set, so the setter's own event is not counted. What
        // remains is the single event for paying the cost.
        device.OnPrismexChargeChanged.AddListener([&](float, float) { ++chargeEvents; });
        device.TransformToAlien(AlienFormType::QUADFIST);
        EXPECT_EQ(chargeEvents, c.starts ? 1 : 0) << c.charge;
        EXPECT_FLOAT_EQ(device.PrismexCharge(), c.starts ? 0.0f : c.charge);
        EXPECT_EQ(device.CurrentAlienType(), c.starts ? AlienFormType::JARN : AlienFormType::PYRANT);
        // The player is destroyed and the world stepped before the next pass, so two devices with
        // the MainCamera tag do not exist together. It also ends the listener before the counter
        // it refers to goes out of scope.
        engine::Destroy(&device.GetSceneObject());
        world.Step();
    }
}

// Follows one change through both halves. The listener records pairs of new and previous form:
// first human after PYRANT at the request, then QUADFIST after human at the exit event.
TEST_F(PrismexTest, TransformationPairsFormEventsAndIsInvulnerableFromEnterToExit) {
    Prismex& device = MakeDevice(0.5f);
    world.Step();
    device.SetCurrentAlienType(AlienFormType::PYRANT);
    std::vector<std::pair<engine::SceneObject*, engine::SceneObject*>> changes;
    device.OnAlienChanged.AddListener(
        [&](engine::SceneObject* now, engine::SceneObject* before) { changes.emplace_back(now, before); });

    device.TransformToAlien(AlienFormType::QUADFIST);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(human, pyrant));
    EXPECT_FALSE(pyrant->ActiveSelf());
    // Between the request and event 11 the human form can be hurt.
    human->GetComponent<Health>()->ApplyDamage(Hit(10));
    EXPECT_FLOAT_EQ(human->GetComponent<Health>()->Stat()->Value(), 90.0f);

    world.Step();  // the animator enters the transformation state: event 11
    EXPECT_TRUE(IsInvulnerable(*human));
    // The 30 points are ignored, so health stays at the 90 left by the earlier hit. The number of
    // form changes also stays at one, since event 11 does not swap forms.
    human->GetComponent<Health>()->ApplyDamage(Hit(30));
    EXPECT_FLOAT_EQ(human->GetComponent<Health>()->Stat()->Value(), 90.0f);
    EXPECT_EQ(changes.size(), 1u);

    // 0.6 seconds is longer than the half-second state, so its exit is sure to have been reached.
    world.StepSeconds(0.6f);  // the state ends: event 12
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], std::make_pair(quadfist, human));
    EXPECT_FALSE(IsInvulnerable(*human));
    EXPECT_FALSE(human->ActiveSelf());
    EXPECT_TRUE(quadfist->ActiveSelf());
    EXPECT_EQ(device.CurrentAlienType(), AlienFormType::QUADFIST);
}

// The low cost matters: a full charge of 1.0 pays 0.1 twice and ends at 0.8, so the second request
// is not refused for lack of charge.
TEST_F(PrismexTest, RepeatedRequestLeavesNoLastingInvulnerability) {
    Prismex& device = MakeDevice(0.1f);
    world.Step();
    device.TransformToAlien(AlienFormType::QUADFIST);
    world.Step();
    ASSERT_EQ(InvulnerableCount(*human), 1);

    // A second request while the first plays restarts the animation without an exit event.
    device.TransformToAlien(AlienFormType::PYRANT);
    // The state is entered again without having been left. Adding an effect on each entry would
    // give 2 here, and the single exit event could then leave one behind.
    world.Step();
    EXPECT_EQ(InvulnerableCount(*human), 1);

    world.StepSeconds(0.6f);
    // The later request wins: the interrupted change to QUADFIST does not come back once the
    // animation ends.
    EXPECT_EQ(device.CurrentAlienType(), AlienFormType::PYRANT);
    EXPECT_EQ(InvulnerableCount(*human), 0);
    // Back in the human form, a real hit confirms what the count says: 100 minus 25 gives 75.
    device.ChangeToJarn();
    human->GetComponent<Health>()->ApplyDamage(Hit(25));
    EXPECT_FLOAT_EQ(human->GetComponent<Health>()->Stat()->Value(), 75.0f);
}

// A cost of 0 keeps all sixty requests affordable, so the outcome depends only on the draw against
// the charge. With charge 0.3, a draw of 0.29 succeeds and a draw of 0.3 fails.
TEST_F(PrismexTest, RiskRewardDrawFailsToAFormOutsideTheLoadout) {
    MakeLoadout(SelectedAlien::QUADFIST, SelectedAlien::PYRANT, SelectedAlien::BOULDRON);
    Prismex& device = MakeDevice(0.0f, true);
    world.Step();

    engine::Rng rng(1234);
    // Installs the seeded generator and takes it out again when the test ends. It is declared
    // after the generator, so it is destroyed first and the global pointer does not outlive its
    // target.
    struct GeneratorGuard {
        explicit GeneratorGuard(engine::Rng& r) { engine::Random::SetGenerator(&r); }
        ~GeneratorGuard() { engine::Random::SetGenerator(nullptr); }
    } guard(rng);
    int failures = 0;
    int successes = 0;
    for (int i = 0; i < 60; ++i) {
        device.SetPrismexCharge(0.3f);
        // Copying the generator gives the coming value without using it up in the original. This
        // works only while the success draw is the first one the device makes in a request.
        engine::Rng peek = rng;  // the device's next draw
        const bool expectFailure = peek.Value() >= 0.3f;
        device.TransformToAlien(AlienFormType::QUADFIST);
        EXPECT_EQ(device.WasLastTransformationSuccessful(), !expectFailure) << i;
        const AlienFormType target = device.TargetAlienFormType();
        if (expectFailure) {
            ++failures;
            // A failed draw must not hand out the human form or an alien already in the loadout,
            // and that includes the one that was asked for.
            EXPECT_NE(target, AlienFormType::JARN);
            EXPECT_NE(target, AlienFormType::QUADFIST);
            EXPECT_NE(target, AlienFormType::PYRANT);
            EXPECT_NE(target, AlienFormType::BOULDRON);
        } else {
            ++successes;
            EXPECT_EQ(target, AlienFormType::QUADFIST);
        }
    }
    // Makes sure the seed reached both branches; otherwise one set of checks could pass without
    // having run.
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);

    // With the switch off the asked form is taken and the flag keeps its last value.
    device.m_isRiskRewardMechanicEnabled = false;
    device.SetPrismexCharge(1.0f);
    const bool before = device.WasLastTransformationSuccessful();
    device.TransformToAlien(AlienFormType::PYRANT);
    EXPECT_EQ(device.TargetAlienFormType(), AlienFormType::PYRANT);
    EXPECT_EQ(device.WasLastTransformationSuccessful(), before);
}

// At 0.5 a second, four frames of 0.1 seconds add 0.5 × 0.4 = 0.2. The charge is first set to 0,
// because a full device has no room to show a gain. The tolerance allows for rounding over the
// separate additions.
TEST_F(PrismexTest, RechargesAtTheFormRateOnScaledTimeOnly) {
    Prismex& device = MakeDevice();
    world.Step();
    device.SetCurrentAlienType(AlienFormType::QUADFIST);
    device.SetPrismexCharge(0.0f);

    // With time scale 0 the frames still run but scaled time stands still, so ten of them add
    // nothing.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(device.PrismexCharge(), 0.0f);

    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(4, 0.1f);
    EXPECT_NEAR(device.PrismexCharge(), 0.2f, 1e-5f);

    // A form without a recharge stat stops recharging while it is active.
    device.SetCurrentAlienType(AlienFormType::PYRANT);
    world.StepFrames(4, 0.1f);
    EXPECT_NEAR(device.PrismexCharge(), 0.2f, 1e-5f);
}

// The device starts at 1.0. Setting 1.4 is clamped to 1.0 and still raises an event, with equal
// new and previous values; setting −0.5 gives 0.0 after 1.0. Listeners must therefore expect
// events without a change.
TEST_F(PrismexTest, ChargeSetterClampsAndAlwaysRaises) {
    Prismex& device = MakeDevice();
    std::vector<std::pair<float, float>> seen;
    device.OnPrismexChargeChanged.AddListener(
        [&](float now, float before) { seen.emplace_back(now, before); });
    device.SetPrismexCharge(1.4f);
    device.SetPrismexCharge(-0.5f);
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{1.0f, 1.0f}, {0.0f, 1.0f}}));
}

TEST_F(PrismexTest, AlienAtZeroHealthBecomesHumanAtFullHealth) {
    Prismex& device = MakeDevice();
    BusCounter gameOver(GameEvents::GAME_OVER_FAILURE);
    world.Step();
    // Leaves the human form at 60, so the 100 checked later proves a refill and not just untouched
    // health.
    human->GetComponent<Health>()->ApplyDamage(Hit(40));
    device.SetCurrentAlienType(AlienFormType::PYRANT);
    // 0.7 differs from both the full charge and the charge less the cost, 0.2. Finding it
    // unchanged shows that the forced return neither refills nor charges for the change. PYRANT
    // has no recharge stat, so the step adds nothing either.
    device.SetPrismexCharge(0.7f);
    world.Step();  // the alien's death watch starts

    pyrant->GetComponent<Health>()->ApplyDamage(Hit(500));
    EXPECT_EQ(device.CurrentAlienType(), AlienFormType::JARN);
    EXPECT_FALSE(pyrant->ActiveSelf());
    EXPECT_TRUE(human->ActiveSelf());
    EXPECT_FLOAT_EQ(human->GetComponent<Health>()->Stat()->Value(), 100.0f);
    EXPECT_FLOAT_EQ(device.PrismexCharge(), 0.7f);
    EXPECT_EQ(gameOver.count, 0);
}

// The first hit leaves 40 and raises nothing. The second takes health to zero and raises the
// event, and a further hit at zero raises it again, so listeners have to cope with repeats.
TEST_F(PrismexTest, HumanFormAtZeroRaisesGameOverEveryTime) {
    MakeDevice();
    BusCounter gameOver(GameEvents::GAME_OVER_FAILURE);
    world.Step();
    auto* health = human->GetComponent<Health>();
    health->ApplyDamage(Hit(60));
    EXPECT_EQ(gameOver.count, 0);
    health->ApplyDamage(Hit(60));
    EXPECT_EQ(gameOver.count, 1);
    health->ApplyDamage(Hit(5));
    EXPECT_EQ(gameOver.count, 2);
}

TEST_F(PrismexTest, FormIndicatorFollowsTheCurrentForm) {
    Prismex& device = MakeDevice();
    auto& indicator = world.CreateObject("indicator");
    // The component sits on a separate object from the one it switches, so turning the indicator
    // off does not turn off the component that must switch it back on. The holder is activated
    // only once its form and target are set.
    auto& holder = world.CreateObject("quadfist badge", nullptr, false);
    holder.AddComponent<AlienFormInfo>().m_type = AlienFormType::QUADFIST;
    holder.AddComponent<Zorbel::Utils::EnableObjectIfAlien>().m_object.Reset(&indicator);
    holder.SetActive(true);
    world.Step();
    // Applied once at start with the human form.
    EXPECT_FALSE(indicator.ActiveSelf());
    device.SetCurrentAlienType(AlienFormType::QUADFIST);
    EXPECT_TRUE(indicator.ActiveSelf());
    device.SetCurrentAlienType(AlienFormType::PYRANT);
    EXPECT_FALSE(indicator.ActiveSelf());
    // A form without a child reports no current object, which changes nothing.
    device.SetCurrentAlienType(AlienFormType::QUADFIST);
    device.SetCurrentAlienType(AlienFormType::ZIPRA);
    EXPECT_EQ(device.CurrentAlienObject(), nullptr);
    EXPECT_TRUE(indicator.ActiveSelf());
}

// With cost 0, even an empty device can afford the request, which is what lets charge 0 reach the
// draw.
TEST_F(PrismexTest, TransformationClipPlayersFollowTheLastOutcome) {
    Prismex& device = MakeDevice(0.0f, true);
    world.Step();
    engine::AudioClip cheer("cheer", 1.0f);
    // A failed draw: charge 0 fails on every draw.
    device.SetPrismexCharge(0.0f);
    device.TransformToAlien(AlienFormType::QUADFIST);
    ASSERT_FALSE(device.WasLastTransformationSuccessful());
    // Both players are made after the failed request, so they must read the stored outcome when
    // they start instead of waiting for an event. They share one clip, so only the outcome can
    // explain a difference between them.
    auto& onSuccess = MakeClipPlayer<PlayRandomClipOnTransformationSuccessful>(cheer);
    auto& onFailure = MakeClipPlayer<PlayRandomClipOnTransformationFailure>(cheer);
    world.Step();
    EXPECT_FALSE(onSuccess.isPlaying());
    EXPECT_TRUE(onFailure.isPlaying());
    EXPECT_EQ(onFailure.clip.Get(), &cheer);
}

// Needs no player or animator: the loadout is built from the save data alone.
class CharacterDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::testing::TestWorld world;
};

// Covers the sizes at which the rule changes. No unlocked alien leaves the slots at NONE; one
// fills the first two slots with the same alien; two fill them with different ones; the third slot
// is used only from three upwards.
TEST_F(CharacterDataTest, LoadoutFromTheUnlockedAliens) {
    struct Case {
        std::vector<AlienFormType> unlocked;
    };
    const std::vector<Case> cases = {
        {{}},
        {{AlienFormType::ZIPRA}},
        {{AlienFormType::QUADFIST, AlienFormType::PYRANT}},
        {{AlienFormType::QUADFIST, AlienFormType::PYRANT, AlienFormType::HYDRAX}},
    };
    for (const Case& c : cases) {
        Globals::ResetForTests();
        // Locks all aliens first, so the result does not depend on which ones fresh save data
        // unlocks. JARN is left out, as it has no place in the loadout tables.
        for (AlienFormType type : Globals::AlienFormTypes())
            if (type != AlienFormType::JARN) Globals::SaveData().SetIsCharacterUnlocked(type, false);
        for (AlienFormType type : c.unlocked) Globals::SaveData().SetIsCharacterUnlocked(type, true);

        auto& user = world.CreateObject("user");
        CharacterData& data = user.AddComponent<InstantiateOrGetCharacterData>().Data();
        const SelectedAlien one = data.GetCharacterInSlot(CharacterSlot::SLOT_ONE);
        const SelectedAlien two = data.GetCharacterInSlot(CharacterSlot::SLOT_TWO);
        const SelectedAlien three = data.GetCharacterInSlot(CharacterSlot::SLOT_THREE);
        // NONE has no matching form, so the lookup fails and the search is skipped. An empty slot
        // thus counts as not unlocked.
        const auto unlockedAlien = [&](SelectedAlien alien) {
            AlienFormType form = AlienFormType::JARN;
            return SelectedAlienExtension::TryGetAlienFormType(alien, form) &&
                   std::find(c.unlocked.begin(), c.unlocked.end(), form) != c.unlocked.end();
        };
        const std::size_t n = c.unlocked.size();
        SCOPED_TRACE(n);
        if (n == 0) {
            EXPECT_EQ(one, SelectedAlien::NONE);
            EXPECT_EQ(two, SelectedAlien::NONE);
        } else {
            EXPECT_TRUE(unlockedAlien(one));
            EXPECT_TRUE(unlockedAlien(two));
        }
        if (n == 1) {
            EXPECT_EQ(one, two);  // the bag reshuffles after its one item
        }
        if (n >= 2) {
            EXPECT_NE(one, two);
        }
        if (n < 3) {
            EXPECT_EQ(three, SelectedAlien::NONE);
        } else {
            EXPECT_TRUE(unlockedAlien(three));
            EXPECT_NE(three, one);
            EXPECT_NE(three, two);
        }
        // Both objects go at once, not at the end of a frame. The next pass runs without a step in
        // between, and its finder would otherwise pick up this loadout instead of building one.
        engine::DestroyImmediate(&user);
        engine::DestroyImmediate(&data.GetSceneObject());
    }
}

// Compares addresses, not contents: asking the same finder twice and asking a second finder must
// both give the one object. Its persistent scene id keeps it apart from objects of an ordinary
// scene.
TEST_F(CharacterDataTest, FinderMakesOnePersistentLoadoutAndSharesIt) {
    auto& first = world.CreateObject("first").AddComponent<InstantiateOrGetCharacterData>();
    CharacterData& data = first.Data();
    EXPECT_EQ(data.GetSceneObject().Name(), "Character Data (Singleton)");
    EXPECT_TRUE(data.GetSceneObject().CompareTag("CharacterData"));
    EXPECT_EQ(data.GetSceneObject().SceneId(), engine::World::kPersistentScene);
    EXPECT_EQ(&first.Data(), &data);
    auto& second = world.CreateObject("second").AddComponent<InstantiateOrGetCharacterData>();
    EXPECT_EQ(&second.Data(), &data);
}

TEST_F(CharacterDataTest, SettingASlotRaisesSlotNewAndPrevious) {
    auto& data = world.CreateObject("loadout").AddComponent<CharacterData>();
    // The starting alien is read, not assumed, because the slot's first content depends on how the
    // loadout was filled.
    const SelectedAlien previous = data.GetCharacterInSlot(CharacterSlot::SLOT_TWO);
    std::vector<std::tuple<CharacterSlot, SelectedAlien, SelectedAlien>> seen;
    data.OnCharacterChanged().AddListener([&](CharacterSlot slot, SelectedAlien now, SelectedAlien before) {
        seen.emplace_back(slot, now, before);
    });
    EXPECT_EQ(data.SetCharacterInSlot(CharacterSlot::SLOT_TWO, SelectedAlien::ZIPRA), SelectedAlien::ZIPRA);
    EXPECT_EQ(data.GetCharacterInSlot(CharacterSlot::SLOT_TWO), SelectedAlien::ZIPRA);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_tuple(CharacterSlot::SLOT_TWO, SelectedAlien::ZIPRA, previous));
}

}  // namespace
