#pragma once
// `ManageMissionGoals`: the goal panel that slides on screen for a while whenever a tracked mission
// that is not yet complete makes progress. Each MISSION_GOAL_PROGRESS restarts the time on screen
// at `m_delayBeforeMoving` seconds of scaled time while some tracked mission is unsatisfied, and
// takes the panel off at once when every tracked mission is satisfied. The animator's bool
// "ShouldMoveOnscreen" follows the flag.

#include <vector>

#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "progression/missions/mission_slots.h"

namespace Zorbel::UI::HUD {

class ManageMissionGoals : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;

    static constexpr const char* SHOULD_MOVE_ONSCREEN_PARAMETER = "ShouldMoveOnscreen";

    float m_delayBeforeMoving = 0.0f;
    std::vector<engine::Ref<Missions::MissionSource>> m_missionsToTrack;

    bool ShouldMoveOnscreen() const { return m_shouldMoveOnscreen; }
    // Stores the flag, restarts the time on screen and sets the animator's bool.
    void SetShouldMoveOnscreen(bool value);

    static void Reflect(engine::TypeBuilder<ManageMissionGoals>& t) {
        t.Field("m_delayBeforeMoving", &ManageMissionGoals::m_delayBeforeMoving)
            .Field("m_missionsToTrack", &ManageMissionGoals::m_missionsToTrack);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnMissionGoalProgress(Events::Message message);

    engine::Ref<engine::Animator> m_animator;
    // Seconds left on screen.
    float m_elapsedTime = 0.0f;
    bool m_shouldMoveOnscreen = false;
    bool m_subscribed = false;
};

}  // namespace Zorbel::UI::HUD
