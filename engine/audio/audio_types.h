#pragma once
// Registers the audio model's types with a type registry.

namespace engine {

class TypeRegistry;

// engine.AudioClip, engine.AudioMixer, engine.AudioMixerGroup, engine.AudioSource.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
