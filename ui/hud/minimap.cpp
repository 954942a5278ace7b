/*
 * Draws enemies as dots on a radar and turns the player's radar with the player object. Minimap
 * listens to the wave manager's tracker, creates a dot for an added enemy, gives the dot's
 * components that enemy as target, and destroys the dot on removal. The dot then places itself
 * each frame from the enemy's lane and angle, and recolours itself when the enemy's health stat
 * changes.
 */
#include "ui/hud/minimap.h"

#include <cmath>

#include "engine/content/instantiate.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::UI::HUD {

// ---- Minimap

void Minimap::Awake() {
    m_enemies.clear();
}

void Minimap::Start() {
    engine::SceneObject* player = GetWorld().FindWithTag("MainCamera");
    engine::SceneObject* radar = m_playerRadar.Get();
    // Independent of the tracker below: without a player or radar object the dots still work.
    if (player && radar)
        if (auto* rotate = radar->GetComponent<RotateTo>()) rotate->SetTarget(&player->GetTransform());

    engine::SceneObject* manager = GetWorld().FindWithTag(Waves::WAVE_MANAGER_TAG);
    auto* tracker = manager ? manager->GetComponent<Waves::EnemyTracker>() : nullptr;
    if (!tracker) return;
    tracker->OnEnemyAdded().AddListener(this, &Minimap::OnEnemyAdded);
    tracker->OnEnemyRemoved().AddListener(this, &Minimap::OnEnemyRemoved);
    m_tracker.Reset(tracker);
}

void Minimap::OnDestroy() {
    if (Waves::EnemyTracker* tracker = m_tracker.Get()) {
        tracker->OnEnemyAdded().RemoveListener(this, &Minimap::OnEnemyAdded);
        tracker->OnEnemyRemoved().RemoveListener(this, &Minimap::OnEnemyRemoved);
    }
}

engine::SceneObject* Minimap::DotOf(const engine::SceneObject& enemy) const {
    auto it = m_enemies.find(enemy.GetInstanceID());
    return it == m_enemies.end() ? nullptr : it->second.Get();
}

void Minimap::OnEnemyAdded(engine::SceneObject* enemy) {
    engine::RectTransform* radar = m_enemiesRadarTransform.Get();
    // A repeated event for an enemy that still has its dot must not create a second one, as the
    // map holds one dot per instance id.
    if (!enemy || !radar || DotOf(*enemy)) return;
    engine::Placement placement;
    placement.parent = &radar->GetTransform();
    engine::SceneObject* dot = engine::Instantiate(m_enemyTemplate, placement);
    if (!dot) return;
    if (auto* position = dot->GetComponent<PositionRelativeTo>()) position->SetTarget(enemy);
    if (auto* colour = dot->GetComponent<SetMinimapColor>()) colour->SetTarget(enemy);
    m_enemies[enemy->GetInstanceID()].Reset(dot);
}

void Minimap::OnEnemyRemoved(engine::SceneObject* enemy) {
    if (!enemy) return;
    auto it = m_enemies.find(enemy->GetInstanceID());
    if (it == m_enemies.end()) return;
    if (engine::SceneObject* dot = it->second.Get()) engine::Destroy(dot);
    m_enemies.erase(it);
}

// ---- PositionRelativeTo

void PositionRelativeTo::Update() {
    engine::SceneObject* target = m_target.Get();
    engine::Transform* parent = GetTransform().Parent();
    auto* area = parent ? parent->GetSceneObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* grid = target ? target->GetComponent<EnemyPositioning>() : nullptr;
    if (!area || !grid) return;
    // Lane 3 lies on the rim of the parent area, lower lanes proportionally nearer the centre: in
    // an area 300 wide, lane 2 gives 150 * 2 / 3 = 100.
    const float radius = area->rect().width * 0.5f * (grid->Lane() / 3.0f);
    const float angle = (grid->Theta() - 90.0f) * kDegreesToRadians;
    // With sine on x and cosine on y the angle runs clockwise from the top: Theta 90 gives angle 0
    // and (0, radius), Theta 180 gives (radius, 0).
    GetTransform().SetLocalPosition({radius * std::sin(angle), radius * std::cos(angle), 0.0f});
}

// ---- SetMinimapColor

void SetMinimapColor::Start() {
    // The target is read once here, so it has to be set before Start runs, as OnEnemyAdded does
    // right after instantiating.
    engine::SceneObject* target = m_target.Get();
    const auto* stats = target ? target->GetComponent<Gameplay::CharacterStats>() : nullptr;
    Gameplay::StatRef health;
    if (!stats || !stats->GetStat("HEALTH", health) || !health) return;
    m_health = health;
    // Colours the dot at once; otherwise it would keep its authored colour until the first health
    // change.
    Apply();
    m_health->OnValueChanged().AddListener(this, &SetMinimapColor::OnHealthChanged);
}

void SetMinimapColor::OnDestroy() {
    // m_health is set only when Start found a stat, and holding it lets the listener be removed
    // without going through the target.
    if (m_health) m_health->OnValueChanged().RemoveListener(this, &SetMinimapColor::OnHealthChanged);
    m_health.reset();
}

void SetMinimapColor::OnHealthChanged(float, float) {
    Apply();
}

void SetMinimapColor::Apply() {
    engine::Image* image = m_minimapImage.Get();
    if (!image || !m_health) return;
    const float max = m_health->Max();
    // The gradient is read at the health fraction, 30 of 120 giving 0.25; a maximum of 0 or less
    // reads it at 0 instead of dividing.
    image->color = m_enemyHealthGradient.Evaluate(max > 0.0f ? m_health->Value() / max : 0.0f);
}

// ---- RotateTo

void RotateTo::Update() {
    engine::Transform* target = m_target.Get();
    if (!target) return;
    const engine::Quaternion turn = engine::FromToRotation({0.0f, 0.0f, 1.0f}, target->Forward());
    // Only the turn about the vertical axis is used, moved to the flat element's z axis with its
    // sign reversed: a target facing +x has yaw 90 and gives a z rotation of -90.
    const float yaw = engine::EulerAngles(turn).y;
    GetTransform().SetLocalRotation(engine::Euler(0.0f, 0.0f, -yaw));
}

}  // namespace Zorbel::UI::HUD
