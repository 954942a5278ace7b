#pragma once
// Sound players. `AudioManager` is the scene's sound singleton: one-shots on a main source, and
// one-shots cycled through `audioSources` so that overlapping sounds use different sources. With no
// manager in the scene, or one without sources, nothing plays (with a warning).
//
// `PlayAudioRepeated` and `PlayAudioDelayed` wait with the kit's `WaitForUnscaledSeconds`, which
// only a `RoutineManager::Item` slot interprets: started anywhere else they go on after one frame
// instead of waiting (see kit/routines/routine_return.h).

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "kit/quillon/singleton.h"

class AudioManager : public Quillon::Singleton<AudioManager> {
  public:
    using Clip = engine::AssetRef<engine::AudioClip>;

    static void Reflect(engine::TypeBuilder<AudioManager>& t) {
        t.Field("volume", &AudioManager::volume)
            .Field("audioSourceIndex", &AudioManager::audioSourceIndex)
            .Field("audioSources", &AudioManager::audioSources)
            .Field("mainAudioSource", &AudioManager::mainAudioSource)
            .Field("select", &AudioManager::select)
            .Field("confirm", &AudioManager::confirm)
            .Field("cancel", &AudioManager::cancel)
            .Field("activate", &AudioManager::activate)
            .Field("deactivate", &AudioManager::deactivate)
            .Field("placementState", &AudioManager::placementState)
            .Field("idleState", &AudioManager::idleState)
            .Field("otherState", &AudioManager::otherState)
            .Field("idle1", &AudioManager::idle1)
            .Field("intro1", &AudioManager::intro1)
            .Field("breakdown1", &AudioManager::breakdown1)
            .Field("breakdown2", &AudioManager::breakdown2)
            .Field("breakdown3", &AudioManager::breakdown3)
            .Field("breakdown4", &AudioManager::breakdown4)
            .Field("fixed1", &AudioManager::fixed1)
            .Field("fixed2", &AudioManager::fixed2)
            .Field("fixed3", &AudioManager::fixed3)
            .Field("fixedSFX", &AudioManager::fixedSFX);
    }

    float volume = 1.0f;
    int audioSourceIndex = 0;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::AudioSource> mainAudioSource;
    // Clips held for scene data.
    Clip select, confirm, cancel, activate, deactivate, placementState, idleState, otherState, idle1, intro1,
        breakdown1, breakdown2, breakdown3, breakdown4, fixed1, fixed2, fixed3;
    std::vector<Clip> fixedSFX;

    // Stops the main source and plays the clip on it as a one-shot; nothing for no clip.
    static void PlayAudioMain(engine::AudioClip* clip, float pitch = 1.0f);
    // Plays the clip as a one-shot on the next source of the cycle; nothing for no clip.
    static void PlayAudio(engine::AudioClip* clip, float pitch = 1.0f);
    // Routines for the caller to start (in a slot, see above): `repeats` times play and wait
    // `delay` real seconds; or wait `delay` real seconds and play.
    static engine::Routine PlayAudioRepeated(engine::AudioClip* clip, int repeats, float delay);
    static engine::Routine PlayAudioDelayed(engine::AudioClip* clip, float delay);

  protected:
    void Awake() override;
};

class RandomAudioManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<RandomAudioManager>& t) {
        t.Field("audioSource", &RandomAudioManager::audioSource)
            .Field("audioClips", &RandomAudioManager::audioClips)
            .Method("PlayRandom", &RandomAudioManager::PlayRandom);
    }

    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AssetRef<engine::AudioClip>> audioClips;

    // A clip picked at random from the list, as a one-shot; nothing for an empty list.
    void PlayRandom();

  protected:
    void Awake() override;
};

// Kept for scene data: the platform layer already routes sound to the speaker.
class iPhoneSpeaker : public engine::Component {
  public:
    static void ForceToSpeaker() {}
};
