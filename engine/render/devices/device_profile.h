#pragma once
// The render devices' part of a device profile's "plugins" object (beside the sections that
// engine/plugins/plugin_profile.h reads): "cameras" (camera_device.h), "faceTracker"
// (face_tracker.h) and "gallery" (gallery.h), each read into that device's settings. Missing
// sections keep the defaults.
//
//     "plugins": {"cameras": {"permissionGranted": false},
//                 "faceTracker": {"backEnd": "replay", "track": "tracks/smile.track"},
//                 "gallery": {"folder": "Photos"}}

#include <string>

#include "engine/reflect/json_context.h"

namespace engine {

class World;
class TypeRegistry;

// Applies every section present; false with the section and member named in `error` when one
// cannot be read (the sections read before it stay applied).
bool TryApplyRenderDeviceProfile(World& world, const Json& plugins, std::string& error);

void RegisterRenderDeviceTypes(TypeRegistry& registry);

}  // namespace engine
