/*
 * Loads a small behaviour tree from JSON and checks that a respawn from the pool, or the spawn
 * message sent by hand, starts the tree again with its variables back at the asset's values. The
 * tree writes 1 to a variable and then waits, so 0 means it was reset and has not run since, and 1
 * means it has run. The world must step between those two states, because the reset comes with the
 * spawn and the run comes with the step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/utils/restart_behavior_tree_on_spawn.h"
#include "engine/bt/behavior_tree.h"
#include "engine/bt/builtin_tasks.h"
#include "engine/bt/tree_asset.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"
#include "engine/testing/test_world.h"

namespace {

using engine::BehaviorTree;
using Zorbel::Utils::RestartBehaviorTreeOnSpawn;

// Counts up a shared integer once per run of the tree, then holds.
constexpr const char* kMinionTree = R"({
  "variables": {"Hits": {"type": "int", "value": 0}, "IsStunned": {"type": "bool", "value": false}},
  "root": {"task": "engine.bt.Sequence", "children": [
    {"task": "engine.bt.SetSharedVariable", "params": {"variable": {"var": "Hits"}, "value": 1}},
    {"task": "engine.bt.Wait", "params": {"waitTime": 100}}]}})";

class RestartBehaviorTreeOnSpawnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The asset names its tasks by string, so they have to be registered before it is loaded.
        engine::RegisterBuiltinBtTasks(engine::BtTaskRegistry::Global());
        engine::TypeRegistry::Global().Register<RestartBehaviorTreeOnSpawn>(
            "Zorbel.Utils.RestartBehaviorTreeOnSpawn");
        std::string error;
        ASSERT_TRUE(engine::TryLoadBehaviorTreeAsset("minion", kMinionTree, asset, error)) << error;
    }

    // Builds a minion under the parent that the pool passes in. It is returned inactive, with its
    // tree already set, so nothing runs until the pool activates it.
    engine::SceneObject* MakeMinion(engine::Transform& group) {
        engine::SceneObject& o = world.CreateObject("minion", &group, false);
        o.AddComponent<BehaviorTree>().SetTree(asset);
        o.AddComponent<RestartBehaviorTreeOnSpawn>();
        return &o;
    }

    engine::testing::TestWorld world;
    std::shared_ptr<const engine::BehaviorTreeAsset> asset;
};

TEST_F(RestartBehaviorTreeOnSpawnTest, RespawnRestartsTheTreeWithItsVariablesReset) {
    engine::SceneObject& templ = world.CreateObject("template", nullptr, false);
    engine::ObjectPool& pool = engine::ObjectPool::Get(world);
    // The pool calls this to build a copy when it has none to reuse; the template then only serves
    // as the key for the pool.
    auto make = [this](engine::Transform& group) { return MakeMinion(group); };

    engine::SceneObject* minion = pool.Spawn(templ, make, {0, 0, 0}, engine::Identity());
    ASSERT_NE(minion, nullptr);
    BehaviorTree* tree = minion->GetComponent<BehaviorTree>();
    world.Step();
    EXPECT_EQ(tree->GetVariable("Hits")->GetInt(), 1);
    // Differs from the asset's false, so the check after the respawn can tell a reset from a value
    // that was merely kept.
    tree->SetVariableValue("IsStunned", true);

    pool.Despawn(*minion);
    engine::SceneObject* again = pool.Spawn(templ, make, {0, 0, 0}, engine::Identity());
    ASSERT_EQ(again, minion) << "the pool reuses the despawned copy";
    // Checked before the next step: the 1 from the first run is gone and the new run has not
    // written it yet.
    EXPECT_EQ(tree->GetVariable("Hits")->GetInt(), 0);
    EXPECT_FALSE(tree->GetVariable("IsStunned")->GetBool());
    // The component turns this option on only for its own restart. Left on, it would also reset
    // the variables on restarts made by other code.
    EXPECT_FALSE(tree->m_resetValuesOnRestart) << "the option is cleared again";
    EXPECT_EQ(tree->ExecutionStatus(), engine::TaskStatus::Running);
    world.Step();
    EXPECT_EQ(tree->GetVariable("Hits")->GetInt(), 1) << "the tree ran again from its root";
}

TEST_F(RestartBehaviorTreeOnSpawnTest, SpawnedMessageByNameResetsAndObjectWithoutATreeIsIgnored) {
    engine::SceneObject& o = world.CreateObject("minion", nullptr, false);
    BehaviorTree& tree = o.AddComponent<BehaviorTree>();
    tree.SetTree(asset);
    o.AddComponent<RestartBehaviorTreeOnSpawn>();
    o.SetActive(true);
    world.Step();
    // The tree itself never writes 7, so the 0 below can only come from the reset.
    tree.SetVariableValue("Hits", 7);
    EXPECT_TRUE(engine::SendMessage(o, "OnSpawned"));
    EXPECT_EQ(tree.GetVariable("Hits")->GetInt(), 0);

    engine::SceneObject& bare = world.CreateObject("bare");
    bare.AddComponent<RestartBehaviorTreeOnSpawn>();
    // The message still finds its receiver, hence true, but with no tree on the object there is
    // nothing to restart.
    EXPECT_TRUE(engine::SendMessage(bare, "OnSpawned"));
}

}  // namespace
