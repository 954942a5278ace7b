/*
 * Routes sound sources and volume settings through one mixer manager that outlives scene changes.
 * The manager is found or made on demand through Instance, and Awake settles which component holds
 * the shared reference. Volume components apply a stored preference at start and follow its
 * changes until they are destroyed, while the scene mute overrides the music level and puts it
 * back from the preference. The clip players stand apart from the mixer and only pick a random
 * clip for their source.
 */
#include "core/audio/audio_mixer_manager.h"

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Audio {

engine::Ref<AudioMixerManager> AudioMixerManager::s_instance;

// Returns null when no manager exists and there is no current world to make one in, so callers
// have to check.
AudioMixerManager* AudioMixerManager::Instance() {
    if (AudioMixerManager* existing = s_instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& holder = world->CreateObject("Audio Mixer Manager (Singleton)");
    world->DontDestroyOnLoad(&holder);
    // Awake makes the new component the instance.
    return &holder.AddComponent<AudioMixerManager>();
}

void AudioMixerManager::Awake() {
    // The first manager wins: a later one destroys only its own component, not its object, and
    // returns before touching the shared reference.
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    s_instance = engine::Ref<AudioMixerManager>(this);
    // The root is kept, not just this object, so a manager placed on a child survives a scene
    // change with its hierarchy.
    engine::DontDestroyOnLoad(&GetSceneObject().GetTransform().Root().GetSceneObject());
}

void RegisterAudioSourceToAudioMixerGroup::OnEnable() {
    engine::AudioSource* source = m_audioSource.Get();
    AudioMixerManager* manager = AudioMixerManager::Instance();
    if (!source || !manager) return;
    // A type other than these two leaves the source's group as it was.
    if (m_audioType == AudioType::SFX)
        source->outputAudioMixerGroup.Reset(manager->SfxGroup());
    else if (m_audioType == AudioType::MUSIC)
        source->outputAudioMixerGroup.Reset(manager->MusicGroup());
}

namespace {
// Volume is a switch between two levels. Without a manager or a main mixer the call does nothing.
void SetVolume(const char* parameter, bool on) {
    AudioMixerManager* manager = AudioMixerManager::Instance();
    if (!manager || !manager->MainMixer()) return;
    manager->MainMixer()->SetFloat(parameter,
                                   on ? VolumeFromPreference::MAX_VOLUME : VolumeFromPreference::MIN_VOLUME);
}
}  // namespace

void VolumeFromPreference::Start() {
    // The stored value is applied before listening, so the mixer agrees with the preference
    // without waiting for a change.
    OnPreferenceChanged(Utils::ZorbelPreferences::IsPreferenceEnabled(m_preference));
    Utils::ZorbelPreferences::AddPreferenceChangedListener(m_preference, this,
                                                           &VolumeFromPreference::OnPreferenceChanged);
}

void VolumeFromPreference::OnDestroy() {
    // The arguments repeat those of the registration in Start, so that this same listener is the
    // one removed.
    Utils::ZorbelPreferences::RemovePreferenceChangedListener(m_preference, this,
                                                              &VolumeFromPreference::OnPreferenceChanged);
}

void VolumeFromPreference::OnPreferenceChanged(bool enabled) {
    SetVolume(m_parameter, enabled);
}

void MuteMusicInScene::Start() {
    AudioMixerManager* manager = AudioMixerManager::Instance();
    // Only the mixer is changed. The stored preference stays as it is, which lets OnDestroy
    // restore from it.
    if (manager && manager->MainMixer()) manager->MainMixer()->SetFloat(MUSIC_VOLUME_PARAMETER, MIN_VOLUME);
}

void MuteMusicInScene::OnDestroy() {
    // No new holder is made here: this also runs while the app tears down.
    AudioMixerManager* manager = AudioMixerManager::Existing();
    if (!manager || !manager->MainMixer()) return;
    // Uses the preference as it stands now, not the level found in Start, so a change made during
    // the scene is respected.
    manager->MainMixer()->SetFloat(MUSIC_VOLUME_PARAMETER,
                                   Utils::ZorbelPreferences::MusicEnabled() ? MAX_VOLUME : MIN_VOLUME);
}

}  // namespace Zorbel::Audio

namespace Zorbel::Utils {

namespace {
void PlayRandomClipOn(engine::AudioSource* source,
                      const std::vector<engine::AssetRef<engine::AudioClip>>& clips) {
    // An empty list must stop here, as there would be no valid index to draw.
    if (clips.empty() || !source) return;
    // The index has to stay below the size: with three clips it is 0, 1 or 2. Draws are
    // independent, so a clip can repeat.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    source->clip.Reset(clips[static_cast<std::size_t>(index)].Get());
    source->Play();
}
}  // namespace

void RandomClipPlayer::PlayFromArray(const std::vector<engine::AssetRef<engine::AudioClip>>& clips) {
    PlayRandomClipOn(m_audioSource.Get(), clips);
}

void PlayRandomClipOnEnable::Awake() {
    // Takes the source from the same object. If there is none, OnEnable plays nothing.
    m_audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void PlayRandomClipOnEnable::OnEnable() {
    PlayRandomClipOn(m_audioSource.Get(), m_audioClips);
}

}  // namespace Zorbel::Utils
