/*
 * Answers yes-or-no questions for the behaviour tree about lane, health and visibility. The lane
 * and health checks look their target up again at each update through the shared helpers. The two
 * sight checks instead cache components in OnAwake and fail while one they need is absent. Answer
 * turns each final bool into a task status, so no check here ever reports Running.
 */
#include "gameplay/treetasks/conditionals.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/scene/world.h"
#include "gameplay/combat/health.h"
#include "gameplay/enemies/enemy_positioning.h"

namespace Zorbel::TreeTasks::Conditionals {

using engine::TaskStatus;

namespace {
TaskStatus Answer(bool yes) {
    return yes ? TaskStatus::Success : TaskStatus::Failure;
}

const EnemyPositioning* PositioningOf(const engine::BtTask& task, engine::SceneObject* object) {
    engine::SceneObject* target = task.GetDefaultObject(object);
    return target ? target->GetComponent<EnemyPositioning>() : nullptr;
}

// Whether the target's health is above 0; a target without health counts as empty.
bool HasHealthLeft(const engine::BtTask& task, engine::SceneObject* object) {
    engine::SceneObject* target = task.GetDefaultObject(object);
    const Gameplay::Health* health = target ? target->GetComponent<Gameplay::Health>() : nullptr;
    // Stat() may be null, so it is tested before its value is read.
    return health && health->Stat() && health->Stat()->Value() > 0.0f;
}
}  // namespace

TaskStatus InLaneOne::OnUpdate() {
    const EnemyPositioning* pos = PositioningOf(*this, m_object.Value());
    // Lanes are fractional while a grid move runs: an enemy halfway from lane 2 to lane 1 is at
    // 1.5 and fails until it reaches 1. A target without positioning fails as well.
    return Answer(pos && !(pos->Lane() > 1.0f));
}

TaskStatus InLaneThree::OnUpdate() {
    const EnemyPositioning* pos = PositioningOf(*this, m_object.Value());
    // The mirror of InLaneOne: lane 3 passes and 2.9 does not, so an enemy between the two limits
    // fails both checks.
    return Answer(pos && !(pos->Lane() < 3.0f));
}

TaskStatus IsAlive::OnUpdate() {
    return Answer(HasHealthLeft(*this, m_object.Value()));
}

TaskStatus IsHealthEmpty::OnUpdate() {
    // Negating the shared helper keeps this the exact opposite of IsAlive. A missing target or
    // missing health therefore succeeds here.
    return Answer(!HasHealthLeft(*this, m_object.Value()));
}

void InPlayerView::OnAwake() {
    engine::SceneObject* target = GetDefaultObject(m_object.Value());
    // Looked up once, so a later change of m_object does not change which renderer is tested.
    m_renderer.Reset(target ? target->GetComponent<engine::Renderer>() : nullptr);
}

TaskStatus InPlayerView::OnUpdate() {
    const engine::Renderer* renderer = m_renderer.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (!renderer || !camera) return TaskStatus::Failure;
    // Only the bounds are compared with the frustum; a renderer hidden behind a wall still counts
    // as in view.
    return Answer(engine::TestPlanesAABB(engine::CalculateFrustumPlanes(*camera), renderer->bounds()));
}

void InLineOfSight::OnAwake() {
    m_characterVision.Reset(GetSceneObject().GetComponent<Gameplay::CharacterVision>());
    // PLAYER_TAG is "MainCamera", so the collider must sit on the object carrying that tag.
    engine::SceneObject* player = GetSceneObject().GetWorld().FindWithTag(PLAYER_TAG);
    m_playerCollider.Reset(player ? player->GetComponent<engine::Collider>() : nullptr);
}

TaskStatus InLineOfSight::OnUpdate() {
    const Gameplay::CharacterVision* vision = m_characterVision.Get();
    const engine::Collider* playerCollider = m_playerCollider.Get();
    if (!vision || !playerCollider) return TaskStatus::Failure;

    const engine::Transform& eye = GetTransform();
    // The enemy as a camera looking along its own forward axis: the inverse of its unit-scale pose
    // with the third row negated, so that forward becomes the projection's -Z.
    engine::Matrix4x4 view =
        engine::InverseMatrix(engine::TRS(eye.Position(), eye.Rotation(), engine::Vector3(1.0f)));
    // The first index is the column, so fixing the second at 2 walks the third row. A point 5
    // units ahead of the eye then has z = -5 instead of 5.
    for (int column = 0; column < 4; ++column) view[column][2] = -view[column][2];
    const engine::Matrix4x4 projection = engine::Perspective(vision->FieldOfView(), vision->AspectRatio(),
                                                             vision->NearPlane(), vision->FarPlane());
    // Planes taken from projection times view are in world space, as are the collider bounds they
    // are tested against.
    const auto planes = engine::CalculateFrustumPlanes(projection * view);
    if (!engine::TestPlanesAABB(planes, playerCollider->GetBounds())) return TaskStatus::Failure;

    engine::RaycastHit hit;
    // The ray follows the forward axis and is not aimed at the player, so a player near the
    // frustum's edge can pass the test above and still fail here.
    if (!engine::Physics::Raycast(eye.Position(), eye.Forward(), hit)) return TaskStatus::Failure;
    const engine::Collider* collider = hit.GetCollider();
    return Answer(collider && collider->GetSceneObject().CompareTag(PLAYER_TAG));
}

}  // namespace Zorbel::TreeTasks::Conditionals
