#pragma once
// `FadeOnStateBehavior`: the fading twin of EnableDisableOnStateBehavior. When the kit's phase
// matches `stateToMatch` it makes its object active and fades its CanvasGroupFader in; when it does
// not, it fades out, waits the fader's `fadeDuration` in scaled game seconds and then makes its
// object inactive (so while the game is paused the object fades out but stays active). Each change
// replaces the sequence still running. It listens from its Start on, only when enabled.

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "kit/app/game_controller.h"
#include "kit/canvas/canvas_group_fader.h"
#include "kit/routines/routine_manager.h"

class FadeOnStateBehavior : public engine::Component {
  public:
    using State = GameControllerState;

    static void Reflect(engine::TypeBuilder<FadeOnStateBehavior>& t) {
        t.Field("stateToMatch", &FadeOnStateBehavior::stateToMatch);
    }

    static constexpr bool HasFlag(State a, State b) { return StateFlags::HasFlag(a, b); }
    static constexpr State SetFlag(State a, State b) { return StateFlags::SetFlag(a, b); }
    static constexpr State UnsetFlag(State a, State b) { return StateFlags::UnsetFlag(a, b); }
    static constexpr State ToogleFlag(State a, State b) { return StateFlags::ToogleFlag(a, b); }

    void EnableCheck(State state);
    bool initialized() const { return initialized_; }

    State stateToMatch{};
    RoutineManager::Item currentSequence;
    // The fader on the same object, looked up when created.
    engine::Ref<CanvasGroupFader> fader;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The sequences run on the RoutineManager: they check that this behaviour still lives.
    static engine::Routine FadeInSequence(engine::Ref<FadeOnStateBehavior> self);
    static engine::Routine FadeOutSequence(engine::Ref<FadeOnStateBehavior> self);

    bool initialized_ = false;
};
