/*
 * Tests how attacks are timed, started, cancelled and turned into damage for the player's forms
 * and for enemies. An Attack component on the player acts as the gate: drivers on the current form
 * ask it to attack or cancel, and its events tell melee, block and missile components what to do.
 * The fixture listens to the same events and records times, targets and cancels. Components are
 * attached and wired before the player is activated, and the world is stepped so that target
 * finding and animators catch up before results are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/pool/object_pool.h"
#include "engine/render/camera.h"
#include "engine/scene/messages.h"
#include "gameplay/attacks/attack.h"
#include "gameplay/attacks/melee_attack.h"
#include "gameplay/attacks/ranged_attack.h"
#include "gameplay/projectiles/homing.h"
#include "gameplay/projectiles/projectiles.h"
#include "gameplay/targeting/aiming.h"
#include "gameplay/targeting/damage_falloff.h"
#include "tests/gameplay/player_fixture.h"

namespace {

using namespace Zorbel::Gameplay;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// AutoAttack drives no transition here; it is only a flag that the attack drivers set and the
// tests read. Recall has no way out, so once the arm is recalled the state stays there to be
// checked.
constexpr const char* kFormController = R"({
  "parameters": [{"name": "AutoAttack", "type": "bool"}, {"name": "RecallArm", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "transitions": [{"destination": "Recall", "conditions": [{"parameter": "RecallArm", "mode": "if"}]}]},
    {"name": "Recall", "length": 1.0, "loop": true}]
})";

void Send(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

// Extends the player fixture with a recording attack gate and an animator for the forms. The
// recorded lists keep growing during a test, so tests clear them just before the part they want to
// measure.
class AttacksTest : public gameplay_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine::AnimatorController::TryFromText(kFormController, controller, error)) << error;
    }

    // The player with the gate; the human form attacks every `attackSpeed` seconds.
    Attack& MakeGate(float attackSpeed) {
        MakePlayer(
            {{"ATTACK_SPEED", attackSpeed}, {"BASIC_ATTACK_DAMAGE", 10.0f}, {"DAMAGE_MULTIPLIER", 2.0f}});
        auto& attack = player->AddComponent<Attack>();
        // Time and target are pushed together, so equal indices in the two lists describe the same
        // attack.
        attack.OnAttack.AddListener([this](engine::SceneObject* target) {
            attackTimes.push_back(engine::Time::time());
            attackTargets.push_back(target);
        });
        attack.OnAttackCanceled.AddListener([this] { ++cancels; });
        return attack;
    }

    // Reuses an animator the form already has, so a form never ends up with a second one from
    // here.
    engine::Animator& GiveAnimator(engine::SceneObject& form) {
        auto* animator = form.GetComponent<engine::Animator>();
        if (!animator) animator = &form.AddComponent<engine::Animator>();
        animator->SetController(&controller);
        return *animator;
    }

    engine::AnimatorController controller;
    std::vector<float> attackTimes;
    std::vector<engine::SceneObject*> attackTargets;
    int cancels = 0;
};

TEST_F(AttacksTest, HeldButtonAttacksOncePerPeriodAndEventsFiveAndFourGateIt) {
    auto& attack = MakeGate(0.5f);
    auto& manual = human->AddComponent<ManualAttack>();
    // The driver sits on the form and the gate on the player, so the link is set explicitly.
    manual.m_attack.Reset(&attack);
    GiveAnimator(*human);
    ActivatePlayer();
    world.Step(0.1f);

    Send(GameEvents::ATTACK_BUTTON_DOWN);
    // Drops attacks recorded up to the button press, so the list covers only the time the button
    // is held.
    attackTimes.clear();
    // Two seconds at a 0.5 s period leave room for about four attacks. Three are enough for the
    // check, because the exact count depends on where the first one falls.
    world.StepSeconds(2.0f, 0.1f);
    ASSERT_GE(attackTimes.size(), 3u);
    for (std::size_t i = 1; i < attackTimes.size(); ++i)
        EXPECT_NEAR(attackTimes[i] - attackTimes[i - 1], 0.5f, 1e-3f) << i;
    EXPECT_TRUE(human->GetComponent<engine::Animator>()->GetBool("AutoAttack"));

    Send(GameEvents::ATTACK_DISABLE);
    // The 1.5 s that follow would fit three more attacks if the gate were still open.
    const std::size_t before = attackTimes.size();
    world.StepSeconds(1.5f, 0.1f);
    EXPECT_EQ(attackTimes.size(), before);
    EXPECT_FALSE(attack.CanAttack());

    // Restored: the period has long passed, so the next frame attacks.
    Send(GameEvents::ATTACK_ENABLE);
    world.Step(0.1f);
    // Exactly one more: the blocked time does not build up a backlog of attacks to catch up on.
    EXPECT_EQ(attackTimes.size(), before + 1);

    // Released: a cancel every frame and the bool goes off.
    Send(GameEvents::ATTACK_BUTTON_UP);
    // Counting starts after the release, so four frames must give four cancels.
    cancels = 0;
    world.StepFrames(4, 0.1f);
    EXPECT_EQ(cancels, 4);
    EXPECT_FALSE(human->GetComponent<engine::Animator>()->GetBool("AutoAttack"));
}

TEST_F(AttacksTest, FocusLossReleasesTheHeldButton) {
    auto& attack = MakeGate(0.5f);
    auto& manual = human->AddComponent<ManualAttack>();
    manual.m_attack.Reset(&attack);
    GiveAnimator(*human);
    ActivatePlayer();
    Send(GameEvents::ATTACK_BUTTON_DOWN);
    world.StepSeconds(0.6f, 0.1f);
    ASSERT_TRUE(manual.IsAttackButtonHeld());
    // No step follows, so the release and the cleared bool must happen within the focus change
    // itself.
    world.SetFocus(false);
    EXPECT_FALSE(manual.IsAttackButtonHeld());
    EXPECT_FALSE(human->GetComponent<engine::Animator>()->GetBool("AutoAttack"));
}

TEST_F(AttacksTest, FormChangeRereadsTheAttackSpeedAndKeepsTheElapsedTime) {
    auto& attack = MakeGate(0.5f);
    auto& quadfist = AddForm(AlienFormType::QUADFIST, {{"ATTACK_SPEED", 2.0f}});
    ActivatePlayer();
    // 0.3 s is less than the 0.5 s period of the first form, so the form changes in the middle of
    // a period.
    world.StepSeconds(0.3f, 0.1f);
    device->SetCurrentAlienType(AlienFormType::QUADFIST);
    ASSERT_EQ(device->CurrentAlienObject(), &quadfist);
    EXPECT_FLOAT_EQ(attack.AttackSpeed()->Value(), 2.0f);
    world.Step(0.1f);
    // 0.3 s before the change plus 0.1 s after it gives 0.4 s. A timer restarted by the change
    // would read 0.1 s.
    EXPECT_NEAR(attack.ElapsedTime(), 0.4f, 1e-4f);
}

TEST_F(AttacksTest, FormWithoutAttackSpeedIsNotReadyAndLogsOnce) {
    // No stats are given, so the form has no ATTACK_SPEED to read. Thirty frames and two direct
    // queries must still produce a single log entry, not one per attempt.
    MakePlayer();
    auto& attack = player->AddComponent<Attack>();
    ActivatePlayer();
    world.StepFrames(30, 0.1f);
    EXPECT_FALSE(attack.CanAttack());
    EXPECT_FALSE(attack.TryToAttack());
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "ATTACK_SPEED"), 1u);
}

TEST_F(AttacksTest, AutoAttackDecisionTable) {
    enum class Target { NONE, ALIVE, DEAD };
    struct Case {
        const char* name;
        Target target;
        bool attacking;
        float share;
        bool attacks;
        bool cancels;
        bool attackingAfter;
    };
    // The rows follow one rule. A living target in reach starts an attack unless one is already
    // running; without such a target, a running attack is cancelled and an idle form does nothing.
    // A falloff share of 0.05 counts as out of reach, while 1.0 counts as in reach.
    const std::vector<Case> cases = {
        {"no target, idle", Target::NONE, false, 1.0f, false, false, false},
        {"no target, attacking", Target::NONE, true, 1.0f, false, true, false},
        {"alive, idle", Target::ALIVE, false, 1.0f, true, false, true},
        {"alive, attacking", Target::ALIVE, true, 1.0f, false, false, true},
        {"dead, idle", Target::DEAD, false, 1.0f, false, false, false},
        {"dead, attacking", Target::DEAD, true, 1.0f, false, true, false},
        {"alive out of reach, idle", Target::ALIVE, false, 0.05f, false, false, false},
        {"alive out of reach, attacking", Target::ALIVE, true, 0.05f, false, true, false},
    };

    MakeGate(0.0f);  // always ready
    auto& animator = GiveAnimator(*human);
    auto& falloff = human->AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(finder);
    auto& driver = human->AddComponent<AutoAttack>();
    ActivatePlayer();
    auto& enemy = MakeEnemy({0, 0, 15});
    world.Step();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At x = 50 the enemy is far to the side of the aim, so no target is found; at z = 15 it
        // is straight ahead.
        enemy.GetTransform().SetPosition(c.target == Target::NONE ? engine::Vector3(50, 0, 0)
                                                                  : engine::Vector3(0, 0, 15));
        // Health is restored first because an earlier row may have killed the enemy, and the rows
        // share one enemy.
        enemy.GetComponent<Health>()->ResetHealth();
        if (c.target == Target::DEAD) enemy.GetComponent<Health>()->Stat()->SetValue(0.0f);
        // A constant curve gives the same share at any distance, so the row alone decides whether
        // the target is in reach.
        falloff.m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, c.share);
        // The driver is off for one step so that the finder notices the moved enemy without the
        // driver reacting. Only then is the starting bool set and the driver enabled; otherwise it
        // could change the bool before the measured step.
        driver.SetEnabled(false);
        world.Step();
        animator.SetBool("AutoAttack", c.attacking);
        driver.SetEnabled(true);
        // Cleared right before the single step under test, so the records hold that frame's
        // decision alone.
        attackTimes.clear();
        cancels = 0;
        world.Step();
        EXPECT_EQ(!attackTimes.empty(), c.attacks);
        EXPECT_EQ(cancels > 0, c.cancels);
        EXPECT_EQ(animator.GetBool("AutoAttack"), c.attackingAfter);
    }
}

TEST_F(AttacksTest, MeleeHitsTheAttackedTargetScaledByTheFalloff) {
    auto& attack = MakeGate(0.0f);
    auto& falloff = human->AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(finder);
    falloff.m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
    auto& melee = human->AddComponent<MeleeAttack>();
    melee.m_attack.Reset(&attack);
    ActivatePlayer();
    auto& enemy = MakeEnemy({0, 0, 15});
    world.Step();
    melee.DoMelee();  // nothing attacked yet
    EXPECT_FLOAT_EQ(HealthOf(enemy), 100.0f);
    // The attack event hands the target to the melee component. Until it has fired, DoMelee has
    // nobody to hit, as the call above shows.
    ASSERT_TRUE(attack.TryToAttack());
    ASSERT_EQ(melee.Enemy(), &enemy);
    // Sent by method name to the form, the way an animation event reaches it.
    engine::SendMessage(*human, "DoMelee");
    EXPECT_FLOAT_EQ(HealthOf(enemy), 90.0f);  // 0.5 × 10 × 2
}

TEST_F(AttacksTest, BlockingHoldsFromAttackToCancelAndIsAddedOnce) {
    auto& attack = MakeGate(0.0f);
    // The stat is the share of damage that still gets through while blocking: a hit of 40 at 0.25
    // costs 10, which takes health from 100 to 90.
    gameplay_test::SetStats(*human->GetComponent<CharacterStats>(),
                            {{"BASIC_BLOCK_DAMAGE_PERCENTAGE", 0.25f}});
    auto& block = human->AddComponent<BlockAttack>();
    block.m_attack.Reset(&attack);
    ActivatePlayer();
    world.Step();
    attack.TryToAttack();
    // A second attack without a cancel in between must not add the effect again; two copies would
    // reduce the hit twice.
    attack.TryToAttack();
    int blocks = 0;
    for (const auto& effect : human->GetComponent<Health>()->Effects()) blocks += effect == block.Effect();
    EXPECT_EQ(blocks, 1);
    DamageInfo hit;
    hit.DamageAmount = 40.0f;
    human->GetComponent<Health>()->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(HealthOf(*human), 90.0f);
    attack.TryToCancelAttack();
    // Cancelling again when nothing is blocked must be harmless, since a released button cancels
    // on each frame.
    attack.TryToCancelAttack();
    EXPECT_FALSE(block.IsBlocking());
    EXPECT_TRUE(human->GetComponent<Health>()->Effects().empty());
}

TEST_F(AttacksTest, EnemyMeleeEventFromAChildHurtsTheCurrentForm) {
    MakePlayer();
    ActivatePlayer();
    // Parent and child stay inactive until stats and components are in place, so activation finds
    // them complete.
    auto& enemy = world.CreateObject("Enemy", nullptr, false);
    gameplay_test::SetStats(enemy.AddComponent<CharacterStats>(),
                            {{"BASIC_ATTACK_DAMAGE", 6.0f}, {"DAMAGE_MULTIPLIER", 1.5f}});
    enemy.AddComponent<EnemyMelee>();
    auto& body = world.CreateObject("Body", &enemy.GetTransform(), false);
    body.AddComponent<PassMeleeEventUpwards>();
    enemy.SetActive(true);
    body.SetActive(true);
    // The message goes to the child, which has no EnemyMelee of its own, so the damage shows that
    // it was passed up. 6 × 1.5 = 9 is taken from 100, leaving 91.
    engine::SendMessage(body, "OnEnemyMelee");
    EXPECT_FLOAT_EQ(HealthOf(*human), 91.0f);
}

TEST_F(AttacksTest, ArmContactHitsWhateverItTouchesAndRecallsTheArm) {
    MakeGate(0.0f);
    auto& falloff = human->AddComponent<DamageFalloff>();
    falloff.m_findTargetInReticle.Reset(finder);
    falloff.m_damageFalloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    human->AddComponent<MeleeAttack>();
    auto& arm = human->AddComponent<OnBrainletAttack>();
    auto& animator = GiveAnimator(*human);
    ActivatePlayer();
    auto& enemy = MakeEnemy({0, 0, 15});
    world.Step();
    // The arm is tested without a prior TryToAttack, so this confirms that the finder has the
    // enemy before the contact.
    ASSERT_EQ(finder->Target(), &enemy);

    // The contact is reported by calling the handler directly, so no physics overlap has to be set
    // up.
    arm.OnTriggerEnter(*enemy.GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(HealthOf(enemy), 80.0f);  // 1 × 10 × 2
    // The recall is requested through a trigger, and the animator needs a step to follow it into
    // Recall.
    world.Step();
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Recall"));

    // Scenery takes no hit but still recalls the arm.
    auto& rock = world.CreateObject("Rock");
    arm.OnTriggerEnter(rock.AddComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(HealthOf(enemy), 80.0f);
}

TEST_F(AttacksTest, ReticleRayFromTheCameraCentreFindsTheEnemy) {
    auto& cameraObject = world.CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& enemy = MakeEnemy({0, 0, 40});
    engine::RaycastHit hit;
    ASSERT_TRUE(AttackUtils::IsEnemyInReticle(camera, hit));
    EXPECT_EQ(hit.GetSceneObject(), &enemy);
    // A quarter turn about the vertical axis points the view sideways, so the centre ray passes
    // nowhere near the enemy at z = 40.
    cameraObject.GetTransform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_FALSE(AttackUtils::IsEnemyInReticle(camera, hit));
}

TEST(AttackUtilsMapRange, MapsLinearlyAndExtrapolates) {
    // 5 is halfway from 0 to 10, and halfway from 100 to 200 is 150.
    EXPECT_FLOAT_EQ(AttackUtils::MapRange(0, 10, 5, 100, 200), 150.0f);
    // The input range may run downwards: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(AttackUtils::MapRange(10, 0, 2.5f, 0, 1), 0.75f);
    // Input beyond the range is not clamped: 2 is twice the length of 0 to 1, so the result is
    // twice -4.
    EXPECT_FLOAT_EQ(AttackUtils::MapRange(0, 1, 2, 0, -4), -8.0f);
}

// A form with a ranged attack and its hand alternator, built from stored data in either component
// order; the projectile template is an inactive object with contact damage.
class HandAlternationTest : public AttacksTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HandAlternationTest, HandsGoLeftRightLeftWhateverTheComponentOrder) {
    // The parameter only swaps the two components in the stored list. Their ids stay the same, so
    // the order is the only difference between the two runs.
    const bool alternatorFirst = GetParam();
    const std::string ranged = R"({"id": 11, "type": "Zorbel.Gameplay.RangedAttack", "fields": {}})";
    const std::string alternate = R"({"id": 12, "type": "Zorbel.Gameplay.AlternateProjectileSpawn",
        "fields": {"m_leftSpawnPoint": {"ref": 2}, "m_rightSpawnPoint": {"ref": 3}, "m_useLeft": true}})";
    // The spawn point fields refer to objects 2 and 3, which come later in the same text, so the
    // references can be resolved only once the whole tree is known.
    const std::string scene = R"({"objects": [
      {"id": 1, "name": "Form", "components": [)" +
                              (alternatorFirst ? alternate + "," + ranged : ranged + "," + alternate) +
                              R"(]},
      {"id": 2, "name": "Left", "parent": 1, "position": {"x": -1, "y": 0, "z": 0}},
      {"id": 3, "name": "Right", "parent": 1, "position": {"x": 1, "y": 0, "z": 0}}]})";
    engine::BuiltTree tree;
    std::string error;
    ASSERT_TRUE(engine::BuildObjectTree(world, engine::Json::parse(scene), {}, tree, error)) << error;
    // Building and activating are separate steps, so the components wake up with their references
    // already filled in.
    engine::ActivateObjectTree(tree);
    engine::SceneObject& form = *tree.FirstRoot();
    world.Step();

    // The template is inactive and named Shot, while its copies are named Shot(Clone). The loop
    // below relies on both the name and the active state to count fired shots only.
    auto& shot = world.CreateObject("Shot", nullptr, false);
    shot.AddComponent<OnProjectileEnter>();
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        engine::SendMessage(form, "OnSpawnProjectile", engine::MethodArg::ObjectRef(&shot));
        world.Step();
    }
    for (engine::SceneObject* root : world.Objects())
        if (root->Name() == "Shot(Clone)" && root->ActiveInHierarchy())
            xs.push_back(root->GetTransform().Position().x);
    // The hands stand at x = -1 and x = 1, and m_useLeft starts as true, so the first shot is
    // left. The comparison also relies on the world listing its objects in the order they were
    // created.
    EXPECT_EQ(xs, (std::vector<float>{-1.0f, 1.0f, -1.0f}));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, HandAlternationTest, ::testing::Bool());

TEST_F(AttacksTest, RangedProjectileCarriesTheRangedDamage) {
    auto& attack = MakeGate(0.0f);
    auto& form =
        AddForm(AlienFormType::PYRANT, {{"RANGED_ATTACK_DAMAGE", 7.0f}, {"DAMAGE_MULTIPLIER", 3.0f}});
    auto& ranged = form.AddComponent<RangedAttack>();
    ranged.m_attack.Reset(&attack);
    ActivatePlayer();
    // The ranged form has to be the current one before it fires; the player starts as the human
    // form.
    device->SetCurrentAlienType(AlienFormType::PYRANT);
    auto& shot = world.CreateObject("Shot", nullptr, false);
    shot.AddComponent<OnProjectileEnter>();
    ranged.OnSpawnProjectile(&shot);
    engine::SceneObject* spawned = nullptr;
    for (engine::SceneObject* root : world.Objects())
        if (root->Name() == "Shot(Clone)") spawned = root;
    ASSERT_NE(spawned, nullptr);
    // 7 × 3 = 21, taken from the ranged damage stat and not from the human form's basic damage of
    // 10.
    EXPECT_FLOAT_EQ(spawned->GetComponent<OnProjectileEnter>()->Damage(), 21.0f);
}

// Builds a missile-firing form whose projectile is loaded from a content file, so the stored
// fields and the references between components are exercised as well.
class MissileTest : public AttacksTest {
  protected:
    // The flying form with its missile executor, and a missile template with far and close homing.
    Reekwing& MakeReekwing() {
        auto& attack = MakeGate(0.0f);
        auto& form =
            AddForm(AlienFormType::REEKWING,
                    {{"ATTACK_SPEED", 0.0f}, {"BASIC_ATTACK_DAMAGE", 5.0f}, {"DAMAGE_MULTIPLIER", 2.0f}});
        auto& reekwing = form.AddComponent<Reekwing>();
        reekwing.m_attack.Reset(&attack);
        ActivatePlayer();
        device->SetCurrentAlienType(AlienFormType::REEKWING);

        const std::string folder = (world.DataFolder() / "content").string();
        std::filesystem::create_directories(world.DataFolder() / "content" / "templates");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the content folder is opened. The missile's far and close ranges refer
        // to two separate Homing components, 6 and 7, which have equal settings.
        std::ofstream(world.DataFolder() / "content" / "templates" / "Missile.template.json")
            << R"({"objects": [
          {"id": 1, "name": "Missile", "components": [
            {"id": 2, "type": "engine.Rigidbody", "fields": {"useGravity": false}},
            {"id": 3, "type": "engine.SphereCollider", "fields": {"radius": 0.2, "isTrigger": true}},
            {"id": 4, "type": "Zorbel.Gameplay.SetVelocityOnSpawned", "fields": {"m_speed": 10}},
            {"id": 5, "type": "Zorbel.Gameplay.OnProjectileEnter", "fields": {}},
            {"id": 6, "type": "Zorbel.Gameplay.Homing", "fields": {"m_maxSpeed": 10, "m_targetRadius": 1, "m_forceMode": 2}},
            {"id": 7, "type": "Zorbel.Gameplay.Homing", "fields": {"m_maxSpeed": 10, "m_targetRadius": 1, "m_forceMode": 2}},
            {"id": 8, "type": "Zorbel.Gameplay.ReekwingMissile",
             "fields": {"m_targetRadius": 3, "m_farRange": {"ref": 6}, "m_closeRange": {"ref": 7}}}]}]})";
        auto& content = engine::Content::Get(world);
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // reference does not allow.
        EXPECT_TRUE(content.Open(world.DataFolder() / "content"));
        reekwing.m_stinkMissile.Reset(content.LoadTemplate("Missile"));
        EXPECT_TRUE(reekwing.m_stinkMissile);
        return reekwing;
    }

    // Returns the first active clone, or null if nothing was fired, so callers check the result
    // before using it.
    engine::SceneObject* SpawnedMissile() {
        for (engine::SceneObject* root : world.Objects())
            if (root->Name() == "Missile(Clone)" && root->ActiveInHierarchy()) return root;
        return nullptr;
    }
};

TEST_F(MissileTest, MissileHomesOnTheTargetsAimPoint) {
    auto& reekwing = MakeReekwing();
    auto& enemy = MakeEnemy({0, 0, 15});
    auto& aim = world.CreateObject("Aim", &enemy.GetTransform());
    // The aim point lies to the side of the enemy and above it, at (3, 2, 15) in the world. Homing
    // on the enemy's own position would leave the missile on the z axis and fail the checks below.
    aim.GetTransform().SetLocalPosition({3, 2, 0});
    enemy.AddComponent<ProjectileTarget>().m_target.Reset(&aim);
    world.Step();
    // This attack gives the form its target; the fire message carries none.
    ASSERT_TRUE(player->GetComponent<Attack>()->TryToAttack());
    ASSERT_EQ(reekwing.Target(), &enemy);

    engine::SendMessage(reekwing.GetSceneObject(), "OnFireStinkMissile");
    engine::SceneObject* missile = SpawnedMissile();
    ASSERT_NE(missile, nullptr);
    // 5 × 2 = 10, from the flying form's own stats.
    EXPECT_FLOAT_EQ(missile->GetComponent<OnProjectileEnter>()->Damage(), 10.0f);
    // Both Homing components must get the target, since either range may be the one steering.
    for (Homing* homing : missile->GetComponents<Homing>()) EXPECT_EQ(homing->Target(), &aim.GetTransform());
    world.StepSeconds(0.5f);
    // Steered off its straight launch line towards the aim point.
    const engine::Vector3 p = missile->GetTransform().Position();
    // The launch line has x and y at 0, so a clear offset in both shows steering. The limits are
    // far below the aim point because half a second at speed 10 covers only about 5 units of the
    // way.
    EXPECT_GT(p.x, 0.5f);
    EXPECT_GT(p.y, 0.1f);
}

TEST_F(MissileTest, MissileWithoutTargetFliesStraight) {
    auto& reekwing = MakeReekwing();
    world.Step();
    // No enemy exists and no attack was made, so the missile is fired without a target.
    engine::SendMessage(reekwing.GetSceneObject(), "OnFireStinkMissile");
    engine::SceneObject* missile = SpawnedMissile();
    ASSERT_NE(missile, nullptr);
    world.StepSeconds(0.5f);
    const engine::Vector3 p = missile->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    // Speed 10 for 0.5 s gives about 5 units; 4 leaves room for the frame steps.
    EXPECT_GT(p.z, 4.0f);
    // Without a target both Homing components are switched off, so they cannot bend the path.
    for (Homing* homing : missile->GetComponents<Homing>()) EXPECT_FALSE(homing->Enabled());
}

}  // namespace
