#pragma once
// `AudioClip`: a sound as the audio model knows it: a name (the object's) and a length. There are
// no samples; a source plays a clip for its length.

#include <string>

#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class AudioClip : public DataAsset {
  public:
    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds) : length(lengthSeconds) { SetName(std::move(name)); }

    float length = 0.0f;  // seconds at pitch 1

    static void Reflect(TypeBuilder<AudioClip>& t) { t.Field("length", &AudioClip::length); }
};

}  // namespace engine
