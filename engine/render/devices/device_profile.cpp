#include "engine/render/devices/device_profile.h"

#include "engine/plugins/plugin_settings.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/devices/camera_device.h"
#include "engine/render/devices/face_tracker.h"
#include "engine/render/devices/gallery.h"

namespace engine {

namespace {
template <class T>
bool ApplySection(const Json& plugins, const char* name, T& settings, std::string& error) {
    auto it = plugins.find(name);
    if (it == plugins.end()) return true;
    if (TryReadPluginSettings(*it, settings, error)) return true;
    error = std::string(name) + ": " + error;
    return false;
}
}  // namespace

bool TryApplyRenderDeviceProfile(World& world, const Json& plugins, std::string& error) {
    if (plugins.is_null()) return true;
    if (!plugins.is_object()) {
        error = "plugins: expected an object";
        return false;
    }
    return ApplySection(plugins, "cameras", CameraDevices::Get(world).Settings(), error) &&
           ApplySection(plugins, "faceTracker", FaceTrackerDevice::Get(world).Settings(), error) &&
           ApplySection(plugins, "gallery", Gallery::Get(world).Settings(), error);
}

void RegisterRenderDeviceTypes(TypeRegistry& registry) {
    registry.Register<GallerySaver, Component>("engine.GallerySaver");
}

}  // namespace engine
