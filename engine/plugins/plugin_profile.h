#pragma once
// The simulated plug-ins' part of a device profile: the "plugins" object of the profile file, one
// section per simulation ("android", "permissions", "videoAds", "displayAds", "webView",
// "moviePlayer"), each read into that simulation's settings. Missing sections keep the defaults.
// The devices that hand out textures (cameras, face tracker, gallery) read their sections of the
// same object through engine/render/devices/device_profile.h.

#include <string>

#include "engine/reflect/json_context.h"

namespace engine {

class World;

// Applies every section present; false with the section and member named in `error` when one
// cannot be read (the sections read before it stay applied).
bool TryApplyPluginProfile(World& world, const Json& plugins, std::string& error);

}  // namespace engine
