#pragma once
// Animator state behaviours that relay state changes: to the game event bus, to the animator's
// own parameters, to the pool, and to the behaviour tree of the animated character.

#include <string>

#include "core/events/game_events.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/bt/behavior_tree.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Animation {

// Resets the trigger `m_trigger` on leaving the state.
class ClearTriggerOnExit : public engine::StateMachineBehaviour {
  public:
    std::string m_trigger;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    static void Reflect(engine::TypeBuilder<ClearTriggerOnExit>& t) {
        t.Field("m_trigger", &ClearTriggerOnExit::m_trigger);
    }
};

// Returns the root of the animator's object to the pool on leaving the state.
class DespawnOnStateExit : public engine::StateMachineBehaviour {
  public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    static void Reflect(engine::TypeBuilder<DespawnOnStateExit>&) {}
};

class DispatchMessageOnStateEnter : public engine::StateMachineBehaviour {
  public:
    Events::GameEvents m_messageToDispatch = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    static void Reflect(engine::TypeBuilder<DispatchMessageOnStateEnter>& t) {
        t.Field("m_messageToDispatch", &DispatchMessageOnStateEnter::m_messageToDispatch);
    }
};

class DispatchMessageOnStateExit : public engine::StateMachineBehaviour {
  public:
    Events::GameEvents m_messageToDispatch = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    static void Reflect(engine::TypeBuilder<DispatchMessageOnStateExit>& t) {
        t.Field("m_messageToDispatch", &DispatchMessageOnStateExit::m_messageToDispatch);
    }
};

// Sets the bool `m_name` to `m_value` on leaving the state.
class SetBoolOnExit : public engine::StateMachineBehaviour {
  public:
    std::string m_name;
    bool m_value = false;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    static void Reflect(engine::TypeBuilder<SetBoolOnExit>& t) {
        t.Field("m_name", &SetBoolOnExit::m_name).Field("m_value", &SetBoolOnExit::m_value);
    }
};

// Sends the tree events "OnStateEnter", "OnStateUpdate" and "OnStateExit" to the character's
// behaviour tree: the cached one while it lives, else the first found on the animator's object
// or its parents, then on its children.
class UpdateBehaviourTree : public engine::StateMachineBehaviour {
  public:
    static constexpr const char* ON_STATE_ENTER = "OnStateEnter";
    static constexpr const char* ON_STATE_UPDATE = "OnStateUpdate";
    static constexpr const char* ON_STATE_EXIT = "OnStateExit";

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    // The tree found last (null when none is cached or it was destroyed).
    engine::BehaviorTree* CachedBehaviorTree() const { return m_behaviorTree.Get(); }

    static void Reflect(engine::TypeBuilder<UpdateBehaviourTree>&) {}

  private:
    engine::BehaviorTree* FindBehaviorTree(engine::Animator& animator);
    void Send(engine::Animator& animator, const char* eventName);

    engine::Ref<engine::BehaviorTree> m_behaviorTree;
};

}  // namespace Zorbel::Animation
