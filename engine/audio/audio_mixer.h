#pragma once
// `AudioMixer`: a mixer asset with exposed parameters in decibels that game code sets by name
// ("MUSIC_VOLUME", "SFX_VOLUME"). `AudioMixerGroup`: one of its groups, an asset of its own that
// names its mixer; sources route their output to a group.
//
//     assets/Audio/Main.asset.json:  {"type": "engine.AudioMixer", "fields":
//                                     {"exposedParameters": {"MUSIC_VOLUME": 0, "SFX_VOLUME": 0}}}
//     assets/Audio/Music.asset.json: {"type": "engine.AudioMixerGroup", "fields":
//                                     {"audioMixer": {"asset": "Audio/Main"}}}
//
// A parameter's value lasts as long as the loaded mixer (across scene loads); ClearFloat returns it
// to its stored default.

#include <map>
#include <string>
#include <string_view>

#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class AudioMixer : public DataAsset {
  public:
    // Exposed parameter names with their default values (dB).
    std::map<std::string, float, std::less<>> exposedParameters;

    // False (and nothing changes) when no parameter has that name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);

    static void Reflect(TypeBuilder<AudioMixer>& t) {
        t.Field("exposedParameters", &AudioMixer::exposedParameters);
    }

  private:
    std::map<std::string, float, std::less<>> values_;  // parameters set since loading
};

class AudioMixerGroup : public DataAsset {
  public:
    AssetRef<AudioMixer> audioMixer;

    static void Reflect(TypeBuilder<AudioMixerGroup>& t) {
        t.Field("audioMixer", &AudioMixerGroup::audioMixer);
    }
};

}  // namespace engine
