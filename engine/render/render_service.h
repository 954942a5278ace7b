#pragma once
// `RenderService`: the rendering state of one world: its cameras, in the order they awoke, and the
// active render target. In the render phase (frame step 13) it renders every enabled camera that
// has a target texture, by ascending depth, cameras of equal depth in the order they awoke.

#include <vector>

#include "engine/core/lifetime.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class RenderTexture;

class RenderService final : public WorldService {
  public:
    // The world's service, added on first use.
    static RenderService& Get(World& world);
    // The current world's service, added on first use; null without a current world.
    static RenderService* Current();

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // The first enabled camera (on an active object) tagged "MainCamera", or null.
    Camera* MainCamera() const;
    // Every live camera that awoke, in that order.
    std::vector<Camera*> Cameras() const;

    RenderTexture* ActiveTarget() const { return active_.Get(); }
    void SetActiveTarget(RenderTexture* target) { active_.Reset(target); }

    void OnPhase(Phase phase) override;

  private:
    void RenderTargetCameras();

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Camera>> renderOrder_;  // reused by the render phase
    Ref<RenderTexture> active_;
};

}  // namespace engine
