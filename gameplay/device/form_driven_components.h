#pragma once
// Small components that follow the device on the player object (tagged "MainCamera"): one shows
// an object only while its own form is active, two play a clip when a form object starts after a
// successful or a failed transformation.

#include <vector>

#include "core/audio/audio_mixer_manager.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/alien_form_info.h"

namespace Zorbel::Gameplay {

class Prismex;

// The device on the object tagged "MainCamera", or null.
Prismex* FindPlayerPrismex(engine::World& world);

// Plays one of its clips through the PlayRandomClip beside it when it starts, the device's last
// transformation had the given outcome, and a uniform draw in [0, 1] is at most the probability.
class PlayRandomClipOnTransformationOutcome : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Utils::PlayRandomClip>;

    float m_probabilityClipWillPlay = 1.0f;
    std::vector<engine::AssetRef<engine::AudioClip>> m_clipsToPlay;

  protected:
    explicit PlayRandomClipOnTransformationOutcome(bool successful) : m_playOnSuccess(successful) {}
    void Start() override;

  private:
    bool m_playOnSuccess;
};

class PlayRandomClipOnTransformationSuccessful : public PlayRandomClipOnTransformationOutcome {
  public:
    PlayRandomClipOnTransformationSuccessful() : PlayRandomClipOnTransformationOutcome(true) {}
    static void Reflect(engine::TypeBuilder<PlayRandomClipOnTransformationSuccessful>& t) {
        t.Field("m_probabilityClipWillPlay",
                &PlayRandomClipOnTransformationSuccessful::m_probabilityClipWillPlay)
            .Field("m_clipsToPlay", &PlayRandomClipOnTransformationSuccessful::m_clipsToPlay);
    }
};

class PlayRandomClipOnTransformationFailure : public PlayRandomClipOnTransformationOutcome {
  public:
    PlayRandomClipOnTransformationFailure() : PlayRandomClipOnTransformationOutcome(false) {}
    static void Reflect(engine::TypeBuilder<PlayRandomClipOnTransformationFailure>& t) {
        t.Field("m_probabilityClipWillPlay",
                &PlayRandomClipOnTransformationFailure::m_probabilityClipWillPlay)
            .Field("m_clipsToPlay", &PlayRandomClipOnTransformationFailure::m_clipsToPlay);
    }
};

}  // namespace Zorbel::Gameplay

namespace Zorbel::Utils {

// Keeps `m_object` active exactly while the device's current form is this object's form.
class EnableObjectIfAlien : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Gameplay::AlienFormInfo>;

    engine::Ref<engine::SceneObject> m_object;

    static void Reflect(engine::TypeBuilder<EnableObjectIfAlien>& t) {
        t.Field("m_object", &EnableObjectIfAlien::m_object);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<Gameplay::AlienFormInfo> m_alienFormInfo;
    engine::Ref<Gameplay::Prismex> m_prismex;
};

}  // namespace Zorbel::Utils
