/*
 * Drives the select state's callbacks through a state machine. Awake must register the state
 * before Start enters it, and Update then runs the machine.
 */
#include "selfie/screen/state_manager.h"

#include "engine/core/log.h"
#include "selfie/screen/select_state.h"

namespace Zorbel::SelfieMode {

void StateManager::Awake() {
    m_selectState.Reset(GetComponent<SelectState>());
    m_stateMachine.AddState(
        States::Select,
        [this] {
            // The state is looked up on each call, not captured, so if it is missing the callback
            // warns once and does nothing.
            if (BaseState* state = SelectStateOrWarn()) state->OnStart();
        },
        [this] {
            if (BaseState* state = SelectStateOrWarn()) state->OnUpdate();
        },
        [this] {
            if (BaseState* state = SelectStateOrWarn()) state->OnStop();
        });
}

void StateManager::Start() {
    m_stateMachine.SetState(States::Select);
}

void StateManager::Update() {
    m_stateMachine.Update();
}

bool StateManager::IsSelecting() {
    StateManager* manager = Instance();
    // `CurrentState` is an optional; an empty one compares unequal to `Select`, so the answer is
    // false before the first entry.
    return manager && manager->CurrentState() == States::Select;
}

BaseState* StateManager::SelectStateOrWarn() {
    BaseState* state = m_selectState.Get();
    if (!state && !m_warned) {
        m_warned = true;
        engine::LogWarning("StateManager on '{}': no m_selectState; the screen's state does nothing",
                           GetSceneObject().Name());
    }
    return state;
}

}  // namespace Zorbel::SelfieMode
