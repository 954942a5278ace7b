/*
 * Makes the enemies' behaviour-tree tasks available by name. One helper component goes into the
 * registry passed in, while the actions and conditionals go into the global task registry. Each
 * entry ties a C++ type to a literal dotted name, so the type and its string have to be kept in
 * step by hand.
 */
#include "gameplay/treetasks/register_tree_tasks.h"

#include "engine/bt/tree_asset.h"
#include "engine/reflect/type_registry.h"
#include "gameplay/treetasks/conditionals.h"
#include "gameplay/treetasks/grid_moves.h"
#include "gameplay/treetasks/other_actions.h"
#include "gameplay/treetasks/shield_tasks.h"
#include "gameplay/treetasks/spawn_tasks.h"

void RegisterTreeTaskTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::TreeTasks;
    // Registered apart from the rest because it is a component placed on scene objects, not a tree
    // task, though it is nested in the SpawnEnemy action.
    registry.Register<Actions::SpawnEnemy::DecrementSpawnedCount, engine::Component>(
        "Zorbel.TreeTasks.Actions.SpawnEnemy.DecrementSpawnedCount");

    // The task registry is process-wide, so calling this function with a different type registry
    // still adds the tasks to the same place.
    engine::BtTaskRegistry& tasks = engine::BtTaskRegistry::Global();
    // Only the six concrete moves are listed. GridMove, LaneMove, HeightMove and AngleMove leave
    // End pure virtual and cannot be instantiated.
    tasks.Register<Actions::MoveBackward>("Zorbel.TreeTasks.Actions.MoveBackward");
    tasks.Register<Actions::MoveForward>("Zorbel.TreeTasks.Actions.MoveForward");
    tasks.Register<Actions::MoveUp>("Zorbel.TreeTasks.Actions.MoveUp");
    tasks.Register<Actions::MoveDown>("Zorbel.TreeTasks.Actions.MoveDown");
    tasks.Register<Actions::StrafeToPlayerLeft>("Zorbel.TreeTasks.Actions.StrafeToPlayerLeft");
    tasks.Register<Actions::StrafeToPlayerRight>("Zorbel.TreeTasks.Actions.StrafeToPlayerRight");
    tasks.Register<Actions::SelectDefendee>("Zorbel.TreeTasks.Actions.SelectDefendee");
    tasks.Register<Actions::ShieldDefendee>("Zorbel.TreeTasks.Actions.ShieldDefendee");
    tasks.Register<Actions::SpawnEnemy>("Zorbel.TreeTasks.Actions.SpawnEnemy");
    tasks.Register<Actions::FireMissile>("Zorbel.TreeTasks.Actions.FireMissile");
    tasks.Register<Actions::IncrementSharedInt>("Zorbel.TreeTasks.Actions.IncrementSharedInt");
    tasks.Register<Actions::DecrementSharedInt>("Zorbel.TreeTasks.Actions.DecrementSharedInt");
    tasks.Register<Actions::LoadScene>("Zorbel.TreeTasks.Actions.LoadScene");
    tasks.Register<Actions::IsColliding>("Zorbel.TreeTasks.Actions.IsColliding");
    // From here the names use the Conditionals prefix, matching the namespace of the types. A new
    // task needs its own line here, as nothing in this function discovers types by itself.
    tasks.Register<Conditionals::CanSpawnEnemy>("Zorbel.TreeTasks.Conditionals.CanSpawnEnemy");
    tasks.Register<Conditionals::HasDefendee>("Zorbel.TreeTasks.Conditionals.HasDefendee");
    tasks.Register<Conditionals::InLaneOne>("Zorbel.TreeTasks.Conditionals.InLaneOne");
    tasks.Register<Conditionals::InLaneThree>("Zorbel.TreeTasks.Conditionals.InLaneThree");
    tasks.Register<Conditionals::InLineOfSight>("Zorbel.TreeTasks.Conditionals.InLineOfSight");
    tasks.Register<Conditionals::InPlayerView>("Zorbel.TreeTasks.Conditionals.InPlayerView");
    tasks.Register<Conditionals::IsAlive>("Zorbel.TreeTasks.Conditionals.IsAlive");
    tasks.Register<Conditionals::IsHealthEmpty>("Zorbel.TreeTasks.Conditionals.IsHealthEmpty");
}
