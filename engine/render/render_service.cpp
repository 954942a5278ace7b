/*
 * Keeps a world's cameras in a list and, in the render phase, draws those that have a target
 * texture. The list holds handles that can go empty, so each reader checks the handle before it
 * uses the camera. RenderTargetCameras copies the eligible handles into a second list, sorts that
 * and renders from it.
 */
#include "engine/render/render_service.h"

#include <algorithm>
#include <utility>

#include "engine/render/camera.h"

namespace engine {

RenderService& RenderService::Get(World& world) {
    return world.GetOrAddService<RenderService>();
}

RenderService* RenderService::Current() {
    World* world = World::Current();
    return world ? &Get(*world) : nullptr;
}

void RenderService::AddCamera(Camera& camera) {
    for (const Ref<Camera>& known : cameras_)
        if (known.Get() == &camera) return;
    // Empty handles are swept out on each add and removal. Erasing keeps the rest in order, which
    // MainCamera relies on to pick the first match.
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c.IsAlive(); });
    cameras_.emplace_back(camera);
}

void RenderService::RemoveCamera(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c.IsAlive() || c.Get() == &camera; });
}

Camera* RenderService::MainCamera() const {
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera && !camera->IsDestroying() && camera->IsActiveAndEnabled() &&
            camera->CompareTag(Camera::kMainCameraTag))
            return camera;
    }
    return nullptr;
}

std::vector<Camera*> RenderService::Cameras() const {
    std::vector<Camera*> out;
    for (const Ref<Camera>& ref : cameras_)
        if (Camera* camera = ref.Get()) out.push_back(camera);
    return out;
}

void RenderService::OnPhase(Phase phase) {
    if (phase == Phase::Render) RenderTargetCameras();
}

void RenderService::RenderTargetCameras() {
    // The order is taken before any camera renders; a camera that a render disables or destroys
    // is skipped when its turn comes.
    renderOrder_.clear();
    for (const Ref<Camera>& ref : cameras_) {
        const Camera* camera = ref.Get();
        if (camera && camera->IsActiveAndEnabled() && camera->targetTexture) renderOrder_.push_back(ref);
    }
    // Insertion sort: stable, and no allocation in the frame (there are only a few cameras).
    for (std::size_t i = 1; i < renderOrder_.size(); ++i) {
        // The strict comparison stops at equal depths: 2, 0, 0 becomes 0, 0, 2 with the two zeros
        // in their old order.
        for (std::size_t k = i; k > 0 && renderOrder_[k]->depth < renderOrder_[k - 1]->depth; --k)
            std::swap(renderOrder_[k], renderOrder_[k - 1]);
    }
    // Walking the copy means that a camera added or removed during Render changes only `cameras_`,
    // not the list being iterated.
    for (const Ref<Camera>& ref : renderOrder_) {
        Camera* camera = ref.Get();
        if (camera && !camera->IsDestroying() && camera->IsActiveAndEnabled()) camera->Render();
    }
    renderOrder_.clear();
}

}  // namespace engine
