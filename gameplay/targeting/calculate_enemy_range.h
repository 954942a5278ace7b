#pragma once
// The ring of the target under the reticle, as a range class for the HUD. `CalculateEnemyRange`
// sits beside the player's FindTargetInReticle and re-classifies the target every frame.

#include <cstdint>

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/targeting/find_target_in_reticle.h"

namespace Zorbel::Gameplay {

enum class EnemyRangeType { NONE = 0, MELEE = 1, MEDIUM = 2, RANGED = 3 };

class CalculateEnemyRange : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<FindTargetInReticle>;
    using EnemyRangeEvent = engine::Event<EnemyRangeType>;

    std::uint32_t m_layers = engine::kAllLayers;

    EnemyRangeEvent OnRangeChanged;

    EnemyRangeType EnemyRangeValue() const { return m_enemyRangeValue; }
    // A different value raises OnRangeChanged(new) first and is stored afterwards, so a listener
    // still reads the old value.
    void SetEnemyRangeValue(EnemyRangeType value);

    // The ring a target stands on: its lane rounded up when it has EnemyPositioning, else its
    // distance from the origin over the ring spacing, rounded up and held to rings 1 to 3.
    static int RingOf(const engine::SceneObject& target);

    static void Reflect(engine::TypeBuilder<CalculateEnemyRange>& t) {
        t.Field("m_layers", &CalculateEnemyRange::m_layers);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    EnemyRangeType m_enemyRangeValue = EnemyRangeType::NONE;
    engine::Ref<FindTargetInReticle> m_findEnemyInReticle;
};

}  // namespace Zorbel::Gameplay
