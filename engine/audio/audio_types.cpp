/*
 * Registers the audio classes by name, each with its base class. Asset files give such a name as
 * their type, so changing one leaves existing files without a match.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioClip, DataAsset>("engine.AudioClip");
    registry.Register<AudioMixer, DataAsset>("engine.AudioMixer");
    registry.Register<AudioMixerGroup, DataAsset>("engine.AudioMixerGroup");
    registry.Register<AudioSource, Component>("engine.AudioSource");
}

}  // namespace engine
