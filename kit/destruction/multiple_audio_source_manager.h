#pragma once
// `MultipleAudioSourceManager`: plays one-shots on its audio sources in turn, so that quick sounds
// overlap instead of cutting each other off. When created it sets every source's volume to
// `volume`. Without sources (or without a clip) `PlayAudio` plays nothing.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class MultipleAudioSourceManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MultipleAudioSourceManager>& t) {
        t.Field("audioSources", &MultipleAudioSourceManager::audioSources)
            .Field("audioSourceIndex", &MultipleAudioSourceManager::audioSourceIndex)
            .Field("volume", &MultipleAudioSourceManager::volume);
    }

    // Plays the clip once on `audioSources[audioSourceIndex]` and moves the index on, wrapping to 0.
    void PlayAudio(engine::AudioClip* clip);

    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    int audioSourceIndex = 0;
    float volume = 1.0f;

  protected:
    void Awake() override;
};
