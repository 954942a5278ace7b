#pragma once
// `DestructibleMeshBehavior`: collapses a jointed model (child pieces with rigid bodies held by
// configurable joints) in a short, noisy sequence, then removes the object 30 s after it started.
//
// At Start it runs, as routines on itself (all waits in scaled seconds):
// - with `groups` listed, the scripted collapse: a large effect and a sound burst; each group's body
//   pushed and spun in turn; then the shuffled `subGroups` released one after another, each by its
//   own routine, the first three with a large effect;
// - otherwise the random collapse: a centre blast that does not detach, `extraExplosions` blasts
//   at random offsets, and 1 s later a centre blast that detaches;
// - with `randomExplosionsEnabled`, small decorative explosions around the object until `complete`.
//
// Releasing a piece re-parents it to the kit controller's object (keeping its world pose; the scene
// root when there is no controller), destroys its joint, pushes and spins it along random
// directions and destroys it after a random lifetime in [`minLifetime`, `maxLifetime`]. A piece is a
// collider of the object's own hierarchy whose object carries a rigid body. Released pieces outlive
// the object; the routines end with it. A missing `destructionLargeFX` skips that effect.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_ref.h"
#include "engine/content/template.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "kit/destruction/multiple_audio_source_manager.h"

class DestructibleMeshBehavior : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DestructibleMeshBehavior>& t) {
        t.Field("destructionFX", &DestructibleMeshBehavior::destructionFX)
            .Field("destructionLargeFX", &DestructibleMeshBehavior::destructionLargeFX)
            .Field("extraExplosions", &DestructibleMeshBehavior::extraExplosions)
            .Field("minDistance", &DestructibleMeshBehavior::minDistance)
            .Field("maxDistance", &DestructibleMeshBehavior::maxDistance)
            .Field("explosionSize", &DestructibleMeshBehavior::explosionSize)
            .Field("randomExplosionsEnabled", &DestructibleMeshBehavior::randomExplosionsEnabled)
            .Field("explosionIntervalMin", &DestructibleMeshBehavior::explosionIntervalMin)
            .Field("explosionIntervalMax", &DestructibleMeshBehavior::explosionIntervalMax)
            .Field("minLifetime", &DestructibleMeshBehavior::minLifetime)
            .Field("maxLifetime", &DestructibleMeshBehavior::maxLifetime)
            .Field("complete", &DestructibleMeshBehavior::complete)
            .Field("groups", &DestructibleMeshBehavior::groups)
            .Field("subGroups", &DestructibleMeshBehavior::subGroups)
            .Field("multiAudio", &DestructibleMeshBehavior::multiAudio)
            .Field("audioClips", &DestructibleMeshBehavior::audioClips)
            .Field("clipsPerPlay", &DestructibleMeshBehavior::clipsPerPlay)
            .Field("delayBetweenClips", &DestructibleMeshBehavior::delayBetweenClips)
            .Field("explosionNum", &DestructibleMeshBehavior::explosionNum)
            .Method("PlaySfxSequence", &DestructibleMeshBehavior::PlaySfxSequence)
            .Method("PlaySFX", &DestructibleMeshBehavior::PlaySFX);
    }

    // One blast at the object's position over a radius of 2 · `maxDistance` + 2 · `explosionSize`:
    // every piece is pushed (40..300), spun (-120..120) and given its lifetime; with `detach` it is
    // released from the model first.
    void AddForceAll(bool detach);
    // Starts one sound burst: `clipsPerPlay` clips, `delayBetweenClips` apart.
    void PlaySfxSequence();
    // One clip of `audioClips`, picked at random, through `multiAudio` (nothing without either).
    void PlaySFX();

    engine::TemplateRef<> destructionFX;
    engine::TemplateRef<> destructionLargeFX;
    int extraExplosions = 1;
    float minDistance = 0.0f;
    float maxDistance = 8.0f;
    float explosionSize = 5.0f;
    bool randomExplosionsEnabled = false;
    float explosionIntervalMin = 0.1f;
    float explosionIntervalMax = 1.0f;
    float minLifetime = 2.0f;
    float maxLifetime = 15.0f;
    bool complete = false;
    std::vector<engine::Ref<engine::Rigidbody>> groups;
    std::vector<engine::Ref<engine::SceneObject>> subGroups;
    engine::Ref<MultipleAudioSourceManager> multiAudio;
    std::vector<engine::AssetRef<engine::AudioClip>> audioClips;
    int clipsPerPlay = 3;
    float delayBetweenClips = 0.1f;
    int explosionNum = 0;

    // How long the object lives after Start, whatever is still running.
    static constexpr float kLifetime = 30.0f;

  protected:
    void Start() override;

  private:
    using Self = engine::Ref<DestructibleMeshBehavior>;
    static engine::Routine RandomCollapse(Self self);
    static engine::Routine ScriptedCollapse(Self self);
    static engine::Routine SubGroupRelease(Self self, engine::Ref<engine::SceneObject> subGroup);
    static engine::Routine DecorativeExplosions(Self self);
    static engine::Routine SoundBurst(Self self);

    // A random offset of a blast centre: ±U(min, max), ±U(min, max) / 4, ±U(min, max).
    engine::Vector3 BlastOffset() const;
    bool InHierarchy(const engine::Transform& t) const;
    void Spawn(const engine::TemplateRef<>& effect, const engine::Vector3& at);
    void Release(engine::Rigidbody& piece);
    void Push(engine::Rigidbody& piece, float pushMin, float pushMax, float spinMin, float spinMax);
};
