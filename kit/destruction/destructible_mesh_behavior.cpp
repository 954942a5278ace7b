/*
 * Runs the collapse as coroutines that share one component: a main sequence, an optional
 * decorative loop beside it, and short routines for sound bursts and sub-group releases. Each
 * holds a `Ref` to the component and tests it again after a wait before using members, since the
 * object may be gone by then. Blasts find colliders with a physics overlap, keep the pieces still
 * under this object, detach them where asked and push them. `complete` is how the main sequence
 * ends the decorative loop, and `explosionNum` is the count of large effects that the sub-group
 * routines share.
 */
#include "kit/destruction/destructible_mesh_behavior.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "kit/app/game_controller.h"
#include "kit/extensions/random_extensions.h"

namespace {

// A scaled wait; one of 0 or less waits one frame, so that no loop can spin within a frame.
engine::Routine Pause(float seconds) {
    if (seconds > 0.0f) {
        co_await engine::WaitForSeconds(seconds);
    } else {
        co_await engine::NextFrame();
    }
}

float Sign() {
    return engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
}

}  // namespace

void DestructibleMeshBehavior::Start() {
    if (randomExplosionsEnabled) StartRoutine(DecorativeExplosions(this));
    if (!groups.empty()) {
        StartRoutine(ScriptedCollapse(this));
    } else {
        StartRoutine(RandomCollapse(this));
    }
    // The countdown starts now, not when the collapse ends, so the sequence has to fit into it:
    // 100 groups at 0.15 to 0.3 s each would alone take 15 to 30 s.
    engine::Destroy(&GetSceneObject(), kLifetime);
}

// ---- pieces -------------------------------------------------------------------------------------

bool DestructibleMeshBehavior::InHierarchy(const engine::Transform& t) const {
    return t.IsChildOf(GetTransform());
}

// The sign is drawn apart from the distance, so a `minDistance` above 0 keeps blasts off the
// centre: with 3 and 8, x and z fall in -8..-3 or 3..8, and y in -2..-0.75 or 0.75..2.
engine::Vector3 DestructibleMeshBehavior::BlastOffset() const {
    const float x = Sign() * engine::Random::Range(minDistance, maxDistance);
    const float y = Sign() * engine::Random::Range(minDistance * 0.25f, maxDistance * 0.25f);
    const float z = Sign() * engine::Random::Range(minDistance, maxDistance);
    return {x, y, z};
}

void DestructibleMeshBehavior::Spawn(const engine::TemplateRef<>& effect, const engine::Vector3& at) {
    if (!effect) return;
    engine::Instantiate(effect, at, engine::Identity());
}

void DestructibleMeshBehavior::Release(engine::Rigidbody& piece) {
    GameController* controller = GameController::instance();
    if (!controller) {
        engine::LogWarning(
            "DestructibleMeshBehavior on '{}': no kit controller in the scene; '{}' becomes a root",
            GetSceneObject().Name(), piece.GetSceneObject().Name());
    }
    // Leaving the hierarchy is what lets a piece survive this object's destruction, and it also
    // makes `InHierarchy` reject the piece in later blasts.
    piece.GetTransform().SetParent(controller ? &controller->GetTransform() : nullptr, true);
    if (auto* joint = piece.GetComponent<engine::ConfigurableJoint>()) engine::Destroy(joint);
}

// Force and torque get separate random directions. The lifetime starts here even for a piece that
// was not released; such a piece still goes with the object if that is destroyed first.
void DestructibleMeshBehavior::Push(engine::Rigidbody& piece, float pushMin, float pushMax, float spinMin,
                                    float spinMax) {
    piece.AddForce(engine::Random::OnUnitSphere() * engine::Random::Range(pushMin, pushMax));
    piece.AddTorque(engine::Random::OnUnitSphere() * engine::Random::Range(spinMin, spinMax));
    engine::Destroy(&piece.GetSceneObject(), engine::Random::Range(minLifetime, maxLifetime));
}

void DestructibleMeshBehavior::AddForceAll(bool detach) {
    const engine::Vector3 centre = GetTransform().Position();
    // With the defaults the radius is 2 · 8 + 2 · 5 = 26. That covers the random blasts, whose
    // centres lie at most about 11.5 away and reach 5 further.
    const std::vector<engine::Collider*> hits =
        engine::Physics::OverlapSphere(centre, 2.0f * maxDistance + 2.0f * explosionSize);
    Spawn(destructionFX, centre);
    PlaySfxSequence();
    for (engine::Collider* collider : hits) {
        auto* piece = collider->GetComponent<engine::Rigidbody>();
        // The overlap also returns colliders of other objects nearby, which must stay untouched.
        if (!piece || !InHierarchy(collider->GetTransform())) continue;
        if (detach) Release(*piece);
        Push(*piece, 40.0f, 300.0f, -120.0f, 120.0f);
    }
}

// ---- sound --------------------------------------------------------------------------------------

void DestructibleMeshBehavior::PlaySfxSequence() {
    StartRoutine(SoundBurst(this));
}

void DestructibleMeshBehavior::PlaySFX() {
    MultipleAudioSourceManager* player = multiAudio.Get();
    // Testing for an empty list first keeps `PickRandom` from logging an error for a model without
    // sounds.
    if (audioClips.empty() || !player) return;
    player->PlayAudio(Extensions::PickRandom(audioClips).Get());
}

// With 3 clips and a delay of 0.1 the clips start at 0, 0.1 and 0.2 s. Each burst counts for
// itself, so bursts started close together overlap.
engine::Routine DestructibleMeshBehavior::SoundBurst(Self self) {
    for (int i = 0; self && i < self->clipsPerPlay; ++i) {
        self->PlaySFX();
        co_await Pause(self->delayBetweenClips);
    }
}

// ---- sequences ----------------------------------------------------------------------------------

engine::Routine DestructibleMeshBehavior::RandomCollapse(Self self) {
    // Pieces are pushed while still jointed and parented, yet `Push` already starts their
    // lifetimes.
    self->AddForceAll(false);
    co_await engine::WaitForSeconds(0.75f);
    for (int i = 0; self && i < self->extraExplosions; ++i) {
        const engine::Vector3 at = self->GetTransform().Position() + self->BlastOffset();
        for (engine::Collider* collider : engine::Physics::OverlapSphere(at, self->explosionSize)) {
            auto* piece = collider->GetComponent<engine::Rigidbody>();
            if (!piece || !self->InHierarchy(collider->GetTransform())) continue;
            // Release comes before the push; as it takes the piece out of the hierarchy, a second
            // collider on the same object fails the test above and the piece is not pushed twice.
            self->Release(*piece);
            self->Push(*piece, 50.0f, 150.0f, -80.0f, 80.0f);
        }
        self->Spawn(self->destructionLargeFX, at);
        co_await Pause(engine::Random::Range(self->explosionIntervalMin, self->explosionIntervalMax));
    }
    if (!self) co_return;
    co_await engine::WaitForSeconds(1.0f);
    if (!self) co_return;
    self->AddForceAll(true);
    self->complete = true;
    co_await engine::NextFrame();
}

engine::Routine DestructibleMeshBehavior::ScriptedCollapse(Self self) {
    self->Spawn(self->destructionLargeFX, self->GetTransform().Position());
    self->PlaySfxSequence();
    co_await engine::WaitForSeconds(0.75f);
    for (std::size_t i = 0; self && i < self->groups.size(); ++i) {
        // Group bodies are only pushed, never released, and an empty entry still costs its pause.
        if (engine::Rigidbody* body = self->groups[i].Get()) {
            body->AddForce(engine::Random::OnUnitSphere() * engine::Random::Range(200.0f, 4000.0f));
            body->AddTorque(engine::Random::OnUnitSphere() * engine::Random::Range(-490.0f, 490.0f));
        }
        co_await Pause(engine::Random::Range(0.15f, 0.3f));
    }
    if (!self) co_return;
    co_await engine::WaitForSeconds(0.75f);
    if (!self) co_return;
    // The list is a non-const vector, so this picks the in-place overload; on a const list the
    // copying one would be chosen and its result lost.
    Extensions::Shuffle(self->subGroups);
    // Walk a copy: a sub-group's routine may run to its first wait inside this loop.
    const std::vector<engine::Ref<engine::SceneObject>> order = self->subGroups;
    for (const auto& subGroup : order) {
        if (!self) co_return;
        if (subGroup) self->StartRoutine(SubGroupRelease(self, subGroup));
        co_await Pause(engine::Random::Range(self->explosionIntervalMin, self->explosionIntervalMax));
    }
    if (!self) co_return;
    // Set once the last sub-group's pause is over, which can be before its pieces come loose: that
    // pause is 0.1 to 1 s by default, the release 0.6 to 1.5 s after its start.
    self->complete = true;
    co_await engine::NextFrame();
}

engine::Routine DestructibleMeshBehavior::SubGroupRelease(Self self,
                                                          engine::Ref<engine::SceneObject> subGroup) {
    // Counting from 0, the values 0, 1 and 2 pass, giving three large effects however many
    // sub-groups there are. The caller has just tested `subGroup`, so it is used here without a
    // check.
    if (self->explosionNum <= 2) {
        self->Spawn(self->destructionLargeFX, subGroup->GetTransform().Position());
        self->PlaySfxSequence();
        ++self->explosionNum;
    }
    co_await engine::WaitForSeconds(0.5f);
    if (!self) co_return;
    co_await Pause(engine::Random::Range(self->explosionIntervalMin, self->explosionIntervalMax));
    // Both references are tested because the sub-group can be destroyed during the waits while the
    // component lives on.
    if (!self || !subGroup) co_return;
    for (engine::Rigidbody* piece : subGroup->GetComponentsInChildren<engine::Rigidbody>()) {
        self->Release(*piece);
        self->Push(*piece, 100.0f, 300.0f, -120.0f, 120.0f);
    }
}

engine::Routine DestructibleMeshBehavior::DecorativeExplosions(Self self) {
    // The flag is read only between pauses, so the loop may end up to `explosionIntervalMax` after
    // the collapse completes.
    while (self && !self->complete) {
        const engine::Vector3 at = self->GetTransform().Position() + self->BlastOffset();
        self->Spawn(self->destructionFX, at);
        self->PlaySfxSequence();
        co_await Pause(engine::Random::Range(self->explosionIntervalMin, self->explosionIntervalMax));
    }
}
