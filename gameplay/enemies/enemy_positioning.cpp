/*
 * Converts between grid numbers and world positions in both directions. The setters change the
 * stored numbers and let UpdatePosition move the object, while OnSpawned first reads the numbers
 * from the current position. m_centerY, measured in Awake, links the two, since grid height refers
 * to the enemy's centre and the transform to its origin.
 */
#include "gameplay/enemies/enemy_positioning.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

void EnemyPositioning::Awake() {
    if (auto* collider = GetComponent<engine::Collider>())
        m_centerY = GetTransform().InverseTransformPoint(collider->GetBounds().center).y;
    else
        m_centerY = GetTransform().LocalPosition().y;
}

void EnemyPositioning::SetTheta(float value) {
    m_theta = value;
    ValidateStored();
    UpdatePosition();
}

void EnemyPositioning::SetLane(float value) {
    m_lane = value;
    ValidateStored();
    UpdatePosition();
}

void EnemyPositioning::SetHeight(float value) {
    m_height = value;
    ValidateStored();
    UpdatePosition();
}

void EnemyPositioning::SetPositionFrom(float height, float lane, float theta) {
    m_height = height;
    m_lane = lane;
    m_theta = theta;
    UpdatePosition();
}

void EnemyPositioning::CopyTo(EnemyPositioning& other) const {
    other.SetPositionFrom(m_height, m_lane, m_theta);
}

void EnemyPositioning::ValidateParameters(float& height, float& lane, float& theta) {
    height = engine::Clamp(height, static_cast<float>(HEIGHT_MIN), static_cast<float>(HEIGHT_MAX));
    lane = engine::Clamp(lane, static_cast<float>(LANE_MIN), static_cast<float>(LANE_MAX));
    theta = engine::Clamp(theta, static_cast<float>(THETA_MIN), static_cast<float>(THETA_MAX));
}

void EnemyPositioning::GetPointFromParameters(float height, float lane, float theta, engine::Vector3& point) {
    ValidateParameters(height, lane, theta);
    // Subtracting 90 makes theta 90 point along +z: lane 2 there gives x 0 and z 20, while theta
    // 23 becomes −67 degrees, with negative x.
    const float a = (theta - 90.0f) * engine::kDeg2Rad;
    const float radius = LANE_DIFFERENCE * lane;
    point = engine::Vector3(radius * std::sin(a), height, radius * std::cos(a));
}

void EnemyPositioning::GetParametersFromPoint(const engine::Vector3& point, float& height, float& lane,
                                              float& theta) {
    height = point.y;
    lane = engine::Magnitude(engine::Vector3(point.x, 0.0f, point.z)) / LANE_DIFFERENCE;
    // With x first the angle is measured from +z, the inverse of GetPointFromParameters: (10, 0,
    // 10) gives 45 + 90 = 135.
    theta = std::atan2(point.x, point.z) * engine::kRad2Deg + 90.0f;
    ValidateParameters(height, lane, theta);
}

void EnemyPositioning::UpdatePosition() {
    engine::Vector3 point{};
    GetPointFromParameters(m_height, m_lane, m_theta, point);
    engine::Transform& transform = GetTransform();
    // For height 2 and a centre 1.5 above the origin, the object is put at y 0.5. The turn follows
    // the move because the facing depends on the position.
    transform.SetPosition(point + engine::Vector3(0.0f, -m_centerY, 0.0f));
    transform.LookAt(engine::Vector3(0.0f, 0.0f, 0.0f), engine::Vector3(0.0f, 1.0f, 0.0f));
}

void EnemyPositioning::OnSpawned() {
    // Adds back what UpdatePosition subtracts, so the height is read at the enemy's centre.
    const engine::Vector3 point = GetTransform().Position() + engine::Vector3(0.0f, m_centerY, 0.0f);
    GetParametersFromPoint(point, m_height, m_lane, m_theta);
    UpdatePosition();
}
