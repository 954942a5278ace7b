#pragma once
// The radar: one dot per enemy in play, placed from the enemy's place on the ring grid as seen
// from above with straight ahead pointing up (ring 3 on the radar's edge), coloured by its health,
// and the player's cone turned against the camera's heading.

#include <map>

#include "engine/content/template.h"
#include "engine/core/lifetime.h"
#include "engine/math/gradient.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/combat/stat.h"
#include "gameplay/enemies/enemy_trackers.h"

namespace Zorbel::UI::HUD {

// Keeps a dot under `m_enemiesRadarTransform` for every enemy of the wave manager's tracker (on
// the object tagged "WaveManager"), made from `m_enemyTemplate` when the enemy is added and
// destroyed when it is removed; an enemy added twice keeps its one dot. It gives the player's
// transform to the RotateTo on `m_playerRadar`.
class Minimap : public engine::Component {
  public:
    engine::TemplateRef<> m_enemyTemplate;
    engine::Ref<engine::RectTransform> m_enemiesRadarTransform;
    engine::Ref<engine::SceneObject> m_playerRadar;

    // The dot of an enemy, or null.
    engine::SceneObject* DotOf(const engine::SceneObject& enemy) const;

    static void Reflect(engine::TypeBuilder<Minimap>& t) {
        t.Field("m_enemyTemplate", &Minimap::m_enemyTemplate)
            .Field("m_enemiesRadarTransform", &Minimap::m_enemiesRadarTransform)
            .Field("m_playerRadar", &Minimap::m_playerRadar);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnEnemyAdded(engine::SceneObject* enemy);
    void OnEnemyRemoved(engine::SceneObject* enemy);

    std::map<int, engine::Ref<engine::SceneObject>> m_enemies;  // by the enemy's instance id
    engine::Ref<Waves::EnemyTracker> m_tracker;
};

// Each frame: puts the dot where its enemy stands on the ring grid, scaled to the width of the
// dot's parent rectangle. Without a parent rectangle or an EnemyPositioning on the enemy the dot
// stays where it is.
class PositionRelativeTo : public engine::Component {
  public:
    static constexpr float kDegreesToRadians = 0.017453292f;

    engine::SceneObject* Target() const { return m_target.Get(); }
    void SetTarget(engine::SceneObject* target) { m_target.Reset(target); }

    static void Reflect(engine::TypeBuilder<PositionRelativeTo>& t) {
        t.Field("m_target", &PositionRelativeTo::m_target);
    }

  protected:
    void Update() override;

  private:
    engine::Ref<engine::SceneObject> m_target;
};

// Colours the dot by its enemy's health, following the enemy's "HEALTH" stat from its start; an
// enemy without one keeps the authored colour.
class SetMinimapColor : public engine::Component {
  public:
    engine::Gradient m_enemyHealthGradient;
    engine::Ref<engine::Image> m_minimapImage;

    engine::SceneObject* Target() const { return m_target.Get(); }
    void SetTarget(engine::SceneObject* target) { m_target.Reset(target); }

    static void Reflect(engine::TypeBuilder<SetMinimapColor>& t) {
        t.Field("m_target", &SetMinimapColor::m_target)
            .Field("m_enemyHealthGradient", &SetMinimapColor::m_enemyHealthGradient)
            .Field("m_minimapImage", &SetMinimapColor::m_minimapImage);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnHealthChanged(float value, float old);
    void Apply();

    engine::Ref<engine::SceneObject> m_target;
    Gameplay::StatRef m_health;
};

// Each frame: turns about the screen's normal by minus the yaw of `Target`'s forward axis.
class RotateTo : public engine::Component {
  public:
    engine::Transform* Target() const { return m_target.Get(); }
    void SetTarget(engine::Transform* target) { m_target.Reset(target); }

    static void Reflect(engine::TypeBuilder<RotateTo>& t) { t.Field("m_target", &RotateTo::m_target); }

  protected:
    void Update() override;

  private:
    engine::TransformRef m_target;
};

}  // namespace Zorbel::UI::HUD
