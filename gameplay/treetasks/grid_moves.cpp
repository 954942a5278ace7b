/*
 * Runs the timed interpolation shared by the grid moves. OnStart fixes the start and end values,
 * and OnUpdate writes a value computed from elapsed time through the subclass's Write.
 */
#include "gameplay/treetasks/grid_moves.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::TreeTasks::Actions {

void GridMove::OnStart() {
    engine::SceneObject* target = GetDefaultObject(targetObject.Value());
    m_pos.Reset(target ? target->GetComponent<EnemyPositioning>() : nullptr);
    m_startTime = Time();
    m_t = 0.0f;
    if (EnemyPositioning* pos = m_pos.Get()) {
        m_start = Read(*pos);
        m_end = End(m_start);
    }
}

engine::TaskStatus GridMove::OnUpdate() {
    EnemyPositioning* pos = m_pos.Get();
    if (!pos) {
        engine::LogWarning("{}: the object has no enemy positioning component", TaskName());
        return engine::TaskStatus::Failure;
    }
    const double elapsed = Time() - m_startTime;
    // Checked before the division, so a duration of 0 finishes at once. Writing m_end itself lands
    // exactly on the end value.
    if (elapsed >= timeToLerp.Value()) {
        Write(*pos, m_end);
        return engine::TaskStatus::Success;
    }
    m_t = static_cast<float>(elapsed / timeToLerp.Value());
    Write(*pos, engine::Lerp(m_start, m_end, m_t));
    return engine::TaskStatus::Running;
}

float MoveForward::End(float start) const {
    // From lane 2 the end equals the start, so the move holds its lane for the full duration and
    // then succeeds; from lane 3 it ends at 2.
    if (stayOutOfMelee.Value() && start < static_cast<float>(EnemyPositioning::LANE_MAX)) return start;
    return start - 1.0f;
}

}  // namespace Zorbel::TreeTasks::Actions
