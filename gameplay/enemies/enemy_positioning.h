#pragma once
// `EnemyPositioning`: places an enemy on the ring grid around the player (at the world origin) by
// three numbers, and turns it to face the player after every move:
//
//   lane    ring number, radius = lane × 10 (fractions allowed), 1 to 3
//   theta   degrees around the player: 90 straight ahead (+z), lower to the left (−x), 23 to 157
//   height  height of the enemy's centre above the player's plane, −5 to 5
//
// The conversions clamp their copies of the numbers; the setters clamp the stored numbers, while
// SetPositionFrom and CopyTo store them as given. When the pool spawns the enemy it snaps onto
// the grid from wherever it was placed.

#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class EnemyPositioning : public engine::Component {
  public:
    static constexpr int THETA_MIN = 23;
    static constexpr int THETA_MAX = 157;
    static constexpr int LANE_MIN = 1;
    static constexpr int LANE_MAX = 3;
    static constexpr int HEIGHT_MIN = -5;
    static constexpr int HEIGHT_MAX = 5;
    // Distance between two rings, in world units.
    static constexpr float LANE_DIFFERENCE = 10.0f;

    float m_theta = 90.0f;
    float m_lane = 1.0f;
    float m_height = 0.0f;

    float Theta() const { return m_theta; }
    float Lane() const { return m_lane; }
    float Height() const { return m_height; }
    // Each setter stores the value, clamps all three stored values and re-places the enemy.
    void SetTheta(float value);
    void SetLane(float value);
    void SetHeight(float value);
    // The enemy's own centre height above its origin, measured when it was created.
    float CenterY() const { return m_centerY; }

    // Stores the three values unclamped and re-places the enemy.
    void SetPositionFrom(float height, float lane, float theta);
    // Gives the other enemy this one's three values as they are and re-places it.
    void CopyTo(EnemyPositioning& other) const;
    void UpdatePosition();

    static void ValidateParameters(float& height, float& lane, float& theta);
    static void GetPointFromParameters(float height, float lane, float theta, engine::Vector3& point);
    static void GetParametersFromPoint(const engine::Vector3& point, float& height, float& lane,
                                       float& theta);

    // Pool spawn message: snaps the enemy onto the grid from where the pool placed it.
    void OnSpawned();

    static void Reflect(engine::TypeBuilder<EnemyPositioning>& t) {
        t.Field("m_theta", &EnemyPositioning::m_theta)
            .Field("m_lane", &EnemyPositioning::m_lane)
            .Field("m_height", &EnemyPositioning::m_height)
            .Method("OnSpawned", &EnemyPositioning::OnSpawned)
            .Method("UpdatePosition", &EnemyPositioning::UpdatePosition);
    }

  protected:
    // Measures the centre height: the collider's world bounds centre in local space when the
    // object has a collider, else the object's local height.
    void Awake() override;

  private:
    void ValidateStored() { ValidateParameters(m_height, m_lane, m_theta); }

    float m_centerY = 0.0f;
};
