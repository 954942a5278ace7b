#pragma once
// `Animator`: runs an animator controller on its object: parameters, the current state, state
// behaviours and clip events. Animators advance in the animation phase of the frame (after the
// delayed calls, before LateUpdate), on scaled time or, with UnscaledTime, on real time.
//
// Each frame: the default state is entered if none is current; the state's time advances by
// delta × speed and the clip events it passes fire (every loop of a looping clip); then the first
// transition that holds (any-state transitions first, then the state's own, in order) is taken:
// the triggers it tests are consumed, the state's behaviours get OnStateExit, the new state's get
// OnStateEnter. Without a transition the state's behaviours get OnStateUpdate.
//
// Enabling the animator resets its state and parameters at once, so a trigger set right after
// activation survives; parameter changes while it is not active and enabled are dropped; disabling
// or deactivating it leaves its state without OnStateExit. A behaviour or event receiver may
// deactivate the animator's own object: the animator stops there.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class AnimationService;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator final : public Component {
  public:
    Animator();
    ~Animator() override;

    AssetRef<AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Replaces the controller; an active animator starts over in the new one's default state.
    void SetController(AnimatorController* newController);

    // Parameters. An unknown name, or one of another type, is warned about and changes nothing.
    // Bools and triggers are interchangeable: a pending trigger reads true.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The current state (an empty name before the first frame after enabling).
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

    // This animator's instance of a behaviour type on any state; null when there is none.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One frame of `dt` seconds (the animation service calls it with the delta of updateMode).
    void Advance(float dt);

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller).Field("updateMode", &Animator::updateMode);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    // The controller this animator runs, when it is resolved; rebuilds the behaviours on a change.
    const AnimatorController* Current();
    void Build(const AnimatorController* c);
    void ResetRuntime();
    // The parameter `name` of `type` (bools and triggers match each other), or null with a warning.
    Value* Find(std::string_view name, AnimatorParameterType type, const char* call);
    const Value* Find(std::string_view name, AnimatorParameterType type, const char* call) const;
    AnimatorStateInfo InfoOf(int state) const;
    bool Holds(const AnimatorTransition& t, double before, double after) const;
    // Calls the behaviours of `state` with `phase`; false when the animator stopped meanwhile.
    enum class Phase { Enter, Update, Exit };
    bool CallBehaviours(int state, Phase phase);
    bool FireEvents(const AnimatorState& s, double before, double after);
    bool StillRunning(const Ref<Component>& self, unsigned generation) const;

    // The controller in use, or null once the controller asset is gone (never a dangling pointer).
    const AnimatorController* Runs() const { return built_.IsAlive() ? runs_ : nullptr; }

    Ref<AnimatorController> built_;
    const AnimatorController* runs_ = nullptr;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    std::vector<std::size_t> firstBehaviour_;  // per state, into behaviours_; one more entry at the end
    std::vector<Value> values_;
    int state_ = -1;
    double time_ = 0.0;          // seconds of clip time into the current state
    std::size_t nextEvent_ = 0;  // the next event of the current loop
    long long loop_ = 0;         // loops completed in the current state
    unsigned generation_ = 0;    // counts enables and disables
    bool warnedNoController_ = false;
};

}  // namespace engine
