#pragma once
// Android-side helpers: the build record shown by the version label, the back key (change scene
// or send the app to the background) and a click sound for buttons.

#include <string>

#include "core/loading/scene_changer.h"
#include "engine/audio/audio_source.h"
#include "engine/plugins/java/java_bridge.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"

namespace Zorbel::Android {

// Read as JSON from the text resource "version" (members named as the fields).
class AndroidBuildInfo {
  public:
    AndroidBuildInfo() = default;
    AndroidBuildInfo(std::string bundleVersion, int bundleVersionCode, std::string buildResolution)
        : m_bundleVersion(std::move(bundleVersion)),
          m_bundleVersionCode(bundleVersionCode),
          m_buildResolution(std::move(buildResolution)) {}

    const std::string& BundleVersion() const { return m_bundleVersion; }
    int BundleVersionCode() const { return m_bundleVersionCode; }
    const std::string& BuildResolution() const { return m_buildResolution; }
    // "v.{version}.{version code}.{resolution}"
    std::string ToString() const;

    static void Reflect(engine::TypeBuilder<AndroidBuildInfo>& t) {
        t.Field("m_bundleVersion", &AndroidBuildInfo::m_bundleVersion)
            .Field("m_bundleVersionCode", &AndroidBuildInfo::m_bundleVersionCode)
            .Field("m_buildResolution", &AndroidBuildInfo::m_buildResolution);
    }

  private:
    std::string m_bundleVersion;
    int m_bundleVersionCode = 0;
    std::string m_buildResolution;
};

// Changes the scene once per press of the back key.
class LoadSceneOnEscape : public engine::Component {
  public:
    std::string m_sceneToLoad;
    engine::Ref<SceneChanger> m_sceneChanger;

    static void Reflect(engine::TypeBuilder<LoadSceneOnEscape>& t) {
        t.Field("m_sceneToLoad", &LoadSceneOnEscape::m_sceneToLoad)
            .Field("m_sceneChanger", &LoadSceneOnEscape::m_sceneChanger);
    }

  protected:
    void Update() override;
};

// Sends the app to the background (the activity is not finished) in every frame the back key is held.
class MoveTaskToBackOnEscape : public engine::Component {
  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::JavaClass m_playerClass{engine::kAndroidPlayerClass};
    engine::JavaObject m_currentActivity;
};

// Plays its object's audio source when its object's button is clicked, while enabled.
class PlaySoundOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button, engine::AudioSource>;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::AudioSource> m_audioSource;
};

}  // namespace Zorbel::Android
