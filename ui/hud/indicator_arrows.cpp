/*
 * Gives tracked enemies a screen-border arrow and keeps each arrow aimed. Start subscribes to the
 * wave manager's tracker: its added event instantiates the template for the enemy's kind and hands
 * the enemy to the arrow's two components, and its removed event destroys that arrow. From then on
 * an arrow runs by itself, one component switching a behaviour by the enemy's projected point, the
 * other moving and turning the arrow through TryPlaceIndicatorArrow. Awake has to fill the
 * template map before the first added event, since a kind not in the map gets no arrow.
 */
#include "ui/hud/indicator_arrows.h"

#include <algorithm>
#include <cmath>

#include "engine/content/instantiate.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/enemies/enemy_identity.h"

namespace Zorbel::UI::HUD {

using Gameplay::EntityType;

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
}

// ---- ManageIndicatorArrows

std::vector<EntityType> ManageIndicatorArrows::DefaultEnemyTypes() {
    return {EntityType::MELEE_CLOWN,       EntityType::RANGED_CLOWN,     EntityType::SHIELDER_CLOWN,
            EntityType::SWARM_MELEE_CLOWN, EntityType::GRINMAW,          EntityType::MELEE_BEE,
            EntityType::RANGED_BEE,        EntityType::SHIELDER_BEE,     EntityType::SWARM_MELEE_BEE,
            EntityType::HIVE_QUEEN,        EntityType::RANGED_BOT,       EntityType::SUMMON_BOT,
            EntityType::HEAVY_RANGED_BOT,  EntityType::DAMAGE_BOOST_BOT, EntityType::KRAVOTH};
}

void ManageIndicatorArrows::Awake() {
    m_indicatorArrows.clear();
    m_enemyTypeToTemplate.clear();
    const std::size_t n = std::min(m_enemyTypes.size(), m_indicatorArrowTemplates.size());
    // emplace leaves an existing key alone, so for a kind listed twice the first template stays.
    for (std::size_t i = 0; i < n; ++i)
        m_enemyTypeToTemplate.emplace(m_enemyTypes[i], m_indicatorArrowTemplates[i]);
}

void ManageIndicatorArrows::Start() {
    engine::SceneObject* manager = GetWorld().FindWithTag(Waves::WAVE_MANAGER_TAG);
    auto* tracker = manager ? manager->GetComponent<Waves::EnemyTracker>() : nullptr;
    if (!tracker) return;
    tracker->OnEnemyAdded().AddListener(this, &ManageIndicatorArrows::OnEnemyAdded);
    tracker->OnEnemyRemoved().AddListener(this, &ManageIndicatorArrows::OnEnemyRemoved);
    // Set only after both listeners are attached, so OnDestroy detaches exactly when Start got
    // this far.
    m_tracker.Reset(tracker);
}

void ManageIndicatorArrows::OnDestroy() {
    if (Waves::EnemyTracker* tracker = m_tracker.Get()) {
        tracker->OnEnemyAdded().RemoveListener(this, &ManageIndicatorArrows::OnEnemyAdded);
        tracker->OnEnemyRemoved().RemoveListener(this, &ManageIndicatorArrows::OnEnemyRemoved);
    }
}

engine::SceneObject* ManageIndicatorArrows::ArrowOf(const engine::SceneObject& enemy) const {
    auto it = m_indicatorArrows.find(enemy.GetInstanceID());
    return it == m_indicatorArrows.end() ? nullptr : it->second.Get();
}

void ManageIndicatorArrows::OnEnemyAdded(engine::SceneObject* enemy) {
    // A repeated event for an enemy that still has its arrow is ignored; a second arrow would
    // replace the first in the map, and the removal could no longer find it.
    if (!enemy || ArrowOf(*enemy)) return;
    const auto* info = enemy->GetComponent<Gameplay::EntityInfo>();
    if (!info) return;
    auto it = m_enemyTypeToTemplate.find(info->Type());
    // A kind whose template slot was left empty is treated like a kind without an entry.
    if (it == m_enemyTypeToTemplate.end() || !it->second) return;
    engine::Placement placement;
    placement.parent = m_indicatorArrowParentTransform.Get();
    engine::SceneObject* arrow = engine::Instantiate(it->second, placement);
    if (!arrow) return;
    if (auto* visibility = arrow->GetComponent<SetIndicatorArrowVisibility>()) visibility->SetTarget(enemy);
    if (auto* position = arrow->GetComponent<SetIndicatorArrowPosition>()) position->SetTarget(enemy);
    m_indicatorArrows[enemy->GetInstanceID()].Reset(arrow);
}

void ManageIndicatorArrows::OnEnemyRemoved(engine::SceneObject* enemy) {
    if (!enemy) return;
    auto it = m_indicatorArrows.find(enemy->GetInstanceID());
    if (it == m_indicatorArrows.end()) return;
    if (engine::SceneObject* arrow = it->second.Get()) engine::Destroy(arrow);
    // The entry goes even when its arrow reference is already null, so no stale id stays behind.
    m_indicatorArrows.erase(it);
}

// ---- Placement

bool TryPlaceIndicatorArrow(float width, float height, const engine::Vector3& screenPoint,
                            ArrowPlacement& out) {
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    float px = screenPoint.x;
    float py = screenPoint.y;
    // On an 800 x 600 screen a point (500, 400) behind the camera becomes (300, 200).
    if (screenPoint.z < 0.0f) {
        px = 2.0f * cx - px;
        py = 2.0f * cy - py;
    }
    if (px == cx && py == cy) return false;

    float a = std::atan2(py - cy, px - cx) * kRadiansToDegrees;
    // atan2 gives -180 to 180 degrees; the shift (-90 becomes 270) lets the comparisons below run
    // in ascending order.
    if (a < 0.0f) a += 360.0f;
    // Angle from the centre to the top right corner; by symmetry it fixes all four corners. At 800
    // x 600 it is about 36.9, so they lie at 36.9, 143.1, 216.9 and 323.1 degrees.
    const float k = std::atan2(height - cy, width - cx) * kRadiansToDegrees;
    // The right edge spans the wrap at 0 degrees: angles from 360 - k upwards match no branch and
    // keep this initial 0.
    int edge = 0;
    if (a < k)
        edge = 0;
    else if (a < 180.0f - k)
        edge = 1;
    else if (a < k + 180.0f)
        edge = 2;
    else if (a < 360.0f - k)
        edge = 3;

    // The edge as the line A·x + B·y = C.
    static constexpr float kSigns[4][3] = {{-1, 0, -1}, {0, -1, -1}, {1, 0, 0}, {0, 1, 0}};
    const float A = kSigns[edge][0] * height;
    const float B = kSigns[edge][1] * width;
    const float C = kSigns[edge][2] * width * height;
    // The line through the centre and the point.
    const float A2 = py - cy;
    const float B2 = cx - px;
    const float C2 = A2 * cx + B2 * cy;
    // Cramer's rule for the crossing of the two lines. At 800 x 600 the point (1200, 700) has an
    // angle of about 26.6, hence edge 0: A = -600, B = 0, C = -480000, A2 = 400, B2 = -800, C2 =
    // -80000, det = 480000, which gives (800, 500).
    const float det = A * B2 - A2 * B;
    // Parallel lines, or a screen size that zeroes the edge's coefficients, have no single
    // crossing; the division below would not give a usable position.
    if (det == 0.0f) return false;
    out.position = {(B2 * C - C2 * B) / det, (C2 * A - A2 * C) / det, 0.0f};
    out.angle = a;
    out.edge = edge;
    return true;
}

// ---- SetIndicatorArrowVisibility

void SetIndicatorArrowVisibility::Update() {
    engine::SceneObject* target = m_target.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!target || !camera) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(target->GetTransform().Position());
    // Points exactly on the border count as on screen. The depth test is needed because a point
    // behind the camera can still project inside the rectangle.
    const bool onScreen = p.z >= 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(engine::Screen::width()) &&
                          p.y >= 0.0f && p.y <= static_cast<float>(engine::Screen::height());
    if (engine::Component* behaviour = m_behaviour.Get()) behaviour->SetEnabled(!onScreen);
}

// ---- SetIndicatorArrowPosition

void SetIndicatorArrowPosition::Update() {
    engine::SceneObject* target = m_target.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!target || !camera) return;
    ArrowPlacement placement;
    if (!TryPlaceIndicatorArrow(static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height()),
                                camera->WorldToScreenPoint(target->GetTransform().Position()), placement))
        return;
    // Reached only with a valid placement; otherwise the arrow keeps the position and angle of an
    // earlier frame.
    GetTransform().SetPosition(placement.position);
    GetTransform().SetEulerAngles({0.0f, 0.0f, placement.angle});
}

}  // namespace Zorbel::UI::HUD
