/*
 * Polls the back key each frame to change scene or call the Android activity, ties a button's
 * click to a sound, and formats the build record.
 */
#include "core/loading/android_components.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace Zorbel::Android {

std::string AndroidBuildInfo::ToString() const {
    return fmt::format("v.{}.{}.{}", m_bundleVersion, m_bundleVersionCode, m_buildResolution);
}

void LoadSceneOnEscape::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // A press while that changer is busy is only logged, since loadLevel ignores it.
    if (SceneChanger* changer = m_sceneChanger.Get()) changer->loadLevel(m_sceneToLoad);
}

void MoveTaskToBackOnEscape::Awake() {
    std::string error;
    if (!m_playerClass.GetStaticObject("currentActivity", m_currentActivity, error))
        engine::LogError("MoveTaskToBackOnEscape could not get the current activity: {}", error);
}

void MoveTaskToBackOnEscape::Update() {
    if (!m_currentActivity || !engine::Input::GetKey(engine::KeyCode::Escape)) return;
    bool moved = false;
    std::string error;
    // The argument true lets the call work even when the activity is not the root of its task.
    // Only a failed call is logged, not a false result.
    if (!m_currentActivity.CallBool("moveTaskToBack", {true}, moved, error))
        engine::LogError("moveTaskToBack failed: {}", error);
}

void PlaySoundOnClick::Awake() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    m_audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void PlaySoundOnClick::OnEnable() {
    // Added on enable and removed on disable, so a disabled component stays silent and enabling it
    // again does not stack a second listener.
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &PlaySoundOnClick::OnClick);
}

void PlaySoundOnClick::OnDisable() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &PlaySoundOnClick::OnClick);
}

void PlaySoundOnClick::OnClick() {
    if (engine::AudioSource* source = m_audioSource.Get()) source->Play();
}

}  // namespace Zorbel::Android
