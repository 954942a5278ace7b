#pragma once
// `PermissionManager`: the game's service over the permission bridge (camera, and writing to
// external storage for photos), with room for one pending request; the components of the
// permission scene; and the components that show whether both permissions are granted.

#include <functional>
#include <string>

#include "core/permissions/permitto.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::Permissions {

enum class PermissionType { CAMERA = 0, PHOTOS = 1 };

enum class AuthorizationStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

class PermissionManager : public engine::Component {
  public:
    using OnPermissionRequest = std::function<void(bool success)>;

    // The manager, made on first use as the persistent object "Permission Manager (Singleton)";
    // null without a current world.
    static PermissionManager* Instance();

    // CAMERA asks for the camera permission, any other value for external storage. False when the
    // bridge cannot be had.
    bool IsPermissionGranted(PermissionType type);
    // AUTHORIZED when granted, NOT_DETERMINED otherwise (a refusal is not told apart here).
    AuthorizationStatus GetAuthorizationStatus(PermissionType type);
    // Stores the callback as the one pending request (replacing, with a warning, one still pending)
    // and asks the plug-in; the callback hears the answer.
    void RequestCameraPermission(OnPermissionRequest callback);
    void RequestPhotosPermission(OnPermissionRequest callback);

    // Tests only: forgets the instance.
    static void ResetForTests();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Request(const char* permission, OnPermissionRequest callback);
    // Listens to the current bridge (a new one after the old was destroyed); null when none.
    Nimbo::Tools::Permitto* Bridge();
    // Takes the pending callback and clears the slot before calling it, so that a callback that
    // starts the next request keeps that request's callback.
    void OnPermissionRequestComplete(bool success);

    static engine::Ref<PermissionManager> s_instance;
    OnPermissionRequest m_callback;
    engine::Ref<Nimbo::Tools::Permitto> m_bridge;  // the bridge listened to
};

// The permission scene: asks for storage, then the camera, then loads the next scene, whatever
// the answers.
class RequestPermissions : public engine::Component {
  public:
    std::string m_nextScene;

    void Request();
    static void Reflect(engine::TypeBuilder<RequestPermissions>& t) {
        t.Field("m_nextScene", &RequestPermissions::m_nextScene)
            .Method("Request", &RequestPermissions::Request);
    }

  private:
    void OnPhotosPermissionGranted(bool success);
    void OnCameraPermissionGranted(bool success);
};

// Each evaluates once per enabling: granted means the camera permission and then (only asked
// when the camera is granted) the storage permission.
bool ArePermissionsGranted();

class SetActiveIfPermissionsGranted : public engine::Component {
  protected:
    void OnEnable() override;
};

class SetEnabledIfPermissionsGranted : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviour;
    static void Reflect(engine::TypeBuilder<SetEnabledIfPermissionsGranted>& t) {
        t.Field("m_behaviour", &SetEnabledIfPermissionsGranted::m_behaviour);
    }

  protected:
    void OnEnable() override;
};

class SetInteractableIfPermissionsGranted : public engine::Component {
  public:
    engine::Ref<engine::Selectable> m_selectable;
    static void Reflect(engine::TypeBuilder<SetInteractableIfPermissionsGranted>& t) {
        t.Field("m_selectable", &SetInteractableIfPermissionsGranted::m_selectable);
    }

  protected:
    void OnEnable() override;
};

}  // namespace Zorbel::Permissions
