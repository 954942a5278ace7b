/*
 * Turns animator state callbacks into small effects on triggers, bools, pooled objects, game
 * messages and behaviour trees. Most classes act directly on the animator or the global dispatcher
 * with the values in their fields. UpdateBehaviourTree alone keeps something between calls: its
 * three callbacks go through Send, which finds the tree and remembers it.
 */
#include "gameplay/animation/state_behaviours.h"

#include "core/globals.h"
#include "engine/anim/animator.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"

namespace Zorbel::Animation {

void ClearTriggerOnExit::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.ResetTrigger(m_trigger);
}

void DespawnOnStateExit::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    engine::SceneObject& root = animator.GetTransform().Root().GetSceneObject();
    engine::ObjectPool::Get(animator.GetWorld()).Despawn(root);
}

void DispatchMessageOnStateEnter::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // The message is built from the enum value alone, so this call does not tell listeners which
    // animator sent it.
    Globals::EventDispatcher().DispatchEvent(Events::Message(m_messageToDispatch));
}

void DispatchMessageOnStateExit::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    Globals::EventDispatcher().DispatchEvent(Events::Message(m_messageToDispatch));
}

void SetBoolOnExit::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.SetBool(m_name, m_value);
}

engine::BehaviorTree* UpdateBehaviourTree::FindBehaviorTree(engine::Animator& animator) {
    // The cache is not keyed by animator, so an instance keeps serving the tree it found first for
    // as long as that tree lives.
    if (engine::BehaviorTree* cached = m_behaviorTree.Get()) return cached;
    engine::SceneObject& object = animator.GetSceneObject();
    engine::BehaviorTree* found = engine::FindBehaviorTree(object, engine::TreeSearch::Parents);
    if (!found) found = engine::FindBehaviorTree(object, engine::TreeSearch::Self);
    if (!found) found = engine::FindBehaviorTree(object, engine::TreeSearch::Children);
    // A failed search stores null, so the next event searches again. This picks up a tree added
    // later, but an object without one repeats all three searches on every state update.
    m_behaviorTree.Reset(found);
    return found;
}

void UpdateBehaviourTree::Send(engine::Animator& animator, const char* eventName) {
    if (engine::BehaviorTree* tree = FindBehaviorTree(animator)) tree->SendEvent(eventName);
}

void UpdateBehaviourTree::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    Send(animator, ON_STATE_ENTER);
}

void UpdateBehaviourTree::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    Send(animator, ON_STATE_UPDATE);
}

void UpdateBehaviourTree::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    Send(animator, ON_STATE_EXIT);
}

}  // namespace Zorbel::Animation
