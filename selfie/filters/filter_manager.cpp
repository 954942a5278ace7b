/*
 * Keeps a map of cameras by instance ID and applies filter changes to the objects of those still
 * alive. A camera must go through AddCamera before any switch reaches it.
 */
#include "selfie/filters/filter_manager.h"

#include "selfie/filters/filter_factory.h"

namespace Zorbel::SelfieMode {

void FilterManager::AddCamera(engine::Camera* camera) {
    if (!camera) return;
    const int id = camera->GetInstanceID();
    // A second call for the same camera must stop here, or its object would be given a second set
    // of filters.
    if (m_instanceIdToCamera.contains(id)) return;
    FilterFactory::AddAllFilters(camera->GetSceneObject());
    // Adding comes first, so that the disabling covers the effects just added and the camera
    // starts unfiltered.
    FilterFactory::DisableAllFilters(camera->GetSceneObject());
    m_instanceIdToCamera[id].Reset(camera);
}

void FilterManager::RemoveCamera(engine::Camera* camera) {
    if (!camera) return;
    auto it = m_instanceIdToCamera.find(camera->GetInstanceID());
    if (it == m_instanceIdToCamera.end()) return;
    FilterFactory::RemoveAllFilters(camera->GetSceneObject());
    // The filters go before the entry, since `it` is no longer valid after the erase.
    m_instanceIdToCamera.erase(it);
}

void FilterManager::DisableAllFilters() {
    for (auto& [id, camera] : m_instanceIdToCamera)
        if (engine::Camera* live = camera.Get()) FilterFactory::DisableAllFilters(live->GetSceneObject());
}

void FilterManager::EnableOnly(int filterValue) {
    // Switching everything off first keeps at most one kind active: going from value 2 to value 5
    // disables 2 on the cameras before 5 is enabled.
    DisableAllFilters();
    const auto type = static_cast<SelfieModeFilters>(filterValue);
    for (auto& [id, camera] : m_instanceIdToCamera)
        if (engine::Camera* live = camera.Get())
            FilterFactory::EnableFilterOfType(live->GetSceneObject(), type);
}

}  // namespace Zorbel::SelfieMode
