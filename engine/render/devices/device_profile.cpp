/*
 * Reads three sections of a profile's plugins object into the settings of the world's camera, face
 * tracker and gallery services, and registers the gallery's component type.
 */
#include "engine/render/devices/device_profile.h"

#include "engine/plugins/plugin_settings.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/devices/camera_device.h"
#include "engine/render/devices/face_tracker.h"
#include "engine/render/devices/gallery.h"

namespace engine {

bool TryApplyRenderDeviceProfile(World& world, const Json& plugins, std::string& error) {
    // A null value counts as success and leaves the settings alone.
    if (plugins.is_null()) return true;
    if (!plugins.is_object()) {
        error = "plugins: expected an object";
        return false;
    }
    // && stops at the first failure: a bad "faceTracker" section leaves "gallery" unread.
    return TryApplyPluginSection(plugins, "cameras", CameraDevices::Get(world).Settings(), error) &&
           TryApplyPluginSection(plugins, "faceTracker", FaceTrackerDevice::Get(world).Settings(), error) &&
           TryApplyPluginSection(plugins, "gallery", Gallery::Get(world).Settings(), error);
}

void RegisterRenderDeviceTypes(TypeRegistry& registry) {
    registry.Register<GallerySaver, Component>("engine.GallerySaver");
}

}  // namespace engine
