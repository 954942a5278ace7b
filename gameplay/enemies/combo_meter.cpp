/*
 * Turns enemy removals into a running combo count. Start subscribes to the tracker, each removal
 * restarts the expiry period, and Update ends the combo.
 */
#include "gameplay/enemies/combo_meter.h"

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "gameplay/enemies/enemy_trackers.h"

namespace Zorbel::Gameplay {

void ComboMeter::Awake() {
    m_comboValue = 0;
    m_timeSinceLastEnemyDefeated = 0.0f;
}

void ComboMeter::Start() {
    engine::SceneObject* manager = GetWorld().FindWithTag(Waves::WAVE_MANAGER_TAG);
    auto* tracker = manager ? manager->GetComponent<Waves::EnemyTracker>() : nullptr;
    if (!tracker) return;
    m_tracker.Reset(tracker);
    tracker->OnEnemyRemoved().AddListener(this, &ComboMeter::OnEnemyRemoved);
}

void ComboMeter::OnDestroy() {
    if (Waves::EnemyTracker* tracker = m_tracker.Get())
        tracker->OnEnemyRemoved().RemoveListener(this, &ComboMeter::OnEnemyRemoved);
}

void ComboMeter::SetComboValue(int value) {
    // A listener that calls ComboValue() during the event still gets the old value.
    m_onValueChanged.Invoke(value, m_comboValue);
    m_comboValue = value;
}

void ComboMeter::OnEnemyRemoved(engine::SceneObject*) {
    SetComboValue(m_comboValue + 1);
    m_timeSinceLastEnemyDefeated = engine::Time::time();
}

void ComboMeter::Update() {
    // Testing for a running combo keeps the change event from firing each frame at 0. With a
    // removal at 12 s and 3 s allowed, the combo still stands at exactly 15 s.
    if (m_comboValue > 0 && engine::Time::time() - m_timeSinceLastEnemyDefeated > m_expirationTimeInSeconds)
        SetComboValue(0);
}

}  // namespace Zorbel::Gameplay
