#pragma once
// Settings shared by the simulated plug-ins and SDKs: how long a simulated answer takes, and reading
// a simulation's settings struct from a JSON object (a section of the device profile, or a test's).
//
//     std::string error;
//     if (!engine::TryReadPluginSettings(profile["permissions"],
//     PermissionPluginSimulation::Get(world).Settings(),
//                                        error)) { ... }

#include <string>

#include "engine/io/json_record.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// How long a simulated answer takes. It arrives in the message phase of a later frame, never in the
// frame that asked: at least `frames` frames after the next one, and at least `seconds` of unscaled
// time after it was posted. The default {0, 0} is the next frame.
struct PluginDelay {
    int frames = 0;
    float seconds = 0.0f;

    static PluginDelay Frames(int count) { return PluginDelay{count, 0.0f}; }
    static PluginDelay Seconds(float time) { return PluginDelay{0, time}; }

    // Both parts added: the delay of a step that follows another.
    friend PluginDelay operator+(const PluginDelay& a, const PluginDelay& b) {
        return PluginDelay{a.frames + b.frames, a.seconds + b.seconds};
    }

    static void Reflect(TypeBuilder<PluginDelay>& t) {
        t.Field("frames", &PluginDelay::frames).Field("seconds", &PluginDelay::seconds);
    }
};

// Reads `section`, a JSON object, into `settings` (a reflected settings struct): members present
// replace the values, missing members keep them, unknown members are ignored. On a failure the
// settings are unchanged and `error` names the member.
template <class T>
bool TryReadPluginSettings(const Json& section, T& settings, std::string& error) {
    if (!section.is_object()) {
        error = "plug-in settings must be a JSON object, not " + std::string(section.type_name());
        return false;
    }
    JsonReadContext context;
    if (ReadJson(section, settings, context)) return true;
    error = context.error;
    return false;
}

// Reads the section `name` of a device profile's "plugins" object into `settings`; an absent
// section keeps them. On a failure `error` names the section and the member.
template <class T>
bool TryApplyPluginSection(const Json& plugins, const char* name, T& settings, std::string& error) {
    auto it = plugins.find(name);
    if (it == plugins.end()) return true;
    if (TryReadPluginSettings(*it, settings, error)) return true;
    error = std::string(name) + ": " + error;
    return false;
}

}  // namespace engine
