#pragma once
// `StateMachineBehaviour`: the base of the designer behaviours that animator controller states
// carry. Each animator makes its own instance of every behaviour of its controller (from the
// registered type name, with the designer fields the controller stores) and calls it as its
// states are entered, updated each frame and left. A behaviour may deactivate the animator's own
// object; the animator then stops at once, without an exit.
//
//     class DispatchOnEnter : public engine::StateMachineBehaviour {
//     public:
//         int m_message = 0;
//         void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override;
//         static void Reflect(engine::TypeBuilder<DispatchOnEnter>& t) { t.Field("m_message", ...); }
//     };
//     registry.Register<DispatchOnEnter, engine::StateMachineBehaviour>("Game.DispatchOnEnter");

#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Animator;

// Where an animator is in one of its states.
struct AnimatorStateInfo {
    std::string_view name;        // the state's name (valid while the controller lives)
    float normalizedTime = 0.0f;  // loops counted: 2.25 is a quarter into the third loop
    float length = 0.0f;          // the clip length in seconds
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class StateMachineBehaviour : public Object {
  public:
    ~StateMachineBehaviour() override = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

}  // namespace engine
