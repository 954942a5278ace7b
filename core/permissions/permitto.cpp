/*
 * Forwards permission checks and requests to a Java object and logs the calls that fail. Both
 * paths first fetch that object through one accessor, which starts the plug-in on its first use. A
 * check returns its result directly, while the answer to a request arrives later as text and is
 * passed on as an event.
 */
#include "core/permissions/permitto.h"

#include "engine/plugins/java/permission_plugin.h"

namespace Nimbo::Tools {

engine::JavaObject Permitto::instance() {
    std::string error;
    if (!_class) {
        _class.emplace(engine::kPermissionPluginClass);
        if (!_class->CallStatic("start", {GetSceneObject().Name()}, error))
            engine::LogError("[Permitto] Failed to start the permission plug-in: {}", error);
    }
    engine::JavaObject plugin;
    if (!_class->GetStaticObject("instance", plugin, error)) {
        engine::LogError("[Permitto] Failed to reach the permission plug-in: {}", error);
        return {};
    }
    if (!plugin) engine::LogError("[Permitto] The permission plug-in has no instance");
    return plugin;
}

bool Permitto::HasPermission(const std::string& permission) {
    engine::JavaObject plugin = instance();
    bool granted = false;
    std::string error;
    if (!plugin || !plugin.CallBool("check", {permission}, granted, error)) {
        // When the plug-in could not be reached, the accessor has already logged it and `error` is
        // still empty here, so the failure is not logged twice.
        if (!error.empty()) engine::LogError("[Permitto] Failed to check {}: {}", permission, error);
        return false;
    }
    return granted;
}

void Permitto::RequestPermission(const std::string& permission) {
    engine::JavaObject plugin = instance();
    std::string error;
    if (plugin && !plugin.Call("request", {permission}, error))
        engine::LogError("[Permitto] Failed to request {}: {}", permission, error);
}

void Permitto::OnRequestResult(std::string result) {
    OnPermissionRequestResult.Invoke(result == "true");
}

}  // namespace Nimbo::Tools
