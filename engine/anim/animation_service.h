#pragma once
// `AnimationService`: advances the world's animators, legacy animations and particle systems in
// the animation phase of each frame (service phase Animation), in the order they were enabled:
// animators first, then legacy animations, then particle systems. Components join it when they
// are enabled and leave when they are disabled; callbacks may enable, disable or destroy any of
// them during the phase.

#include <vector>

#include "engine/core/lifetime.h"
#include "engine/scene/world.h"

namespace engine {

class Animation;
class Animator;
class ParticleSystem;

class AnimationService final : public WorldService {
  public:
    explicit AnimationService(World& world) : world_(world) {}

    // The world's service, added on first use.
    static AnimationService& Get(World& world);

    void Add(Animator& animator);
    void Add(Animation& animation);
    void Add(ParticleSystem& system);
    void Remove(Animator& animator);
    void Remove(Animation& animation);
    void Remove(ParticleSystem& system);

    void OnPhase(Phase phase) override;

  private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace engine
