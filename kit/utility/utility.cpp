/*
 * Helpers that act straight on the running engine: they read input, frame time and the main
 * camera, or change the layers, parents, materials and lifetime of scene objects. They keep no
 * state of their own; a countdown, for example, lives in the float its caller passes in. A missing
 * object, world or camera ends a call early.
 */
#include "kit/utility/utility.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "kit/extensions/collection_extensions.h"

namespace Utility {

bool MouseIsMoving() {
    return engine::Input::GetAxis("Mouse X") != 0.0f || engine::Input::GetAxis("Mouse Y") != 0.0f;
}

void SetLayerOnAllRecursive(engine::SceneObject* obj, int layer) {
    if (!obj) {
        engine::LogInfo("No ship model in start function.");
        return;
    }
    // The object itself is set before its children, and each child repeats the call, so the depth
    // of recursion is the depth of the hierarchy.
    obj->SetLayer(layer);
    engine::Transform& t = obj->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (engine::Transform* child = t.GetChild(i)) SetLayerOnAllRecursive(&child->GetSceneObject(), layer);
}

bool UnscaledTimer(float& seconds) {
    // The caller keeps the remaining time and passes the same variable each frame. It goes on
    // falling below 0 after the time is up.
    seconds -= engine::Time::unscaledDeltaTime();
    return seconds >= 0.0f;
}

std::string ConvertToTimerString(float timeRemaining) {
    const double t = timeRemaining;
    const double minutes = std::floor(t / 60.0);
    // Floored before formatting, because "{:02.0f}" rounds: 59.9 must show as "0:59", not "0:60".
    const double seconds = std::floor(t - 60.0 * minutes);
    return fmt::format("{:.0f}:{:02.0f}", minutes, seconds);
}

void DestroyAllObjects() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (engine::SceneObject* obj : world->Objects())
        if (obj && obj->ActiveInHierarchy()) world->Destroy(obj);
}

void AddChildUI(engine::Transform* parent, engine::Transform* child) {
    if (!child) return;
    child->SetParent(parent, false);
    Extensions::Reset(*child);
}

void SetColor(const engine::Color& color, engine::Transform* transform, bool setChildren) {
    if (!transform) return;
    engine::SceneObject& object = transform->GetSceneObject();
    std::vector<engine::Renderer*> renderers;
    if (setChildren) {
        renderers = object.GetComponentsInChildren<engine::Renderer>(/*includeInactive=*/true);
    } else if (auto* renderer = object.GetComponent<engine::Renderer>()) {
        // A single renderer goes into the same list, so both modes share the loop below.
        renderers.push_back(renderer);
    }
    for (engine::Renderer* renderer : renderers)
        if (engine::Material* material = renderer->material()) material->SetColor("_EmissionColor", color);
}

bool RaycastPointerToGrid(engine::RaycastHit& hit, std::span<const std::string> layersToCheck) {
    constexpr float kReach = 3000.0f;
    engine::Camera* camera = engine::Camera::main();
    // hit is left untouched on this path.
    if (!camera) return false;
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(mouse.x, mouse.y, 0.0f));
    // "Grid" is added to whatever the caller names, so the default empty list tests that layer
    // alone.
    const std::uint32_t mask = engine::Layers::GetMask({"Grid"}) | engine::Layers::GetMask(layersToCheck);
    return engine::Physics::Raycast(ray.origin, ray.direction, hit, kReach, mask);
}

}  // namespace Utility
