/*
 * Sets, reads and resets a mixer's parameters by name, keeping the set values in values_ apart
 * from the defaults in exposedParameters, so that clearing one uncovers its default.
 */
#include "engine/audio/audio_mixer.h"

namespace engine {

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto exposed = exposedParameters.find(name);
    if (exposed == exposedParameters.end()) return false;
    values_[exposed->first] = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto exposed = exposedParameters.find(name);
    if (exposed == exposedParameters.end()) return false;
    auto set = values_.find(name);
    // With a default of 0 and a set value of -10 this gives -10, and 0 after ClearFloat.
    value = set != values_.end() ? set->second : exposed->second;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    if (exposedParameters.find(name) == exposedParameters.end()) return false;
    auto set = values_.find(name);
    if (set != values_.end()) values_.erase(set);
    return true;
}

}  // namespace engine
