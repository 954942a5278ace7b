#pragma once
// The game's audio mixer holder and the components that route sources to its groups and drive
// the music and effects volumes from the player's settings (0 dB when on, -80 dB when off).

#include <vector>

#include "core/settings/zorbel_preferences.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/scene/component.h"

namespace Zorbel::Audio {

enum class AudioType { SFX = 0, MUSIC = 1 };

// Persistent holder of the main mixer. The first one created becomes the instance and keeps its
// object across loads; later ones remove their own component. Asking for the instance before any
// holder exists makes an empty one, "Audio Mixer Manager (Singleton)".
class AudioMixerManager : public engine::Component {
  public:
    engine::AssetRef<engine::AudioMixer> m_mainMixer;
    engine::AssetRef<engine::AudioMixerGroup> m_sfxGroup;
    engine::AssetRef<engine::AudioMixerGroup> m_musicGroup;

    static AudioMixerManager* Instance();
    // The instance if one exists, without making one.
    static AudioMixerManager* Existing() { return s_instance.Get(); }
    engine::AudioMixer* MainMixer() const { return m_mainMixer.Get(); }
    engine::AudioMixerGroup* SfxGroup() const { return m_sfxGroup.Get(); }
    engine::AudioMixerGroup* MusicGroup() const { return m_musicGroup.Get(); }

    static void Reflect(engine::TypeBuilder<AudioMixerManager>& t) {
        t.Field("m_mainMixer", &AudioMixerManager::m_mainMixer)
            .Field("m_sfxGroup", &AudioMixerManager::m_sfxGroup)
            .Field("m_musicGroup", &AudioMixerManager::m_musicGroup);
    }

  protected:
    void Awake() override;

  private:
    static engine::Ref<AudioMixerManager> s_instance;
};

class RegisterAudioSourceToAudioMixerGroup : public engine::Component {
  public:
    AudioType m_audioType = AudioType::SFX;
    engine::Ref<engine::AudioSource> m_audioSource;

    static void Reflect(engine::TypeBuilder<RegisterAudioSourceToAudioMixerGroup>& t) {
        t.Field("m_audioType", &RegisterAudioSourceToAudioMixerGroup::m_audioType)
            .Field("m_audioSource", &RegisterAudioSourceToAudioMixerGroup::m_audioSource);
    }

  protected:
    void OnEnable() override;
};

// Sets one exposed volume from one setting at start and on every change of it.
class VolumeFromPreference : public engine::Component {
  public:
    static constexpr float MIN_VOLUME = -80.0f;
    static constexpr float MAX_VOLUME = 0.0f;

  protected:
    VolumeFromPreference(Utils::Preferences preference, const char* parameter)
        : m_preference(preference), m_parameter(parameter) {}
    void Start() override;
    void OnDestroy() override;

  private:
    void OnPreferenceChanged(bool enabled);
    Utils::Preferences m_preference;
    const char* m_parameter;
};

class SetMusicVolumeFromPreference : public VolumeFromPreference {
  public:
    static constexpr const char* MUSIC_VOLUME_PARAMETER = "MUSIC_VOLUME";
    SetMusicVolumeFromPreference()
        : VolumeFromPreference(Utils::Preferences::MUSIC_ENABLED, MUSIC_VOLUME_PARAMETER) {}
};

class SetSFXVolumeFromPreference : public VolumeFromPreference {
  public:
    static constexpr const char* SFX_VOLUME_PARAMETER = "SFX_VOLUME";
    SetSFXVolumeFromPreference()
        : VolumeFromPreference(Utils::Preferences::SFX_ENABLED, SFX_VOLUME_PARAMETER) {}
};

// Mutes the music while its scene runs, and restores it from the setting when it ends.
class MuteMusicInScene : public engine::Component {
  public:
    static constexpr const char* MUSIC_VOLUME_PARAMETER = "MUSIC_VOLUME";
    static constexpr float MIN_VOLUME = -80.0f;
    static constexpr float MAX_VOLUME = 0.0f;

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Zorbel::Audio

namespace Zorbel::Utils {

// Plays a random clip of a list: nothing for an empty list; otherwise the source's clip is replaced
// by a uniformly drawn one and the source starts (stopping what it played).
class RandomClipPlayer : public engine::Component {
  public:
    std::vector<engine::AssetRef<engine::AudioClip>> m_clipsToPlay;
    engine::Ref<engine::AudioSource> m_audioSource;

    void PlayFromArray(const std::vector<engine::AssetRef<engine::AudioClip>>& clips);

  protected:
    void PlayOwn() { PlayFromArray(m_clipsToPlay); }
};

class PlayRandomClip : public RandomClipPlayer {
  public:
    void Play() { PlayOwn(); }
    static void Reflect(engine::TypeBuilder<PlayRandomClip>& t) {
        t.Field("m_clipsToPlay", &PlayRandomClip::m_clipsToPlay)
            .Field("m_audioSource", &PlayRandomClip::m_audioSource)
            .Method("Play", &PlayRandomClip::Play);
    }
};

class PlayRandomClipOnDespawn : public RandomClipPlayer {
  public:
    void OnDespawned() { PlayOwn(); }
    static void Reflect(engine::TypeBuilder<PlayRandomClipOnDespawn>& t) {
        t.Field("m_clipsToPlay", &PlayRandomClipOnDespawn::m_clipsToPlay)
            .Field("m_audioSource", &PlayRandomClipOnDespawn::m_audioSource)
            .Method("OnDespawned", &PlayRandomClipOnDespawn::OnDespawned);
    }
};

class PlayRandomClipOnSpawn : public RandomClipPlayer {
  public:
    void OnSpawned() { PlayOwn(); }
    static void Reflect(engine::TypeBuilder<PlayRandomClipOnSpawn>& t) {
        t.Field("m_clipsToPlay", &PlayRandomClipOnSpawn::m_clipsToPlay)
            .Field("m_audioSource", &PlayRandomClipOnSpawn::m_audioSource)
            .Method("OnSpawned", &PlayRandomClipOnSpawn::OnSpawned);
    }
};

// The source is the one on its own object, taken when created.
class PlayRandomClipOnEnable : public engine::Component {
  public:
    std::vector<engine::AssetRef<engine::AudioClip>> m_audioClips;

    static void Reflect(engine::TypeBuilder<PlayRandomClipOnEnable>& t) {
        t.Field("m_audioClips", &PlayRandomClipOnEnable::m_audioClips);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::AudioSource> m_audioSource;
};

}  // namespace Zorbel::Utils
