#pragma once
// `AudioSource`: plays clips on its object, in the audio model: a clip counts as playing for its
// length divided by the pitch (for ever when looping), in unscaled time; every start and stop is
// recorded by the world's AudioDevice.
//
// `Play` restarts the clip from its beginning; `PlayOneShot` starts an extra copy of a clip that
// overlaps whatever plays and is not affected by later Play calls; `Stop` ends both. A source plays
// only while active and enabled: disabling or deactivating it stops everything, and enabling it
// plays the clip when `playOnAwake` is set.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/content/asset_ref.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;
    AssetRef<AudioMixerGroup> outputAudioMixerGroup;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    void Play();
    void Stop();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // The clip or any one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the clip (0 when it is not playing).
    float time() const;
    // One-shots still sounding.
    int OneShotsPlaying() const;

    void OnAfterDeserialize() { SetVolume(volume_); }

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
            .Field("volume", &AudioSource::volume_)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct OneShot {
        float length;
        double startedAt;
    };

    double Now() const;
    bool Sounding(float length, double startedAt, bool looping) const;
    bool CanPlay(const char* what) const;
    void Note(AudioAction action, const AudioClip* played, float volumeScale);

    float volume_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
