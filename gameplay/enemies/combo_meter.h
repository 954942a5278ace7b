#pragma once
// `ComboMeter`, on the player object: counts the enemies that leave play in quick succession. Each
// removal reported by the wave manager's EnemyTracker adds 1 and notes the game time; the combo
// falls back to 0 in the first frame more than `m_expirationTimeInSeconds` after the last one.

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Waves {
class EnemyTracker;
}

namespace Zorbel::Gameplay {

class ComboMeter : public engine::Component {
  public:
    // (new value, old value).
    using ComboChangeEvent = engine::Event<int, int>;

    float m_expirationTimeInSeconds = 0.0f;

    int ComboValue() const { return m_comboValue; }
    // Raises OnValueChanged(new, old) first, then stores the value.
    void SetComboValue(int value);
    ComboChangeEvent& OnValueChanged() { return m_onValueChanged; }
    // The game time (scaled seconds) of the last removal; a time stamp, not a duration.
    float TimeSinceLastEnemyDefeated() const { return m_timeSinceLastEnemyDefeated; }
    float ExpirationTimeInSeconds() const { return m_expirationTimeInSeconds; }

    static void Reflect(engine::TypeBuilder<ComboMeter>& t) {
        t.Field("m_expirationTimeInSeconds", &ComboMeter::m_expirationTimeInSeconds);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnEnemyRemoved(engine::SceneObject* enemy);

    ComboChangeEvent m_onValueChanged;
    int m_comboValue = 0;
    float m_timeSinceLastEnemyDefeated = 0.0f;
    engine::Ref<Waves::EnemyTracker> m_tracker;
};

}  // namespace Zorbel::Gameplay
