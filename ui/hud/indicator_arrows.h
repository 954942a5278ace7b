#pragma once
// Arrows at the screen border pointing at enemies that are off screen. The arrows sit on a canvas
// whose coordinates are screen pixels; the main camera projects the enemies.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/content/template.h"
#include "engine/core/lifetime.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"
#include "gameplay/enemies/enemy_trackers.h"

namespace Zorbel::UI::HUD {

// Keeps an arrow under `m_indicatorArrowParentTransform` for every enemy of the wave manager's
// tracker whose kind has a template: `m_indicatorArrowTemplates[i]` serves `m_enemyTypes[i]`, up to
// the shorter array. By default the fifteen kinds meet fourteen templates, so KRAVOTH has none.
class ManageIndicatorArrows : public engine::Component {
  public:
    std::vector<Gameplay::EntityType> m_enemyTypes = DefaultEnemyTypes();
    std::vector<engine::TemplateRef<>> m_indicatorArrowTemplates = std::vector<engine::TemplateRef<>>(14);
    engine::TransformRef m_indicatorArrowParentTransform;

    static std::vector<Gameplay::EntityType> DefaultEnemyTypes();
    // The arrow of an enemy, or null.
    engine::SceneObject* ArrowOf(const engine::SceneObject& enemy) const;

    static void Reflect(engine::TypeBuilder<ManageIndicatorArrows>& t) {
        t.Field("m_enemyTypes", &ManageIndicatorArrows::m_enemyTypes)
            .Field("m_indicatorArrowTemplates", &ManageIndicatorArrows::m_indicatorArrowTemplates)
            .Field("m_indicatorArrowParentTransform",
                   &ManageIndicatorArrows::m_indicatorArrowParentTransform);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnEnemyAdded(engine::SceneObject* enemy);
    void OnEnemyRemoved(engine::SceneObject* enemy);

    std::map<int, engine::Ref<engine::SceneObject>> m_indicatorArrows;  // by the enemy's instance id
    std::map<Gameplay::EntityType, engine::TemplateRef<>> m_enemyTypeToTemplate;
    engine::Ref<Waves::EnemyTracker> m_tracker;
};

// Where an arrow goes for a target's screen point: on the border edge (0 right, 1 top, 2 left,
// 3 bottom) that the line from the screen centre to the point crosses, turned by `angle` degrees
// (0 to the right, counter-clockwise, in [0, 360)).
struct ArrowPlacement {
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    int edge = 0;
};

// False for a point at the screen centre, which gives no direction. A point behind the camera
// (depth below 0) is mirrored through the centre first: the projection turns it over, and the
// mirror brings its arrow back to the enemy's own side.
bool TryPlaceIndicatorArrow(float screenWidth, float screenHeight, const engine::Vector3& screenPoint,
                            ArrowPlacement& placement);

// Each frame with a target: enables `m_behaviour` exactly while the target is off screen (outside
// the screen rectangle, or behind the camera).
class SetIndicatorArrowVisibility : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviour;

    engine::SceneObject* Target() const { return m_target.Get(); }
    void SetTarget(engine::SceneObject* target) { m_target.Reset(target); }

    static void Reflect(engine::TypeBuilder<SetIndicatorArrowVisibility>& t) {
        t.Field("m_target", &SetIndicatorArrowVisibility::m_target)
            .Field("m_behaviour", &SetIndicatorArrowVisibility::m_behaviour);
    }

  protected:
    void Update() override;

  private:
    engine::Ref<engine::SceneObject> m_target;
};

// Each frame with a target: puts the arrow on the screen border towards the target.
class SetIndicatorArrowPosition : public engine::Component {
  public:
    engine::SceneObject* Target() const { return m_target.Get(); }
    void SetTarget(engine::SceneObject* target) { m_target.Reset(target); }

    static void Reflect(engine::TypeBuilder<SetIndicatorArrowPosition>& t) {
        t.Field("m_target", &SetIndicatorArrowPosition::m_target);
    }

  protected:
    void Update() override;

  private:
    engine::Ref<engine::SceneObject> m_target;
};

}  // namespace Zorbel::UI::HUD
