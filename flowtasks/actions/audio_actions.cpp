/*
 * Lowers, restores or sets parameters of the main audio mixer from graph nodes. Each action looks
 * the mixer up again through MainMixer when it executes, writes its values and ends in the same
 * call, so neither a mixer pointer nor an earlier volume is kept between runs.
 */
#include "flowtasks/actions/audio_actions.h"

#include "core/audio/audio_mixer_manager.h"
#include "core/settings/zorbel_preferences.h"
#include "engine/audio/audio_mixer.h"

namespace Zorbel::GraphTasks::Actions {

namespace {

engine::AudioMixer* MainMixer() {
    Audio::AudioMixerManager* manager = Audio::AudioMixerManager::Instance();
    // Null stands for both a missing manager and a manager without a mixer, so callers need one
    // test.
    return manager != nullptr ? manager->MainMixer() : nullptr;
}

}  // namespace

void DuckAudio::OnExecute() {
    if (engine::AudioMixer* mixer = MainMixer()) {
        mixer->SetFloat(SFX_VOLUME_PARAMETER, MIN_VOLUME);
        mixer->SetFloat(MUSIC_VOLUME_PARAMETER, MIN_VOLUME);
    }
    EndAction(true);
}

void UnduckAudio::OnExecute() {
    if (engine::AudioMixer* mixer = MainMixer()) {
        using Utils::Preferences;
        using Utils::ZorbelPreferences;
        // The preference alone decides: a channel that is switched off keeps its present value,
        // for example -80 after DuckAudio.
        if (ZorbelPreferences::IsPreferenceEnabled(Preferences::SFX_ENABLED))
            mixer->SetFloat(SFX_VOLUME_PARAMETER, MAX_VOLUME);
        if (ZorbelPreferences::IsPreferenceEnabled(Preferences::MUSIC_ENABLED))
            mixer->SetFloat(MUSIC_VOLUME_PARAMETER, MAX_VOLUME);
    }
    EndAction(true);
}

void SetAudioMixerParameter::Parameters(engine::TaskParams<SetAudioMixerParameter>& p) {
    p.In("ParameterName", &SetAudioMixerParameter::ParameterName)
        .In("ParameterValue", &SetAudioMixerParameter::ParameterValue);
}

void SetAudioMixerParameter::OnExecute() {
    if (engine::AudioMixer* mixer = MainMixer())
        mixer->SetFloat(ParameterName.Value(), ParameterValue.Value());
    EndAction(true);
}

}  // namespace Zorbel::GraphTasks::Actions
