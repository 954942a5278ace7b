/*
 * Spreads one-shots over a list of sources by a rotating index.
 */
#include "kit/destruction/multiple_audio_source_manager.h"

#include "engine/core/log.h"

void MultipleAudioSourceManager::Awake() {
    for (const auto& source : audioSources)
        if (engine::AudioSource* s = source.Get()) s->SetVolume(volume);
}

void MultipleAudioSourceManager::PlayAudio(engine::AudioClip* clip) {
    if (!clip) return;
    const int count = static_cast<int>(audioSources.size());
    if (count == 0) return;
    // The index is a public, reflected field, so it may arrive out of range.
    if (audioSourceIndex < 0 || audioSourceIndex >= count) audioSourceIndex = 0;
    engine::AudioSource* source = audioSources[static_cast<std::size_t>(audioSourceIndex)].Get();
    // Moving on before the null test keeps a lost source from blocking the rotation; with 3
    // sources, 2 wraps to 0.
    audioSourceIndex = (audioSourceIndex + 1) % count;
    if (!source) {
        engine::LogWarning(
            "MultipleAudioSourceManager on '{}': a listed audio source is gone; '{}' is not played",
            GetSceneObject().Name(), clip->Name());
        return;
    }
    source->PlayOneShot(clip);
}
