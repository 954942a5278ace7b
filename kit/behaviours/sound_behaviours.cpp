/*
 * Plays one-shot clips, either through the scene's single `AudioManager` or on a
 * `RandomAudioManager`'s own source. The static play calls look the manager up on every call, set
 * pitch and volume on a source and then start the clip. The two routines add waiting around
 * `PlayAudio` and touch no source themselves.
 */
#include "kit/behaviours/sound_behaviours.h"

#include "engine/core/log.h"
#include "kit/extensions/random_extensions.h"
#include "kit/routines/routine_return.h"

// Covers the cycled sources only; the main source gets `volume` when it plays. Both play calls
// apply `volume` again, so a later change is heard from the next sound on.
void AudioManager::Awake() {
    for (const auto& source : audioSources)
        if (source) source->SetVolume(volume);
}

void AudioManager::PlayAudioMain(engine::AudioClip* clip, float pitch) {
    if (!clip) return;
    AudioManager* manager = instance();
    if (!manager) {
        engine::LogWarning("AudioManager: no sound manager in the scene; '{}' is not played", clip->Name());
        return;
    }
    engine::AudioSource* source = manager->mainAudioSource.Get();
    if (!source) {
        engine::LogError("AudioManager on '{}': no main audio source; '{}' is not played",
                         manager->GetSceneObject().Name(), clip->Name());
        return;
    }
    // Cuts off what the main source was playing, so clips here replace each other instead of
    // overlapping.
    source->Stop();
    source->pitch = pitch;
    source->SetVolume(manager->volume);
    source->PlayOneShot(clip);
}

void AudioManager::PlayAudio(engine::AudioClip* clip, float pitch) {
    if (!clip) return;
    AudioManager* manager = instance();
    if (!manager || manager->audioSources.empty()) {
        engine::LogWarning(
            "AudioManager: no sound manager with audio sources in the scene; '{}' is not played",
            clip->Name());
        return;
    }
    const int count = static_cast<int>(manager->audioSources.size());
    // The index is a reflected field and the list can change size, so an out-of-range value
    // restarts at 0: with 3 sources, 5 becomes 0.
    if (manager->audioSourceIndex < 0 || manager->audioSourceIndex >= count) manager->audioSourceIndex = 0;
    engine::AudioSource* source =
        manager->audioSources[static_cast<std::size_t>(manager->audioSourceIndex)].Get();
    if (source) {
        source->pitch = pitch;
        source->SetVolume(manager->volume);
        source->PlayOneShot(clip);
    } else {
        engine::LogError("AudioManager on '{}': audio source {} is missing; '{}' is not played",
                         manager->GetSceneObject().Name(), manager->audioSourceIndex, clip->Name());
    }
    // Moves on even after a missing source, so one gap costs one sound and not every later one.
    // With 3 sources the order is 0, 1, 2, 0; `count` cannot be 0 after the empty check.
    manager->audioSourceIndex = (manager->audioSourceIndex + 1) % count;
}

// The wait also follows the last play: 3 repeats with a delay of 0.5 play at 0, 0.5 and 1 second,
// and the routine ends at 1.5. Zero or negative `repeats` plays nothing.
engine::Routine AudioManager::PlayAudioRepeated(engine::AudioClip* clip, int repeats, float delay) {
    engine::Ref<engine::AudioClip> held(clip);
    for (int i = 0; i < repeats; ++i) {
        PlayAudio(held.Get(), 1.0f);
        co_await WaitForUnscaledSeconds(delay);
    }
}

engine::Routine AudioManager::PlayAudioDelayed(engine::AudioClip* clip, float delay) {
    // The clip is held in a `Ref` across the wait and read again afterwards; `PlayAudio` returns
    // at once if that gives null.
    engine::Ref<engine::AudioClip> held(clip);
    co_await WaitForUnscaledSeconds(delay);
    PlayAudio(held.Get(), 1.0f);
}

void RandomAudioManager::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// Pitch and volume are left as the source has them, unlike in `AudioManager`.
void RandomAudioManager::PlayRandom() {
    if (audioClips.empty()) return;
    const engine::AssetRef<engine::AudioClip> clip = Extensions::PickRandom(audioClips);
    if (!audioSource) {
        engine::LogError("RandomAudioManager on '{}': no audio source", GetSceneObject().Name());
        return;
    }
    if (engine::AudioClip* c = clip.Get()) audioSource->PlayOneShot(c);
}
