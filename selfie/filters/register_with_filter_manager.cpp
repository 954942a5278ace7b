/*
 * Finds the camera on its own object in Awake and hands it to the tagged filter manager in Start.
 */
#include "selfie/filters/register_with_filter_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "selfie/filters/filter_manager.h"

namespace Zorbel::SelfieMode {

void RegisterWithFilterManager::Awake() {
    m_camera.Reset(GetComponent<engine::Camera>());
}

void RegisterWithFilterManager::Start() {
    engine::SceneObject* managerObject = GetWorld().FindWithTag(FilterManager::kTag);
    if (!managerObject) return;
    auto* manager = managerObject->GetComponent<FilterManager>();
    if (!manager) return;
    engine::Camera* camera = m_camera.Get();
    // Checked after the manager, so a missing camera is reported only in scenes that have a
    // manager to register with.
    if (!camera) {
        engine::LogWarning("RegisterWithFilterManager on '{}': no camera on the object",
                           GetSceneObject().Name());
        return;
    }
    manager->AddCamera(camera);
}

}  // namespace Zorbel::SelfieMode
