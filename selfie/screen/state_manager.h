#pragma once
// `StateManager`: holds the selfie screen's state machine. The select state on the same object is
// its one state; the machine enters it when the manager starts and runs its update every frame.
// Before that first entry the machine has no state at all, which effects read as "not selecting".

#include <optional>

#include "engine/reflect/type_builder.h"
#include "engine/util/enum_state_machine.h"
#include "engine/util/scene_singleton.h"
#include "selfie/screen/base_state.h"

namespace Zorbel::SelfieMode {

enum class States { Select = 0 };

class StateManager : public engine::SceneSingleton<StateManager> {
  public:
    engine::EnumStateMachine<States>& stateMachine() { return m_stateMachine; }
    std::optional<States> CurrentState() const { return m_stateMachine.CurrentState(); }

    // True when the scene has a manager whose machine is in `Select`.
    static bool IsSelecting();

    static void Reflect(engine::TypeBuilder<StateManager>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // The select state, or null after warning once that there is none.
    BaseState* SelectStateOrWarn();

    engine::EnumStateMachine<States> m_stateMachine;
    engine::Ref<BaseState> m_selectState;
    bool m_warned = false;
};

}  // namespace Zorbel::SelfieMode
