#pragma once
// `GameController`: the kit's controller for a four-phase app (Intro, Start, Play, End).
//
// The phase lives in one machine, `GameController::state()`, made on first use and kept for the
// whole run of the app (across scene loads); every controller and follower shares it. A controller,
// when it starts, sets the time scale to 1, listens to the machine and adds its four scene events to
// the enter actions of the phases, then enters Intro (a machine already in Intro raises nothing).
// Each change logs "<Spaced Name> || <game time>" and runs the new phase's short sequence in
// `stateSequence` (on the scene's RoutineManager), replacing the previous one. The next-state key
// advances the phase Intro -> Start -> Play -> End -> Start, unless the previous-state key went down
// in the same frame.
//
// Disabling the controller removes its listeners and sets the time scale to 1 (overriding a
// pause); enabling it again listens again, once. On focus regained and on resume from the
// background it loads `sampleSceneName` singly: a scene whose controller is active is replaced then,
// so the game's own scenes hold none.
//
// `EnableDisableOnStateBehavior` shows its object in the phases of its mask only. A phase matches a
// mask when every bit of the phase lies in the mask; 0 (no phase yet) matches every mask.

#include <string>

#include "engine/core/enum_names.h"
#include "engine/input/key_code.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_event.h"
#include "kit/quillon/singleton.h"
#include "kit/routines/routine_manager.h"
#include "kit/state/state_manager.h"

// `GameController::State`. Declared before the class so that the class can name its machine.
enum class GameControllerState { Intro = 1, Start = 2, Play = 4, End = 8 };

template <>
struct engine::EnumNames<GameControllerState> {
    static constexpr bool isFlags = true;
    static constexpr engine::EnumName<GameControllerState> entries[] = {
        {GameControllerState::Intro, "Intro"},
        {GameControllerState::Start, "Start"},
        {GameControllerState::Play, "Play"},
        {GameControllerState::End, "End"},
    };
};

// The flag helpers that both phase followers carry.
namespace StateFlags {
using State = GameControllerState;
constexpr int Bits(State s) {
    return static_cast<int>(s);
}
// Every bit of b is set in a.
constexpr bool HasFlag(State a, State b) {
    return (Bits(a) & Bits(b)) == Bits(b);
}
constexpr State SetFlag(State a, State b) {
    return static_cast<State>(Bits(a) | Bits(b));
}
constexpr State UnsetFlag(State a, State b) {
    return static_cast<State>(Bits(a) & ~Bits(b));
}
constexpr State ToogleFlag(State a, State b) {
    return static_cast<State>(Bits(a) ^ Bits(b));
}
// The followers' rule: every bit of the phase lies in the mask (so 0 matches every mask).
constexpr bool PhaseMatches(State phase, State mask) {
    return (Bits(phase) & Bits(mask)) == Bits(phase);
}
}  // namespace StateFlags

class GameController : public Quillon::Singleton<GameController> {
  public:
    using State = GameControllerState;

    static void Reflect(engine::TypeBuilder<GameController>& t) {
        t.Field("previousStateKey", &GameController::previousStateKey)
            .Field("nextStateKey", &GameController::nextStateKey)
            .Field("onEnterIntro", &GameController::onEnterIntro)
            .Field("onEnterStart", &GameController::onEnterStart)
            .Field("onEnterPlay", &GameController::onEnterPlay)
            .Field("onEnterEnd", &GameController::onEnterEnd)
            .Field("sampleSceneName", &GameController::sampleSceneName)
            .Method("AdvanceState", &GameController::AdvanceState)
            .Method("EnterIntroState", &GameController::EnterIntroState)
            .Method("EnterStartState", &GameController::EnterStartState)
            .Method("EnterPlayState", &GameController::EnterPlayState)
            .Method("EnterEndState", &GameController::EnterEndState)
            .Method("Pause", &GameController::Pause)
            .Method("UnPause", &GameController::UnPause);
    }

    // The app's one phase machine; its value starts at 0 (no phase).
    static StateManager<State>& state();
    static bool isQuitting() { return s_isQuitting; }
    static bool paused() { return s_paused; }
    // Tests only: a new machine, the flags cleared and the cached instance forgotten.
    static void ResetForTests();

    // Logs the current phase, then End -> Start, any other value -> the next bit up.
    void AdvanceState();
    // Sets Start, not Intro: scenes wired to it rely on that.
    void EnterIntroState();
    void EnterStartState();
    void EnterPlayState();
    void EnterEndState();
    void Pause();
    void UnPause();
    void HandleStateChanged(State newState);

    engine::KeyCode previousStateKey = engine::KeyCode::None;
    engine::KeyCode nextStateKey = engine::KeyCode::None;
    RoutineManager::Item stateSequence;
    // A second slot for scenes; the controller never fills it.
    RoutineManager::Item resetDetectionSequence;
    engine::SceneEvent<> onEnterIntro;
    engine::SceneEvent<> onEnterStart;
    engine::SceneEvent<> onEnterPlay;
    engine::SceneEvent<> onEnterEnd;
    // The face-tracking sample scene, loaded when the app regains focus or resumes.
    std::string sampleSceneName = "FaceTrackingSample";

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pausedNow) override;
    void OnApplicationQuit() override;

  private:
    void Subscribe();
    void Unsubscribe();
    void LoadSampleScene();
    void RaiseEnterIntro() { onEnterIntro.Invoke(); }
    void RaiseEnterStart() { onEnterStart.Invoke(); }
    void RaiseEnterPlay() { onEnterPlay.Invoke(); }
    void RaiseEnterEnd() { onEnterEnd.Invoke(); }

    static engine::Routine IntroSequence();
    static engine::Routine StartSequence();
    static engine::Routine PlaySequence();
    static engine::Routine EndSequence();

    inline static bool s_isQuitting = false;
    inline static bool s_paused = false;
    bool subscribed_ = false;
};

// Shows its object only in the phases of `stateToMatch`; keeps listening while hidden.
class EnableDisableOnStateBehavior : public engine::Component {
  public:
    using State = GameControllerState;

    static void Reflect(engine::TypeBuilder<EnableDisableOnStateBehavior>& t) {
        t.Field("stateToMatch", &EnableDisableOnStateBehavior::stateToMatch);
    }

    static constexpr bool HasFlag(State a, State b) { return StateFlags::HasFlag(a, b); }
    static constexpr State SetFlag(State a, State b) { return StateFlags::SetFlag(a, b); }
    static constexpr State UnsetFlag(State a, State b) { return StateFlags::UnsetFlag(a, b); }
    static constexpr State ToogleFlag(State a, State b) { return StateFlags::ToogleFlag(a, b); }

    void EnableCheck(State state);
    bool initialized() const { return initialized_; }

    State stateToMatch{};

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool initialized_ = false;
};
