/*
 * Turns changes of the one phase machine into a log line, a scene event and a short routine. The
 * setters and the next-state key write the machine's value; the machine then calls back into
 * HandleStateChanged, and the OnEnter of the entered phase raises the matching scene event.
 * Because the machine is static while its listeners belong to components, a component has to take
 * its listeners off before it goes. The second class follows the same machine and switches its
 * object by a mask.
 */
#include "kit/app/game_controller.h"

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "kit/extensions/random_extensions.h"
#include "kit/routines/routine_return.h"

namespace {
// Made on first use and deliberately never freed at exit, like the named routine slots: the
// machine outlives every scene.
StateManager<GameController::State>*& Machine() {
    static StateManager<GameController::State>* machine = nullptr;
    return machine;
}
}  // namespace

// ---- GameController --------------------------------------------------------------------------

StateManager<GameController::State>& GameController::state() {
    auto*& machine = Machine();
    if (!machine) machine = new StateManager<State>(StateManager<State>::CreateNew());
    return *machine;
}

// Deletes the machine itself, so a reference kept from an earlier state() call dangles; fetch it
// again, which builds a new one.
void GameController::ResetForTests() {
    auto*& machine = Machine();
    delete machine;
    machine = nullptr;
    s_isQuitting = false;
    s_paused = false;
    Quillon::Singleton<GameController>::ResetForTests();
}

void GameController::AdvanceState() {
    const State current = state().value();
    const std::string_view name = engine::EnumToName(current);
    if (name.empty()) {
        engine::LogInfo("{}", static_cast<int>(current));
    } else {
        engine::LogInfo("{}", name);
    }
    // The phases are single bits, so a left shift is the next phase: Play is 4, not above 4, and
    // becomes 8 (End), while 8 is above 4 and wraps to Start. A value of 0 shifts to 0 and stays
    // without a phase.
    const int bits = static_cast<int>(current);
    state().SetValue(bits > static_cast<int>(State::Play) ? State::Start : static_cast<State>(bits << 1));
}

void GameController::EnterIntroState() {
    state().SetValue(State::Start);
}
void GameController::EnterStartState() {
    state().SetValue(State::Start);
}
void GameController::EnterPlayState() {
    state().SetValue(State::Play);
}
void GameController::EnterEndState() {
    state().SetValue(State::End);
}

void GameController::Pause() {
    engine::Time::SetTimeScale(0.0f);
    s_paused = true;
}

void GameController::UnPause() {
    engine::Time::SetTimeScale(1.0f);
    s_paused = false;
}

void GameController::HandleStateChanged(State newState) {
    engine::LogInfo("{} || {:.7g}", Extensions::AsUpperCamelCaseName(newState), engine::Time::time());
    switch (newState) {
        case State::Intro:
            stateSequence.SetValue(IntroSequence());
            break;
        case State::Start:
            stateSequence.SetValue(StartSequence());
            break;
        case State::Play:
            stateSequence.SetValue(PlaySequence());
            break;
        case State::End:
            stateSequence.SetValue(EndSequence());
            break;
        default:
            // A value outside the four phases, such as 0 or a combination of bits, puts an empty
            // routine in the slot in place of the previous phase's sequence.
            stateSequence.SetValue(engine::Routine());
            break;
    }
}

void GameController::Subscribe() {
    // Start and OnEnable both lead here; the flag keeps a second call from adding the same
    // listeners again.
    if (subscribed_) return;
    subscribed_ = true;
    StateManager<State>& machine = state();
    machine.OnChanged.AddListener(this, &GameController::HandleStateChanged);
    machine.values().at(State::Intro)->OnEnter.AddListener(this, &GameController::RaiseEnterIntro);
    machine.values().at(State::Start)->OnEnter.AddListener(this, &GameController::RaiseEnterStart);
    machine.values().at(State::Play)->OnEnter.AddListener(this, &GameController::RaiseEnterPlay);
    machine.values().at(State::End)->OnEnter.AddListener(this, &GameController::RaiseEnterEnd);
}

// Has to mirror Subscribe line for line: the machine outlives this controller and would otherwise
// keep calling it.
void GameController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    StateManager<State>& machine = state();
    machine.OnChanged.RemoveListener(this, &GameController::HandleStateChanged);
    machine.values().at(State::Intro)->OnEnter.RemoveListener(this, &GameController::RaiseEnterIntro);
    machine.values().at(State::Start)->OnEnter.RemoveListener(this, &GameController::RaiseEnterStart);
    machine.values().at(State::Play)->OnEnter.RemoveListener(this, &GameController::RaiseEnterPlay);
    machine.values().at(State::End)->OnEnter.RemoveListener(this, &GameController::RaiseEnterEnd);
}

void GameController::OnEnable() {
    // The first subscription is Start's; one after a disable comes back here.
    if (HasStarted()) Subscribe();
}

void GameController::Start() {
    UnPause();
    // Listening comes before entering Intro, or this controller would miss its own first change.
    Subscribe();
    state().SetValue(State::Intro);
}

void GameController::Update() {
    if (engine::Input::GetKeyDown(nextStateKey) && !engine::Input::GetKeyDown(previousStateKey))
        AdvanceState();
}

void GameController::OnDisable() {
    Unsubscribe();
    engine::Time::SetTimeScale(1.0f);
    s_paused = false;
}

void GameController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) LoadSampleScene();
}

void GameController::OnApplicationPause(bool pausedNow) {
    if (!pausedNow) LoadSampleScene();
}

void GameController::OnApplicationQuit() {
    s_isQuitting = true;
}

void GameController::LoadSampleScene() {
    // Focus and resume both come on one return to the app; the scene manager folds the second
    // request of the frame into the first.
    engine::SceneManager::Get(GetWorld()).LoadScene(sampleSceneName);
}

// The sequences are static coroutines, so they carry no pointer to the controller. Here the
// canvases are updated after the orientation is set, not before.
engine::Routine GameController::IntroSequence() {
    co_await WaitForUnscaledSeconds(0.1f);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Canvas::ForceUpdateCanvases();
}

engine::Routine GameController::StartSequence() {
    co_await engine::NextFrame();
}

engine::Routine GameController::PlaySequence() {
    co_await engine::NextFrame();
}

engine::Routine GameController::EndSequence() {
    co_await WaitForUnscaledSeconds(0.5f);
}

// ---- EnableDisableOnStateBehavior ------------------------------------------------------------

void EnableDisableOnStateBehavior::Awake() {
    // A component disabled at this point never listens, and initialized_ stays false so that
    // OnDestroy removes nothing.
    if (!Enabled()) return;
    // Bound to Awake and OnDestroy rather than to enabling: EnableCheck hides this very object,
    // and a listener dropped on disable could not show it again.
    GameController::state().OnChanged.AddListener<&EnableDisableOnStateBehavior::EnableCheck>(this);
    // Applies the present phase at once instead of waiting for the next change.
    EnableCheck(GameController::state().value());
    initialized_ = true;
}

void EnableDisableOnStateBehavior::OnDestroy() {
    if (initialized_)
        GameController::state().OnChanged.RemoveListener<&EnableDisableOnStateBehavior::EnableCheck>(this);
}

// With a mask of 6 (Start and Play), phase 4 gives 4 & 6 = 4 and shows the object; phase 8 gives 0
// and hides it.
void EnableDisableOnStateBehavior::EnableCheck(State state) {
    GetSceneObject().SetActive(StateFlags::PhaseMatches(state, stateToMatch));
}
