/*
 * Looks up the behaviour tree once in Awake and restarts it on each spawn; an object without a
 * tree is left alone.
 */
#include "core/utils/restart_behavior_tree_on_spawn.h"

#include "engine/scene/scene_object.h"

namespace Zorbel::Utils {

void RestartBehaviorTreeOnSpawn::Awake() {
    m_behaviorTree = GetComponent<engine::BehaviorTree>();
}

void RestartBehaviorTreeOnSpawn::OnSpawned() {
    engine::BehaviorTree* tree = m_behaviorTree.Get();
    if (tree == nullptr) return;
    tree->m_resetValuesOnRestart = true;
    tree->SetEnabled(false);
    tree->SetEnabled(true);
    // Turned off again so that later restarts from elsewhere keep the tree's variables.
    tree->m_resetValuesOnRestart = false;
}

}  // namespace Zorbel::Utils
