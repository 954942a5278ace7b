/*
 * Turns the bridge's later answers into one-shot callbacks. A request puts its callback into a
 * single slot and then asks the bridge, whose event comes back to the manager; the manager empties
 * the slot and calls what was in it. The permission scene chains two such requests and loads the
 * next scene from the second answer. As there is one slot, a new request should start after the
 * previous answer, which the chain does by asking from inside the first callback.
 */
#include "core/permissions/permission_manager.h"

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Permissions {

using Nimbo::Tools::Permitto;

engine::Ref<PermissionManager> PermissionManager::s_instance;

PermissionManager* PermissionManager::Instance() {
    // Once the manager has been destroyed the reference yields null, and the next call builds a
    // new holder object.
    if (PermissionManager* existing = s_instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject& holder = world->CreateObject("Permission Manager (Singleton)");
    world->DontDestroyOnLoad(&holder);
    s_instance = engine::Ref<PermissionManager>(&holder.AddComponent<PermissionManager>());
    return s_instance.Get();
}

void PermissionManager::ResetForTests() {
    s_instance.Reset();
}

void PermissionManager::Awake() {
    // Called for its side effect: the manager is already listening before the first request is
    // made.
    Bridge();
}

void PermissionManager::OnDestroy() {
    // Uses the stored reference and not Bridge(), which could create a bridge during teardown just
    // to stop listening to it.
    if (Permitto* bridge = m_bridge.Get())
        bridge->OnPermissionRequestResult.RemoveListener(this,
                                                         &PermissionManager::OnPermissionRequestComplete);
}

Permitto* PermissionManager::Bridge() {
    // A live reference also means the listener is already attached, so returning here keeps it to
    // one registration per bridge.
    if (Permitto* bridge = m_bridge.Get()) return bridge;
    Permitto* bridge = Permitto::Instance();
    if (bridge)
        bridge->OnPermissionRequestResult.AddListener(this, &PermissionManager::OnPermissionRequestComplete);
    // A null bridge leaves the reference empty, so the next call tries again.
    m_bridge = engine::Ref<Permitto>(bridge);
    return bridge;
}

bool PermissionManager::IsPermissionGranted(PermissionType type) {
    Permitto* bridge = Bridge();
    if (!bridge) return false;
    return bridge->HasPermission(type == PermissionType::CAMERA ? Permitto::CameraPermission
                                                                : Permitto::ExternalWritePermission);
}

AuthorizationStatus PermissionManager::GetAuthorizationStatus(PermissionType type) {
    return IsPermissionGranted(type) ? AuthorizationStatus::AUTHORIZED : AuthorizationStatus::NOT_DETERMINED;
}

void PermissionManager::RequestCameraPermission(OnPermissionRequest callback) {
    Request(Permitto::CameraPermission, std::move(callback));
}

void PermissionManager::RequestPhotosPermission(OnPermissionRequest callback) {
    Request(Permitto::ExternalWritePermission, std::move(callback));
}

void PermissionManager::Request(const char* permission, OnPermissionRequest callback) {
    // The slot does not record which permission it was for, so the warning names the new request.
    if (m_callback)
        engine::LogWarning(
            "[PermissionManager] A request for {} replaces one still pending; that one is not answered",
            permission);
    // Stored before the bridge is asked, so an answer raised during that call would already find
    // its callback.
    m_callback = std::move(callback);
    if (Permitto* bridge = Bridge()) bridge->RequestPermission(permission);
}

void PermissionManager::OnPermissionRequestComplete(bool success) {
    OnPermissionRequest callback = std::move(m_callback);
    // A moved-from std::function has an unspecified state; the explicit null makes the pending
    // test in Request reliable.
    m_callback = nullptr;
    if (callback) callback(success);
}

void RequestPermissions::Request() {
    PermissionManager* manager = PermissionManager::Instance();
    if (!manager) return;
    // The answer may come after this component is destroyed. The lambda holds a reference and not
    // `this`, so in that case the chain simply ends.
    engine::Ref<RequestPermissions> self(this);
    manager->RequestPhotosPermission([self](bool success) {
        if (RequestPermissions* live = self.Get()) live->OnPhotosPermissionGranted(success);
    });
}

void RequestPermissions::OnPhotosPermissionGranted(bool) {
    PermissionManager* manager = PermissionManager::Instance();
    if (!manager) return;
    engine::Ref<RequestPermissions> self(this);
    // Runs inside the storage callback, when the slot is already empty, so this request does not
    // set off the replacement warning.
    manager->RequestCameraPermission([self](bool success) {
        if (RequestPermissions* live = self.Get()) live->OnCameraPermissionGranted(success);
    });
}

void RequestPermissions::OnCameraPermissionGranted(bool) {
    engine::SceneManager::Get(GetWorld()).LoadScene(m_nextScene, engine::LoadSceneMode::Single);
}

bool ArePermissionsGranted() {
    PermissionManager* manager = PermissionManager::Instance();
    if (!manager) return false;
    return manager->IsPermissionGranted(PermissionType::CAMERA) &&
           manager->IsPermissionGranted(PermissionType::PHOTOS);
}

void SetActiveIfPermissionsGranted::OnEnable() {
    // A refusal deactivates the component's own object, so something else must activate it before
    // the check runs again.
    GetSceneObject().SetActive(ArePermissionsGranted());
}

void SetEnabledIfPermissionsGranted::OnEnable() {
    // Evaluated before the target is looked up, so the manager may be created even when no target
    // is set.
    const bool granted = ArePermissionsGranted();
    if (engine::Component* behaviour = m_behaviour.Get()) behaviour->SetEnabled(granted);
}

void SetInteractableIfPermissionsGranted::OnEnable() {
    const bool granted = ArePermissionsGranted();
    if (engine::Selectable* selectable = m_selectable.Get()) selectable->interactable = granted;
}

}  // namespace Zorbel::Permissions
