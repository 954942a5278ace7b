/*
 * Drives the special abilities of the player's forms by dispatching game events and sending
 * animation messages by name, then checks the events sent back, animator parameters, health
 * effects and cooldowns. A test makes the player, adds its forms and calls Start, which activates
 * everything and clears the event log. Cooldowns are walked through in quarter-second frames.
 * BallTest builds on the same fixture for the form that launches a homing projectile.
 */
#include "gameplay/abilities/abilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/clock.h"
#include "engine/scene/messages.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/status/status_effect_kinds.h"
#include "gameplay/targeting/aiming.h"
#include "tests/gameplay/player_fixture.h"

namespace {

using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// Declares the parameters the abilities set. The one state has no transitions, so nothing uses up
// a trigger and the tests can still read it with GetBool after it was set.
constexpr const char* kFormController = R"({
  "parameters": [{"name": "LaunchBall", "type": "trigger"}, {"name": "ThrowBoomerang", "type": "trigger"},
                 {"name": "Analyze", "type": "trigger"}, {"name": "ShootingWater", "type": "trigger"},
                 {"name": "AreaOfEffect", "type": "trigger"}, {"name": "Throw", "type": "trigger"},
                 {"name": "IsBlocking", "type": "bool"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "length": 1.0, "loop": true}]
})";

// What the controller sends on the bus.
struct BusLog : engine::Lifetime {
    // Points at the fixture's vector and must be set before the first event arrives, since Record
    // doesn't check it.
    std::vector<GameEvents>* sent = nullptr;
    void Record(Message m) { sent->push_back(m.Type()); }
};

// Listeners run inside this call, which is why the tests can check results right after it without
// stepping the world.
void Send(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

class SpecialAbilitiesTest : public gameplay_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        log.sent = &sent;
        std::string error;
        ASSERT_TRUE(engine::AnimatorController::TryFromText(kFormController, controller, error)) << error;
        // Only these four replies are logged. The events the tests send themselves stay out, so
        // `sent` can be compared with exact lists.
        for (GameEvents type :
             {GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED, GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED,
              GameEvents::ATTACK_ENABLE, GameEvents::ATTACK_DISABLE})
            Globals::EventDispatcher().AddListener(type, &log, &BusLog::Record);
    }
    void TearDown() override {
        // The dispatcher is global while the log belongs to this fixture, so each listener added
        // in SetUp is removed with the same type, object and method.
        for (GameEvents type :
             {GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED, GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED,
              GameEvents::ATTACK_ENABLE, GameEvents::ATTACK_DISABLE})
            Globals::EventDispatcher().RemoveListener(type, &log, &BusLog::Record);
        PlayerFixture::TearDown();
    }

    // A form with an animator and the ability T, cooling down for `cooldown` seconds.
    template <class T>
    T& AddAbilityForm(AlienFormType type, float cooldown, gameplay_test::Stats stats = {}) {
        // The cooldown reaches the ability as a stat of its form. `stats` is the function's own
        // copy, so the caller's list doesn't change.
        stats.push_back({"SPECIAL_ABILITY_COOLDOWN", cooldown});
        auto& form = AddForm(type, stats);
        form.AddComponent<engine::Animator>().SetController(&controller);
        return form.AddComponent<T>();
    }

    // The player with the controller, activated in `type`.
    SpecialAbility& Start(AlienFormType type) {
        // Forms must be added before this call, because the controller is added and the player
        // activated here.
        auto& special = player->AddComponent<SpecialAbility>();
        ActivatePlayer();
        device->SetCurrentAlienType(type);
        world.Step();
        // Drops what activation and the first transformation sent, so each test's log starts
        // empty.
        sent.clear();
        return special;
    }

    // Dereferences without a check: the component's object must have an animator, as
    // AddAbilityForm gives it.
    static engine::Animator& AnimatorOf(engine::Component& c) { return *c.GetComponent<engine::Animator>(); }

    // Writes one template into the test's data folder and opens the content there. Callers load it
    // under the same name they pass here.
    engine::Content& OpenContent(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(world.DataFolder() / "content" / "templates");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the content is opened.
        std::ofstream(world.DataFolder() / "content" / "templates" / (name + ".template.json")) << json;
        auto& content = engine::Content::Get(world);
        EXPECT_TRUE(content.Open(world.DataFolder() / "content"));
        return content;
    }

    // Finds the first active object with this name in the world's list, or null. Instances of a
    // template carry the suffix "(Clone)", so callers ask for "Ball(Clone)", not "Ball".
    engine::SceneObject* Spawned(const std::string& name) {
        for (engine::SceneObject* root : world.Objects())
            if (root->Name() == name && root->ActiveInHierarchy()) return root;
        return nullptr;
    }

    engine::AnimatorController controller;
    std::vector<GameEvents> sent;
    BusLog log;
};

TEST_F(SpecialAbilitiesTest, TheFullCycleDisablesLocksCoolsAndEnablesOneCooldownAfterStop) {
    MakePlayer();
    auto& ability = AddAbilityForm<ThrowAbility>(AlienFormType::QUADFIST, 1.0f);
    auto& special = Start(AlienFormType::QUADFIST);

    Send(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN);
    // The press alone disables the button; attacks are blocked only once the ability starts.
    EXPECT_EQ(sent, std::vector<GameEvents>{GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED});
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(ability).GetBool("Throw"));
    world.StepSeconds(2.0f, 0.25f);  // the press itself starts no cooldown
    Send(GameEvents::SPECIAL_ABILITY_START);
    EXPECT_TRUE(special.IsActive());
    Send(GameEvents::SPECIAL_ABILITY_STOP);
    EXPECT_FALSE(special.IsActive());
    EXPECT_TRUE(special.IsOnCooldown());
    // Start sent ATTACK_DISABLE and stop sent ATTACK_ENABLE. The button stays disabled, because
    // its own event waits for the cooldown.
    EXPECT_EQ(sent, (std::vector<GameEvents>{GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED,
                                             GameEvents::ATTACK_DISABLE, GameEvents::ATTACK_ENABLE}));
    // Three frames make 0.75 s of the 1 s cooldown; the fourth reaches 1.0 exactly, since quarters
    // add up without rounding.
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(sent.size(), 3u) << "not before one cooldown";
    world.StepFrames(1, 0.25f);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent.back(), GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED);
    EXPECT_FALSE(special.IsOnCooldown());
    // The timer is back at zero, ready for the next cooldown.
    EXPECT_FLOAT_EQ(special.ElapsedTime(), 0.0f);
}

TEST_F(SpecialAbilitiesTest, ATransformationMidAbilityActsAsStopAndCoolsWithTheNewFormsValue) {
    MakePlayer();
    AddAbilityForm<ThrowAbility>(AlienFormType::QUADFIST, 1.0f);
    AddAbilityForm<AreaOfEffectAbility>(AlienFormType::PYRANT, 2.0f);
    auto& special = Start(AlienFormType::QUADFIST);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN);
    Send(GameEvents::SPECIAL_ABILITY_START);
    // No stop event is sent: the form change alone must end the ability, release the attack and
    // start the cooldown, all within this call.
    device->SetCurrentAlienType(AlienFormType::PYRANT);
    EXPECT_FALSE(special.IsActive());
    EXPECT_TRUE(special.IsOnCooldown());
    EXPECT_EQ(sent.back(), GameEvents::ATTACK_ENABLE);
    world.StepFrames(6, 0.25f);  // 1.5 s: past the old form's cooldown, short of the new one's
    EXPECT_TRUE(special.IsOnCooldown());
    // Eight frames in total make 2.0 s, the new form's cooldown.
    world.StepFrames(2, 0.25f);
    EXPECT_FALSE(special.IsOnCooldown());
    EXPECT_EQ(sent.back(), GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED);
}

TEST_F(SpecialAbilitiesTest, AFormChangeAfterAPressThatStartedNothingReenablesTheButton) {
    MakePlayer();
    AddAbilityForm<ThrowAbility>(AlienFormType::QUADFIST, 1.0f);
    Start(AlienFormType::QUADFIST);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_DOWN);
    // No ability started, so no cooldown will run to enable the button again. The form change has
    // to do it, or the button would stay disabled.
    device->SetCurrentAlienType(AlienFormType::JARN);
    EXPECT_EQ(sent, (std::vector<GameEvents>{GameEvents::SPECIAL_ABILITY_BUTTON_DISABLED,
                                             GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED}));
}

TEST_F(SpecialAbilitiesTest, ACooldownRunningIntoHumanFormHoldsAndFinishesInTheNextAlienForm) {
    MakePlayer();
    AddAbilityForm<ThrowAbility>(AlienFormType::QUADFIST, 1.0f);
    auto& special = Start(AlienFormType::QUADFIST);
    // The cycle also works without a button press, since start and stop are events of their own.
    Send(GameEvents::SPECIAL_ABILITY_START);
    Send(GameEvents::SPECIAL_ABILITY_STOP);
    // Uses up 0.5 s of the 1 s cooldown before the form changes.
    world.StepFrames(2, 0.25f);
    device->SetCurrentAlienType(AlienFormType::JARN);
    EXPECT_EQ(special.CurrentAbility(), nullptr);
    // Two more seconds pass without an ability, and the elapsed time must stay at 0.5 s instead of
    // running out unseen.
    world.StepFrames(8, 0.25f);
    EXPECT_TRUE(special.IsOnCooldown());
    EXPECT_FLOAT_EQ(special.ElapsedTime(), 0.5f);
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    // Back in the alien form the timer goes on from 0.5 to 0.75 s, and the next frame completes it
    // at 1.0 s.
    world.StepFrames(1, 0.25f);
    EXPECT_TRUE(special.IsOnCooldown());
    world.StepFrames(1, 0.25f);
    EXPECT_FALSE(special.IsOnCooldown());
    EXPECT_EQ(sent.back(), GameEvents::SPECIAL_ABILITY_BUTTON_ENABLED);
}

TEST_F(SpecialAbilitiesTest, ZipraLetsAQuarterThroughWhileActiveAndAFormChangeEndsItsBlock) {
    MakePlayer();
    auto& zipra =
        AddAbilityForm<ZipraAbility>(AlienFormType::ZIPRA, 1.0f, {{"BLOCK_DAMAGE_PERCENTAGE", 0.75f}});
    auto& form = zipra.GetSceneObject();
    Start(AlienFormType::ZIPRA);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(zipra).GetBool("AreaOfEffect"));
    Send(GameEvents::SPECIAL_ABILITY_START);
    Send(GameEvents::SPECIAL_ABILITY_START);  // a repeated start adds no second block
    DamageInfo hit;
    hit.DamageAmount = 40.0f;
    form.GetComponent<Health>()->ApplyDamage(hit);
    // The block takes 75% of the 40 damage, so 10 gets through and 100 health becomes 90.
    EXPECT_FLOAT_EQ(HealthOf(form), 90.0f);
    Send(GameEvents::SPECIAL_ABILITY_STOP);
    form.GetComponent<Health>()->ApplyDamage(hit);
    // With the block gone the same hit costs the full 40: 90 becomes 50.
    EXPECT_FLOAT_EQ(HealthOf(form), 50.0f);

    Send(GameEvents::SPECIAL_ABILITY_START);
    device->SetCurrentAlienType(AlienFormType::JARN);  // no event 10 comes from a deactivated form
    // The block must leave the form's health with the form change, or it would still protect the
    // form when it comes back.
    EXPECT_TRUE(form.GetComponent<Health>()->Effects().empty());
}

TEST_F(SpecialAbilitiesTest, BlockAbilityLastsBlockDurationAndDoesNotStackOnARepeatedRelease) {
    MakePlayer();
    auto& block = AddAbilityForm<BlockAbility>(AlienFormType::QUADFIST, 3.0f,
                                               {{"BLOCK_DURATION", 1.0f}, {"BLOCK_DAMAGE_PERCENTAGE", 0.5f}});
    Start(AlienFormType::QUADFIST);
    auto& health = *block.GetComponent<Health>();
    // The stat gives 3 s, but the block itself runs for BLOCK_DURATION, 1 s, and IsOnCooldown
    // follows that shorter time below.
    EXPECT_FLOAT_EQ(block.Cooldown(), 3.0f);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    // The second release comes while the block is up and must not add another effect.
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(block).GetBool("IsBlocking"));
    EXPECT_EQ(health.Effects().size(), 1u);
    EXPECT_TRUE(block.IsOnCooldown());
    // At 0.75 s the block still holds; one more frame reaches 1.0 s and must clear the cooldown,
    // the animator flag and the effect together.
    world.StepFrames(3, 0.25f);
    EXPECT_TRUE(block.IsOnCooldown());
    EXPECT_EQ(health.Effects().size(), 1u);
    world.StepFrames(1, 0.25f);
    EXPECT_FALSE(block.IsOnCooldown());
    EXPECT_FALSE(AnimatorOf(block).GetBool("IsBlocking"));
    EXPECT_TRUE(health.Effects().empty());
}

TEST_F(SpecialAbilitiesTest, SpawnStunEffectTakesStunDurationThenSpawnsTheAreaAsAChild) {
    MakePlayer();
    auto& form = AddForm(AlienFormType::THORNLASH, {{"STUN_DURATION", 4.5f}});
    auto& spawner = form.AddComponent<SpawnStunEffect>();
    StunnedEffect stun;
    stun.m_type = Status::TANGLED;
    // Deliberately different from the form's STUN_DURATION of 4.5, so the check below proves that
    // the stat replaced it.
    stun.m_duration = 1.0f;
    spawner.m_stunnedEffect.Reset(&stun);
    auto& content =
        OpenContent("StunArea", R"({"objects": [{"id": 1, "name": "StunArea", "components": []}]})");
    spawner.m_stunArea.Reset(content.LoadTemplate("StunArea"));
    ASSERT_TRUE(spawner.m_stunArea);
    // This test activates the player directly instead of through Start, as the spawner answers a
    // message and needs no ability controller.
    ActivatePlayer();
    device->SetCurrentAlienType(AlienFormType::THORNLASH);
    form.GetTransform().SetPosition({1, 2, 3});
    engine::SendMessage(form, "OnSpawnAOE");
    EXPECT_FLOAT_EQ(stun.m_duration, 4.5f);
    engine::SceneObject* area = nullptr;
    // The area is looked for among the form's children, because being attached to the form is part
    // of what is tested.
    for (engine::Transform* child : form.GetTransform().Children())
        if (child->GetSceneObject().Name() == "StunArea(Clone)") area = &child->GetSceneObject();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->ActiveInHierarchy());
    // The form stands at (1, 2, 3), so a height of 2 shows that the area appeared at the form and
    // not at the world's origin.
    EXPECT_FLOAT_EQ(area->GetTransform().Position().y, 2.0f);
}

TEST_F(SpecialAbilitiesTest, BrainletsAreaRunsFromStartToStopAndEndsWithItsForm) {
    MakePlayer();
    auto& brainlet = AddAbilityForm<BrainletAbility>(AlienFormType::BRAINLET, 1.0f);
    auto& area = world.CreateObject("analyse area", &brainlet.GetTransform());
    brainlet.m_analyzeEffectArea.Reset(&area);
    Start(AlienFormType::BRAINLET);
    EXPECT_FALSE(area.ActiveSelf()) << "switched off when the ability is enabled";
    // Releasing the button only sets the animation trigger; the area waits for the start event.
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(brainlet).GetBool("Analyze"));
    Send(GameEvents::SPECIAL_ABILITY_START);
    EXPECT_TRUE(area.ActiveSelf());
    Send(GameEvents::SPECIAL_ABILITY_STOP);
    EXPECT_FALSE(area.ActiveSelf());
    Send(GameEvents::SPECIAL_ABILITY_START);
    // The ability is active and gets no stop event, so the form change has to switch the area off.
    device->SetCurrentAlienType(AlienFormType::JARN);
    EXPECT_FALSE(area.ActiveSelf());
}

TEST_F(SpecialAbilitiesTest, HydraxPlaysItsLoopBetweenTheJetEvents) {
    MakePlayer();
    auto& hydrax = AddAbilityForm<HydraxAbility>(AlienFormType::HYDRAX, 1.0f);
    auto& loopObject = world.CreateObject("loop", &hydrax.GetTransform());
    auto& loop = loopObject.AddComponent<engine::AudioSource>();
    // The clip lasts 5 s and no frame is stepped, so the sound can stop only through the exit
    // event.
    engine::AudioClip clip("jet", 5.0f);
    loop.loop = true;
    loop.clip.Reset(&clip);
    hydrax.m_loop.Reset(&loop);
    Start(AlienFormType::HYDRAX);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(hydrax).GetBool("ShootingWater"));
    // The loop follows the two animation events of this form, not the general start and stop
    // events.
    Send(GameEvents::HYDRAX_SPECIAL_ANIMATION_ENTER);
    EXPECT_TRUE(loop.isPlaying());
    Send(GameEvents::HYDRAX_SPECIAL_ANIMATION_EXIT);
    EXPECT_FALSE(loop.isPlaying());
}

class BallTest : public SpecialAbilitiesTest {
  protected:
    // Sets up a player whose attack feeds the ability its target, and a ball template that flies
    // without gravity. The attack and the template are assigned before Start activates the form.
    BouldronAbility& MakeBouldron() {
        MakePlayer({{"ATTACK_SPEED", 0.0f}});
        auto& attack = player->AddComponent<Attack>();
        auto& ball = AddAbilityForm<BouldronAbility>(
            AlienFormType::BOULDRON, 1.0f, {{"BASIC_ATTACK_DAMAGE", 5.0f}, {"DAMAGE_MULTIPLIER", 3.0f}});
        ball.m_attack.Reset(&attack);
        auto& content = OpenContent("Ball", R"({"objects": [
          {"id": 1, "name": "Ball", "components": [
            {"id": 2, "type": "engine.Rigidbody", "fields": {"useGravity": false}},
            {"id": 3, "type": "engine.SphereCollider", "fields": {"radius": 0.2, "isTrigger": true}},
            {"id": 4, "type": "Zorbel.Gameplay.SetVelocityOnSpawned", "fields": {"m_speed": 10}},
            {"id": 5, "type": "Zorbel.Gameplay.OnProjectileEnter", "fields": {}},
            {"id": 6, "type": "Zorbel.Gameplay.Homing", "fields": {"m_maxSpeed": 10, "m_targetRadius": 1, "m_forceMode": 2}}]}]})");
        ball.m_ball.Reset(content.LoadTemplate("Ball"));
        EXPECT_TRUE(ball.m_ball);
        Start(AlienFormType::BOULDRON);
        return ball;
    }
};

TEST_F(BallTest, TheBallHomesOnTheHeldTargetsAimPoint) {
    auto& ability = MakeBouldron();
    auto& enemy = MakeEnemy({0, 0, 15});
    auto& aim = world.CreateObject("Aim", &enemy.GetTransform());
    // Three units to the side of the enemy, so a ball homing on the enemy's own position would not
    // drift along x.
    aim.GetTransform().SetLocalPosition({3, 2, 0});
    enemy.AddComponent<ProjectileTarget>().m_target.Reset(&aim);
    // Raises the attack event by hand; the ability takes the enemy from it and holds it for the
    // launch.
    player->GetComponent<Attack>()->OnAttack.Invoke(&enemy);
    ASSERT_EQ(ability.Target(), &enemy);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    EXPECT_TRUE(AnimatorOf(ability).GetBool("LaunchBall"));
    // The button only triggered the animation. The ball is spawned when this message reaches the
    // form.
    engine::SendMessage(ability.GetSceneObject(), "OnLaunchBall");
    engine::SceneObject* ball = Spawned("Ball(Clone)");
    ASSERT_NE(ball, nullptr);
    // Basic damage 5 times the multiplier 3.
    EXPECT_FLOAT_EQ(ball->GetComponent<OnProjectileEnter>()->Damage(), 15.0f);
    EXPECT_EQ(ball->GetComponent<Homing>()->Target(), &aim.GetTransform());
    world.StepSeconds(0.5f);
    // The ball starts out straight along z, so any movement along x comes from homing.
    EXPECT_GT(ball->GetTransform().Position().x, 0.5f);
}

TEST_F(BallTest, TheBallFliesStraightWithoutATarget) {
    auto& ability = MakeBouldron();
    // No attack was raised, so the ability holds no target and the ball's homing gets none either.
    engine::SendMessage(ability.GetSceneObject(), "OnLaunchBall");
    engine::SceneObject* ball = Spawned("Ball(Clone)");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<Homing>()->Target(), nullptr);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.0f, 1e-4f);
    // At speed 10 the ball covers about 5 units in half a second, well past the 1 asked for here.
    EXPECT_GT(ball->GetTransform().Position().z, 1.0f);
}

TEST_F(BallTest, AnInactiveBallFormIgnoresTheButton) {
    auto& ability = MakeBouldron();
    device->SetCurrentAlienType(AlienFormType::JARN);
    Send(GameEvents::SPECIAL_ABILITY_BUTTON_UP);
    // The form is switched on again before the check, which shows that the earlier release was
    // ignored and not kept for later.
    ability.GetSceneObject().SetActive(true);
    EXPECT_FALSE(AnimatorOf(ability).GetBool("LaunchBall"));
}

}  // namespace
