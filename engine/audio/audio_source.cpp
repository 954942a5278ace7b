/*
 * Models playback by arithmetic on the world's unscaled clock: starting a clip stores the start
 * time, and each query works out from elapsed time, pitch and length whether it still sounds.
 * Play, PlayOneShot and Stop report through Note, which hands a record to the world's AudioDevice.
 * The main clip and the one-shots are tracked apart, so restarting the clip leaves the one-shots
 * alone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

double AudioSource::Now() const {
    return GetWorld().GetClock().unscaledTime;
}

bool AudioSource::Sounding(float length, double startedAt, bool looping) const {
    if (looping) return true;
    const double rate = std::fabs(static_cast<double>(pitch));
    // A 6 second clip at pitch 2 sounds for 3 seconds: after 2.5 seconds 5 < 6 holds, after 3 it
    // fails. The current pitch applies to the whole elapsed time, so changing it moves the end of
    // a sound already started.
    return (Now() - startedAt) * rate < static_cast<double>(length);
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    LogWarning("AudioSource.{} on '{}': the source is disabled or inactive and cannot play", what,
               GetSceneObject().Name());
    return false;
}

void AudioSource::Note(AudioAction action, const AudioClip* played, float volumeScale) {
    AudioRecord record;
    record.action = action;
    record.source.Reset(this);
    record.object = GetSceneObject().Name();
    if (played) record.clip = played->Name();
    record.volume = volume_ * volumeScale;
    record.pitch = pitch;
    if (const AudioMixerGroup* group = outputAudioMixerGroup.Get()) record.group = group->Name();
    record.time = Now();
    AudioDevice::Get(GetWorld()).Record(std::move(record));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    const AudioClip* current = clip.Get();
    // Without a clip nothing changes, so an earlier start time stays as it was and no record is
    // made.
    if (!current) return;
    playing_ = true;
    startedAt_ = Now();
    Note(AudioAction::Play, current, 1.0f);
}

void AudioSource::Stop() {
    playing_ = false;
    oneShots_.clear();
    Note(AudioAction::Stop, nullptr, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning("AudioSource.PlayOneShot on '{}' was given no clip", GetSceneObject().Name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Finished one-shots are dropped before the new one is added, so they do not pile up in the
    // list.
    std::erase_if(oneShots_, [this](const OneShot& s) { return !Sounding(s.length, s.startedAt, false); });
    oneShots_.push_back({oneShot->length, Now()});
    Note(AudioAction::PlayOneShot, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!IsActiveAndEnabled()) return false;
    const AudioClip* current = clip.Get();
    // playing_ stays true after a clip has run out, so the clock has to be asked as well.
    if (playing_ && current && Sounding(current->length, startedAt_, loop)) return true;
    return OneShotsPlaying() > 0;
}

float AudioSource::time() const {
    const AudioClip* current = clip.Get();
    if (!playing_ || !current || !Sounding(current->length, startedAt_, loop)) return 0.0f;
    const double elapsed = (Now() - startedAt_) * std::fabs(static_cast<double>(pitch));
    // A looping 4 second clip reads 1 after 9 seconds at pitch 1. The length test keeps a zero
    // length out of fmod, which would give NaN.
    if (loop && current->length > 0.0f) return static_cast<float>(std::fmod(elapsed, current->length));
    return static_cast<float>(elapsed);
}

int AudioSource::OneShotsPlaying() const {
    if (!IsActiveAndEnabled()) return 0;
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [this](const OneShot& s) {
        return Sounding(s.length, s.startedAt, false);
    }));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    oneShots_.clear();
}

}  // namespace engine
