/*
 * Runs the game's behaviour-tree tasks in a small test world and checks the status they return and
 * what they change: grid positions, tree variables, spawned objects and loaded scenes. A test
 * writes its tree as JSON, RunTree attaches and activates it, and the next step of the world gives
 * the first tick. Object references start as null in the JSON and are filled in between those two
 * points. A finished tree is run again by disabling and enabling it, which leaves its variables as
 * they were. The last test goes through the tree files in the content folder and checks that they
 * load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/bt/behavior_tree.h"
#include "engine/bt/tree_asset.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/io/files.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_world.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/enemies/enemy_positioning.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/treetasks/other_actions.h"
#include "gameplay/treetasks/spawn_tasks.h"

namespace {

using engine::BehaviorTree;
using engine::TaskStatus;
using Zorbel::TreeTasks::Actions::SpawnEnemy;

// Climbs from this source file through treetasks, gameplay and tests to the project root. It
// depends on __FILE__ as the compiler wrote it, so the source tree must still be there when the
// test runs, and a relative path would be resolved against the working directory. Moving this file
// to another depth means changing the number of parent_path calls.
std::filesystem::path ProjectContent() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

// Shared by the task tests, and by the sight tests through SightTest. Types are registered before
// a test body runs because the trees name their tasks as text, such as
// "Zorbel.TreeTasks.Actions.MoveUp".
class TreeTasksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
    }
    void TearDown() override { Globals::ResetForTests(); }

    // Uses EXPECT because a fatal ASSERT returns without a value and so does not compile in a
    // function that returns one. After a load error the test therefore carries on with whatever
    // `asset` holds, and the logged error is the one to read first.
    static std::shared_ptr<const engine::BehaviorTreeAsset> Load(const std::string& json) {
        std::shared_ptr<const engine::BehaviorTreeAsset> asset;
        std::string error;
        EXPECT_TRUE(engine::TryLoadBehaviorTreeAsset("test", json, asset, error)) << error;
        return asset;
    }

    // An enemy tagged "Enemy" on the grid at (lane, theta, height), inactive until its tree is set.
    engine::SceneObject& MakeEnemy(float lane, float theta, float height = 0.0f, const char* name = "enemy") {
        // Created inactive so that the tag and the grid position are in place when the object
        // wakes. Mind the argument order: this helper takes lane, theta, height, while
        // SetPositionFrom takes height, lane, theta.
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        o.SetTag("Enemy");
        o.AddComponent<EnemyPositioning>().SetPositionFrom(height, lane, theta);
        // The object is active on return, with or without a tree. Enemies that only serve as
        // candidates for SelectDefendee are never given one.
        o.SetActive(true);
        return o;
    }

    // Gives the object a tree (built at once) and activates it; `before` may set variables before
    // the first tick, which comes in the next frame.
    BehaviorTree& RunTree(engine::SceneObject& o, const std::string& json,
                          const std::function<void(BehaviorTree&)>& before = {}) {
        // SetTree comes before `before`, because the callback looks variables up by name and they
        // exist only once the tree is built. Activating first does no harm to the order, since
        // ticks come from stepping the world and no step runs in here. For an object that is
        // already active the SetActive call changes nothing.
        BehaviorTree& tree = o.AddComponent<BehaviorTree>();
        tree.SetTree(Load(json));
        o.SetActive(true);
        if (before) before(tree);
        return tree;
    }

    // Pastes the pieces together as text, so `params` and `variables` must each be a complete JSON
    // object and `task` a bare name without quotes. The two closing braces at the end belong to
    // the root task and to the whole document.
    static std::string RootTask(const std::string& task, const std::string& params = "{}",
                                const std::string& variables = "{}") {
        return R"({"variables": )" + variables + R"(, "root": {"task": ")" + task + R"(", "params": )" +
               params + "}}";
    }

    engine::testing::TestWorld world;
};

// ---- grid moves -------------------------------------------------------------------------------

TEST_F(TreeTasksTest, GridMovesLerpAtFixedStepsAndClampAtTheGridEdge) {
    enum Quantity { LANE, HEIGHT, THETA };
    // The lane, theta and height are where the enemy starts, `quantity` says which of them the
    // task should change, and the last two numbers are its value half way through and after the
    // two-second move.
    struct Case {
        const char* task;
        const char* params;
        float lane, theta, height;
        Quantity quantity;
        float atOneSecond;
        float atEnd;
    };
    // The halfway values show that a move aims at the unclamped goal and that the position is held
    // to the grid on the way. MoveDown from -2 by 4 aims at -6, so it is at -4 after one second
    // and stops at the edge, -5; aiming at -5 from the start would give -3.5. StrafeToPlayerRight
    // likewise passes 155 on its way from 150 to 160 and is held at 157. A move that starts at its
    // edge, such as lane 3 backward, still takes its full time and ends in Success.
    const Case cases[] = {
        {"MoveBackward", R"({"timeToLerp": 2})", 1.5f, 90, 0, LANE, 2.0f, 2.5f},
        {"MoveBackward", R"({"timeToLerp": 2})", 3.0f, 90, 0, LANE, 3.0f, 3.0f},
        {"MoveForward", R"({"timeToLerp": 2})", 3.0f, 90, 0, LANE, 2.5f, 2.0f},
        {"MoveForward", R"({"timeToLerp": 2})", 1.0f, 90, 0, LANE, 1.0f, 1.0f},
        {"MoveForward", R"({"timeToLerp": 2, "stayOutOfMelee": true})", 3.0f, 90, 0, LANE, 2.5f, 2.0f},
        {"MoveForward", R"({"timeToLerp": 2, "stayOutOfMelee": true})", 2.0f, 90, 0, LANE, 2.0f, 2.0f},
        {"MoveUp", R"({"timeToLerp": 2, "distance": 2})", 1.0f, 90, 1, HEIGHT, 2.0f, 3.0f},
        {"MoveDown", R"({"timeToLerp": 2, "distance": 4})", 1.0f, 90, -2, HEIGHT, -4.0f, -5.0f},
        {"StrafeToPlayerRight", R"({"timeToLerp": 2})", 1.0f, 150, 0, THETA, 155.0f, 157.0f},
        {"StrafeToPlayerLeft", R"({"timeToLerp": 2, "angle": 20})", 1.0f, 90, 0, THETA, 80.0f, 70.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + " " + c.params);
        engine::SceneObject& enemy = MakeEnemy(c.lane, c.theta, c.height);
        const EnemyPositioning& pos = *enemy.GetComponent<EnemyPositioning>();
        // `pos` refers to the live component, so the value is read afresh at each call.
        auto read = [&] {
            return c.quantity == LANE ? pos.Lane() : c.quantity == HEIGHT ? pos.Height() : pos.Theta();
        };
        BehaviorTree& tree =
            RunTree(enemy, RootTask(std::string("Zorbel.TreeTasks.Actions.") + c.task, c.params));
        world.Step();  // starts the move
        // Fifty fixed steps of 0.02 seconds make one second, half of timeToLerp.
        world.StepFrames(50);
        EXPECT_NEAR(read(), c.atOneSecond, 1e-3f);
        EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running);
        // Fifty more steps complete the two seconds, and the extra one leaves room for the tick
        // that reports Success.
        world.StepFrames(51);
        EXPECT_FLOAT_EQ(read(), c.atEnd);
        EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
        world.Destroy(&enemy);
    }
}

TEST_F(TreeTasksTest, GridMoveOnAnObjectWithoutPositioningFailsWithAWarning) {
    // The object has no EnemyPositioning, so the move has nothing to act on. It must fail on its
    // first tick and leave a warning, and not stay Running.
    engine::SceneObject& rock = world.CreateObject("rock");
    BehaviorTree& tree = RunTree(rock, RootTask("Zorbel.TreeTasks.Actions.MoveBackward"));
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "has no enemy positioning component"));
}

// ---- shielding --------------------------------------------------------------------------------

const char* kDefendeeVariables = R"({"defendee": {"type": "object", "value": null}})";

TEST_F(TreeTasksTest, SelectDefendeePicksTheNearestAngleFurtherOutAndTheFirstOfATie) {
    // The shielder carries the "Enemy" tag as well and is 0 degrees away from itself, so it would
    // win on angle alone. The rule that a defendee must be further out than lane 2 rules out both
    // it and the inner enemy at 10 degrees. Of the two left, both at 30 degrees, the one created
    // first is kept.
    engine::SceneObject& shielder = MakeEnemy(2.0f, 90.0f, 0.0f, "shielder");
    engine::SceneObject& outer = MakeEnemy(3.0f, 120.0f, 0.0f, "outer");  // 30 degrees, further out
    MakeEnemy(1.0f, 100.0f, 0.0f, "inner");                               // 10 degrees, but closer in
    MakeEnemy(3.0f, 60.0f, 0.0f, "outer tie");                            // 30 degrees, found later
    BehaviorTree& tree =
        RunTree(shielder, RootTask("Zorbel.TreeTasks.Actions.SelectDefendee",
                                   R"({"defendee": {"var": "defendee"}})", kDefendeeVariables));
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree.GetVariable("defendee")->GetObject(), &outer);
}

TEST_F(TreeTasksTest, SelectDefendeeFailsWithNobodyFurtherOut) {
    engine::SceneObject& shielder = MakeEnemy(3.0f, 90.0f, 0.0f, "shielder");
    // Same angle, but lane 2 is closer in than the shielder's lane 3, so there is no candidate and
    // the variable keeps its null.
    MakeEnemy(2.0f, 90.0f);
    BehaviorTree& tree =
        RunTree(shielder, RootTask("Zorbel.TreeTasks.Actions.SelectDefendee",
                                   R"({"defendee": {"var": "defendee"}})", kDefendeeVariables));
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_EQ(tree.GetVariable("defendee")->GetObject(), nullptr);
}

TEST_F(TreeTasksTest, DefendeeThatLeftPlayCountsAsNone) {
    engine::SceneObject& shielder = MakeEnemy(1.0f, 90.0f, 0.0f, "shielder");
    engine::SceneObject& defendee = MakeEnemy(2.5f, 95.0f, 0.0f, "defendee");
    // Both children share the variable: the first writes the defendee and the second checks it
    // within the same tick.
    BehaviorTree& tree = RunTree(shielder, R"({"variables": {"defendee": {"type": "object", "value": null}},
        "root": {"task": "engine.bt.Sequence", "children": [
          {"task": "Zorbel.TreeTasks.Actions.SelectDefendee", "params": {"defendee": {"var": "defendee"}}},
          {"task": "Zorbel.TreeTasks.Conditionals.HasDefendee", "params": {"defendee": {"var": "defendee"}}}]}})");
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree.GetVariable("defendee")->GetObject(), &defendee);

    defendee.SetActive(false);  // despawned
    // Disabling and enabling starts the finished tree again at its root. The variable still points
    // to the inactive object afterwards, so a non-null defendee alone does not mean that there is
    // one in play; the tasks have to look at whether it is active.
    tree.SetEnabled(false);
    tree.SetEnabled(true);
    world.Step();
    EXPECT_EQ(tree.GetVariable("defendee")->GetObject(), &defendee);  // the variable is not cleared
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
}

TEST_F(TreeTasksTest, ShieldDefendeeFollowsTheAngleAndHeightButNotTheLane) {
    engine::SceneObject& shielder = MakeEnemy(1.0f, 90.0f, 0.0f, "shielder");
    engine::SceneObject& defendee = MakeEnemy(3.0f, 130.0f, 4.0f, "defendee");
    // The defendee is put into the variable directly, so the task is tested without
    // SelectDefendee.
    BehaviorTree& tree =
        RunTree(shielder,
                RootTask("Zorbel.TreeTasks.Actions.ShieldDefendee",
                         R"({"defendee": {"var": "defendee"}, "lerpScale": 5})", kDefendeeVariables),
                [&](BehaviorTree& t) { t.SetVariableValue<engine::SceneObject*>("defendee", &defendee); });
    world.Step();
    const EnemyPositioning& pos = *shielder.GetComponent<EnemyPositioning>();
    // One tick moves a tenth of the way (5 x 0.02).
    EXPECT_NEAR(pos.Theta(), 94.0f, 1e-3f);
    // The height follows the same rule as the angle: a tenth of the 4 units is 0.4, as a tenth of
    // the 40 degrees is 4.
    EXPECT_NEAR(pos.Height(), 0.4f, 1e-3f);
    // A tick covers a tenth of what is left, so the goal is approached and never quite reached,
    // which is why the tolerance is wider here. After another 150 ticks the 40 degrees have shrunk
    // by 0.9 to the power 151, to far below 0.1. The task has no end of its own and stays Running
    // as long as the defendee is in play.
    world.StepSeconds(3.0f);
    EXPECT_NEAR(pos.Theta(), 130.0f, 0.1f);
    EXPECT_NEAR(pos.Height(), 4.0f, 0.1f);
    EXPECT_FLOAT_EQ(pos.Lane(), 1.0f);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running);

    // Leaving play ends the task with Failure on the next tick, even though the variable is still
    // set.
    defendee.SetActive(false);
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
}

// ---- minions ----------------------------------------------------------------------------------

const char* kSpawnVariables = R"({"count": {"type": "int", "value": 0}, "limit": {"type": "int", "value": 2},
    "minion": {"type": "object", "value": null}, "point": {"type": "transform", "value": null},
    "facing": {"type": "vector3", "value": {"x": 0, "y": 180, "z": 0}}})";
// Binds the task's fields to the variables above. The count is a binding and not a plain number
// because it is written from two sides: the task raises it for a spawn, and a minion's despawn
// lowers it again. The test reads the same variable.
const char* kSpawnParams = R"({"m_enemyTemplate": {"var": "minion"}, "m_enemySpawnPoint": {"var": "point"},
    "m_enemyOrientation": {"var": "facing"}, "m_enemyCount": {"var": "count"}, "m_enemyLimit": {"var": "limit"}})";

TEST_F(TreeTasksTest, SpawnEnemyStopsAtTheLimitAndAMinionsDespawnMakesRoom) {
    // The template is inactive and has no DecrementSpawnedCount, so the searches for that
    // component below find spawned minions only.
    engine::SceneObject& minionTemplate = world.CreateObject("Minion", nullptr, false);
    engine::SceneObject& point = world.CreateObject("spawn point");
    point.GetTransform().SetPosition({5, 0, 5});
    engine::SceneObject& summoner = world.CreateObject("summoner");
    BehaviorTree& tree =
        RunTree(summoner, RootTask("Zorbel.TreeTasks.Actions.SpawnEnemy", kSpawnParams, kSpawnVariables),
                [&](BehaviorTree& t) {
                    t.SetVariableValue<engine::Object*>("minion", &minionTemplate);
                    t.SetVariableValue<engine::Transform*>("point", &point.GetTransform());
                });
    // One run of the tree makes one attempt at a spawn. The count survives the restart, and that
    // is how two runs bring it from 0 to the limit of 2.
    auto restart = [&] {
        tree.SetEnabled(false);
        tree.SetEnabled(true);
        world.Step();
    };
    auto count = [&] { return tree.GetVariable("count")->GetInt(); };

    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    restart();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(count(), 2);
    // The spawn task puts this component on the minions it creates, so it serves both to count
    // them and to reach them.
    const auto minions = world.FindObjectsOfType<SpawnEnemy::DecrementSpawnedCount>();
    ASSERT_EQ(minions.size(), 2u);
    EXPECT_EQ(minions[0]->GetTransform().Position(), engine::Vector3(5, 0, 5));
    EXPECT_NEAR(engine::EulerAngles(minions[0]->GetTransform().Rotation()).y, 180.0f, 1e-3f);

    // The count is 2 and the limit is 2, so the third attempt must fail without creating an
    // object.
    restart();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_EQ(world.FindObjectsOfType<SpawnEnemy::DecrementSpawnedCount>().size(), 2u);

    // The count drops during the call itself, with no step in between, so the restart that follows
    // already finds room for one more.
    engine::ObjectPool::Get(world).Despawn(minions[0]->GetSceneObject());
    EXPECT_EQ(count(), 1);
    restart();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(count(), 2);
}

TEST_F(TreeTasksTest, MinionDespawnedAfterItsSpawnerIsGoneChangesNothing) {
    engine::SceneObject& minionTemplate = world.CreateObject("Minion", nullptr, false);
    engine::SceneObject& point = world.CreateObject("spawn point");
    engine::SceneObject& summoner = world.CreateObject("summoner");
    RunTree(summoner, RootTask("Zorbel.TreeTasks.Actions.SpawnEnemy", kSpawnParams, kSpawnVariables),
            [&](BehaviorTree& t) {
                t.SetVariableValue<engine::Object*>("minion", &minionTemplate);
                t.SetVariableValue<engine::Transform*>("point", &point.GetTransform());
            });
    world.Step();
    auto* decrement = world.FindObjectOfType<SpawnEnemy::DecrementSpawnedCount>();
    ASSERT_NE(decrement, nullptr);
    // The object is taken from the component now, because the component removes itself later and
    // the pointer to it must not be used after that.
    engine::SceneObject& minion = decrement->GetSceneObject();
    world.Destroy(&summoner);
    // A frame passes here so that the summoner, and with it the tree that owns the count, is gone
    // before the minion despawns. The despawn then has no variable left to lower and must cope
    // with that.
    world.Step();
    engine::ObjectPool::Get(world).Despawn(minion);
    world.Step();
    EXPECT_EQ(minion.GetComponent<SpawnEnemy::DecrementSpawnedCount>(), nullptr);  // it removed itself
}

TEST_F(TreeTasksTest, SpawnEnemyWithoutASpawnPointFailsWithAWarning) {
    engine::SceneObject& summoner = world.CreateObject("summoner");
    BehaviorTree& tree =
        RunTree(summoner, RootTask("Zorbel.TreeTasks.Actions.SpawnEnemy", kSpawnParams, kSpawnVariables));
    // The template is null here too, yet the warning is about the spawn point. The count must
    // still be 0, so a failed attempt does not use up a place under the limit.
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_EQ(tree.GetVariable("count")->GetInt(), 0);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no spawn point"));
}

TEST_F(TreeTasksTest, CanSpawnEnemyWhileTheCountIsBelowTheLimit) {
    // The comparison is strict: with a limit of 2, a count of 1 leaves room, while 2 and 3 do not.
    const std::pair<int, TaskStatus> cases[] = {
        {1, TaskStatus::Success}, {2, TaskStatus::Failure}, {3, TaskStatus::Failure}};
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        engine::SceneObject& o = world.CreateObject("summoner");
        // Count and limit are given as plain numbers here, which shows that these fields also work
        // without being bound to a variable.
        BehaviorTree& tree =
            RunTree(o, RootTask("Zorbel.TreeTasks.Conditionals.CanSpawnEnemy",
                                R"({"m_enemyCount": )" + std::to_string(count) + R"(, "m_enemyLimit": 2})"));
        world.Step();
        EXPECT_EQ(tree.ExecutionStatus(), expected);
    }
}

// ---- lane, health and shared integers -----------------------------------------------------------

TEST_F(TreeTasksTest, LaneConditionalsIncludeTheirOwnLane) {
    struct Case {
        float lane;
        TaskStatus one;
        TaskStatus three;
    };
    // The boundary lanes belong to their conditionals: exactly 1.0 is in lane one and exactly 3.0
    // is in lane three. Lane 1.5 is in neither.
    const Case cases[] = {{1.0f, TaskStatus::Success, TaskStatus::Failure},
                          {1.5f, TaskStatus::Failure, TaskStatus::Failure},
                          {3.0f, TaskStatus::Failure, TaskStatus::Success}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        // The two conditionals run on separate enemies at the same place, so each has a tree and a
        // status of its own after the one step.
        BehaviorTree& one =
            RunTree(MakeEnemy(c.lane, 90), RootTask("Zorbel.TreeTasks.Conditionals.InLaneOne"));
        BehaviorTree& three =
            RunTree(MakeEnemy(c.lane, 90), RootTask("Zorbel.TreeTasks.Conditionals.InLaneThree"));
        world.Step();
        EXPECT_EQ(one.ExecutionStatus(), c.one);
        EXPECT_EQ(three.ExecutionStatus(), c.three);
    }
}

TEST_F(TreeTasksTest, IsAliveAndIsHealthEmptyAnswerOppositely) {
    // Zero is the case that matters: it counts as empty and as not alive, so the two tasks never
    // agree on a value.
    const std::pair<float, bool> cases[] = {{-1.0f, false}, {0.0f, false}, {0.5f, true}};
    for (const auto& [health, alive] : cases) {
        SCOPED_TRACE(health);
        engine::SceneObject& enemy = world.CreateObject("enemy", nullptr, false);
        // The HEALTH stat is added while the object is still inactive, because Health is asked for
        // its stat right after activation. The value under test is then set before the tree's
        // first tick.
        enemy.AddComponent<Zorbel::Gameplay::CharacterStats>().SetStat(
            "HEALTH", std::make_shared<Zorbel::Gameplay::Stat>(100.0f, -10.0f, 100.0f));
        auto& enemyHealth = enemy.AddComponent<Zorbel::Gameplay::Health>();
        enemy.SetActive(true);
        enemyHealth.Stat()->SetValue(health);
        BehaviorTree& isAlive = RunTree(enemy, RootTask("Zorbel.TreeTasks.Conditionals.IsAlive"));
        // This object has no Health of its own, so the answer must come from the enemy named in
        // m_object and not from the tree's owner.
        engine::SceneObject& other = world.CreateObject("other");
        BehaviorTree& isEmpty =
            RunTree(other, R"({"variables": {"who": {"type": "object", "value": null}},
            "root": {"task": "Zorbel.TreeTasks.Conditionals.IsHealthEmpty", "params": {"m_object": {"var": "who"}}}})",
                    [&](BehaviorTree& t) { t.SetVariableValue<engine::SceneObject*>("who", &enemy); });
        world.Step();
        EXPECT_EQ(isAlive.ExecutionStatus(), alive ? TaskStatus::Success : TaskStatus::Failure);
        EXPECT_EQ(isEmpty.ExecutionStatus(), alive ? TaskStatus::Failure : TaskStatus::Success);
    }
}

TEST_F(TreeTasksTest, SharedIntegersCountUpAndDown) {
    engine::SceneObject& o = world.CreateObject("counter");
    // The three children run one after the other within a single tick, each on the value the last
    // one left: 5, 6, 7 and back to 6.
    BehaviorTree& tree = RunTree(o, R"({"variables": {"n": {"type": "int", "value": 5}},
        "root": {"task": "engine.bt.Sequence", "children": [
          {"task": "Zorbel.TreeTasks.Actions.IncrementSharedInt", "params": {"targetVariable": {"var": "n"}}},
          {"task": "Zorbel.TreeTasks.Actions.IncrementSharedInt", "params": {"targetVariable": {"var": "n"}}},
          {"task": "Zorbel.TreeTasks.Actions.DecrementSharedInt", "params": {"targetVariable": {"var": "n"}}}]}})");
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree.GetVariable("n")->GetInt(), 6);
}

// ---- sight -------------------------------------------------------------------------------------

class SightTest : public TreeTasksTest {
  protected:
    // The base SetUp comes first so that the globals are reset and the types registered before the
    // player is built.
    void SetUp() override {
        TreeTasksTest::SetUp();
        player = &world.CreateObject("Player");
        // The player is marked with the main camera's tag but has no Camera component yet. Only
        // the InPlayerView test adds one, so line of sight has to work from the enemy's vision
        // alone.
        player->SetTag("MainCamera");
        player->AddComponent<engine::SphereCollider>().radius = 1.0f;
    }

    // An enemy at `position` looking along `forward`, with a 60-degree square vision out to 100.
    BehaviorTree& MakeWatcher(const engine::Vector3& position, const engine::Vector3& forward) {
        // Kept inactive until RunTree, so the vision settings are complete when the object wakes.
        // The watcher's own sphere surrounds the place it looks from and must not count as
        // something that blocks its view.
        engine::SceneObject& enemy = world.CreateObject("watcher", nullptr, false);
        enemy.GetTransform().SetPosition(position);
        enemy.GetTransform().SetRotation(engine::LookRotation(forward));
        enemy.AddComponent<engine::SphereCollider>().radius = 0.5f;
        auto& vision = enemy.AddComponent<Zorbel::Gameplay::CharacterVision>();
        vision.m_fieldOfView = 60.0f;
        vision.m_aspectRatio = 1.0f;
        vision.m_nearPlane = 0.1f;
        vision.m_farPlane = 100.0f;
        return RunTree(enemy, RootTask("Zorbel.TreeTasks.Conditionals.InLineOfSight"));
    }

    engine::SceneObject* player = nullptr;
};

TEST_F(SightTest, InLineOfSightNeedsThePlayerInTheFrustumAndFirstOnTheRay) {
    // The three watchers stand 3 units apart in x, clear of each other's line to the player, so
    // only the frustum tells them apart. The vision reaches 30 degrees to either side. The player
    // is straight ahead of the first, directly behind the second, and about 81 degrees off the
    // forward of the third.
    BehaviorTree& facing = MakeWatcher({0, 0, 20}, {0, 0, -1});
    BehaviorTree& away = MakeWatcher({3, 0, 20}, {0, 0, 1});
    BehaviorTree& aside = MakeWatcher({-3, 0, 20}, {1, 0, 0});  // the player is behind its right shoulder
    world.Step();
    EXPECT_EQ(facing.ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(away.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_EQ(aside.ExecutionStatus(), TaskStatus::Failure);
}

TEST_F(SightTest, InLineOfSightIsBlockedByAnotherEnemyInBetween) {
    // The blocker has nothing but a collider, with no tag and no enemy component. The player is
    // still in the frustum, so the failure can only come from the ray.
    engine::SceneObject& blocker = world.CreateObject("blocker");
    blocker.GetTransform().SetPosition({0, 0, 10});
    blocker.AddComponent<engine::SphereCollider>().radius = 1.0f;
    BehaviorTree& tree = MakeWatcher({0, 0, 20}, {0, 0, -1});
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
    // With the blocker inactive the same watcher succeeds on a rerun, which confirms that nothing
    // else stood in the way.
    blocker.SetActive(false);
    tree.SetEnabled(false);
    tree.SetEnabled(true);
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
}

TEST_F(SightTest, InPlayerViewTestsTheRendererAgainstTheMainCamerasFrustum) {
    // The camera keeps its default settings, so the cases lie far from the frustum's edges. The
    // one to the side, for example, is 40 across and 10 ahead, about 76 degrees off the view
    // direction.
    player->AddComponent<engine::Camera>();
    struct Case {
        const char* what;
        engine::Vector3 position;
        TaskStatus expected;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, TaskStatus::Success},
        {"behind", {0, 0, -10}, TaskStatus::Failure},
        {"far off to the side", {40, 0, 10}, TaskStatus::Failure},
        {"past the far plane", {0, 0, 2000}, TaskStatus::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& enemy = world.CreateObject("enemy");
        enemy.GetTransform().SetPosition(c.position);
        enemy.AddComponent<engine::MeshRenderer>();
        BehaviorTree& tree = RunTree(enemy, RootTask("Zorbel.TreeTasks.Conditionals.InPlayerView"));
        world.Step();
        EXPECT_EQ(tree.ExecutionStatus(), c.expected);
    }
}

TEST_F(SightTest, FireMissileCopiesTheMissileAtTheEnemyWithoutRotation) {
    engine::SceneObject& missile = world.CreateObject("Missile", nullptr, false);
    missile.GetTransform().SetRotation(engine::Euler(0, 45, 0));
    engine::SceneObject& enemy = world.CreateObject("gunner");
    enemy.GetTransform().SetPosition({2, 3, 15});
    enemy.GetTransform().SetRotation(engine::Euler(0, 180, 0));
    BehaviorTree& tree =
        RunTree(enemy, R"({"variables": {"missile": {"type": "object", "value": null}},
        "root": {"task": "Zorbel.TreeTasks.Actions.FireMissile", "params": {"missileToSpawn": {"var": "missile"}}}})",
                [&](BehaviorTree& t) { t.SetVariableValue<engine::Object*>("missile", &missile); });
    // Taken after the missile template, the gunner and its tree exist, so the one extra object
    // after the step must be the copy.
    const std::size_t before = world.ObjectCount();
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    ASSERT_EQ(world.ObjectCount(), before + 1);
    // The newest object is the last in the list, which is how the copy is found without knowing
    // its exact name.
    engine::SceneObject* copy = world.Objects().back();
    // rfind from position 0 tests for a prefix, so the copy may carry a suffix after "Missile".
    EXPECT_EQ(copy->Name().rfind("Missile", 0), 0u);
    EXPECT_EQ(copy->GetTransform().Position(), engine::Vector3(2, 3, 15));
    // A w of 1 in size means no rotation, and the sign is dropped because a quaternion and its
    // negative are the same rotation. The template's 45 degrees would give 0.92, and the enemy's
    // 180 degrees would give 0.
    EXPECT_NEAR(std::fabs(copy->GetTransform().Rotation().w), 1.0f, 1e-6f);
    EXPECT_EQ(engine::ObjectPool::Get(world).IsSpawned(*copy), false);  // a plain copy, not pooled
}

// ---- scene loading and contacts -----------------------------------------------------------------

TEST_F(TreeTasksTest, LoadSceneWaitsForItsOwnLoadEachTimeItRuns) {
    auto& content = engine::Content::Get(world);
    engine::ProjectSettings settings;
    // Both scenes are listed in the settings and supplied as text in memory, so the test reads no
    // scene from disk.
    for (const char* scene : {"Level", "Extra"}) {
        settings.scenes.push_back(std::string("scenes/") + scene + ".scene.json");
        content.AddFile(std::string("scenes/") + scene + ".scene.json",
                        std::string(R"({"objects": [{"id": 1, "name": ")") + scene + R"(Root"}]})");
    }
    content.SetSettings(settings);
    auto& scenes = engine::SceneManager::Get(world);
    scenes.LoadScene("Level");
    world.Step();
    int loads = 0;
    // Added after "Level" has loaded, so the counter covers only the loads that the task asks for.
    scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
        [&](engine::Scene, engine::LoadSceneMode) { ++loads; }));

    engine::SceneObject& o = world.CreateObject("loader");
    BehaviorTree& tree = RunTree(
        o, RootTask("Zorbel.TreeTasks.Actions.LoadScene", R"({"SceneToLoad": "Extra", "LoadSceneMode": 1})"));
    // The first step starts the load and the task waits; the next one finishes it and lets the
    // task succeed.
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running);
    world.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);

    tree.SetEnabled(false);
    tree.SetEnabled(true);
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running) << "a rerun does not reuse the first load";
    world.Step();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
}

TEST_F(TreeTasksTest, IsCollidingTracksContactsOnItsLayerOnly) {
    constexpr int kPlayerLayer = 10;
    engine::ProjectSettings settings;
    // The tree names its layer as text, so the settings must map "Player" to layer 10 for the
    // contacts below to match.
    settings.layers[kPlayerLayer] = "Player";
    engine::Content::Get(world).SetSettings(settings);
    engine::SceneObject& o = world.CreateObject("sensor");
    // The variable starts as true, so that the check that follows can tell clearing it from
    // leaving it alone.
    BehaviorTree& tree = RunTree(o, R"({"variables": {"touching": {"type": "bool", "value": true}},
        "root": {"task": "Zorbel.TreeTasks.Actions.IsColliding",
                 "params": {"m_layerName": "Player", "m_isColliding": {"var": "touching"}}}})");
    EXPECT_FALSE(tree.GetVariable("touching")->GetBool());  // cleared when the tree is built
    world.Step();
    engine::SceneObject& playerSide = world.CreateObject("player");
    playerSide.SetLayer(kPlayerLayer);
    engine::SceneObject& wall = world.CreateObject("wall");

    // The contacts are fed in by hand, without colliders or physics. The wall is not on the named
    // layer, so neither its enter nor its exit may touch the flag; the exit comes while the player
    // is still in contact, when clearing would be wrong.
    tree.NotifyTriggerEnter(wall);
    EXPECT_FALSE(tree.GetVariable("touching")->GetBool());
    tree.NotifyCollisionEnter(playerSide);
    EXPECT_TRUE(tree.GetVariable("touching")->GetBool());
    tree.NotifyTriggerExit(wall);
    EXPECT_TRUE(tree.GetVariable("touching")->GetBool());
    tree.NotifyCollisionExit(playerSide);
    EXPECT_FALSE(tree.GetVariable("touching")->GetBool());
    // The task only keeps the flag up to date and never finishes by itself, so its tree stays
    // Running.
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running);
}

// ---- authored trees ----------------------------------------------------------------------------

TEST_F(TreeTasksTest, EveryEnemyTreeInTheContentLoads) {
    const std::filesystem::path folder = ProjectContent() / "trees";
    // Stops here if the folder is missing, because the directory_iterator constructor below would
    // throw.
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int trees = 0;
    // Looks at the folder itself and not at its subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string text;
        std::string error;
        ASSERT_EQ(engine::Files::ReadAllText(entry.path(), text, error), engine::ReadResult::Ok) << error;
        std::shared_ptr<const engine::BehaviorTreeAsset> asset;
        // EXPECT lets the loop go on after a tree that does not load, so one run names all of
        // them. An unreadable file ends the test at the ASSERT above, since there is no text to
        // parse.
        EXPECT_TRUE(engine::TryLoadBehaviorTreeAsset(entry.path().filename().string(), text, asset, error))
            << error;
        ++trees;
    }
    // Without this the test would pass on a folder that holds no JSON files at all.
    EXPECT_GT(trees, 0);
}

}  // namespace
