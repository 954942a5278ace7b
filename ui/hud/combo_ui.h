#pragma once
// The combo counter of the HUD. It shows "x N" while a combo runs and fades out over exactly the
// time in which the combo expires. Every `m_stepSize` kills it takes the next style of
// `stepValues` (the last one repeats) and plays its burst and sound; a reset to 0 clears the text
// and takes the first style back.

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/core/lifetime.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "gameplay/enemies/combo_meter.h"

// One style step of the combo counter.
struct ComboUIElements {
    int fontSize = 60;
    engine::Color fontColor{0.0f, 1.0f, 1.0f, 1.0f};
    engine::Color particleColor{0.0f, 1.0f, 1.0f, 1.0f};
    engine::AssetRef<engine::AudioClip> soundClip;

    static void Reflect(engine::TypeBuilder<ComboUIElements>& t) {
        t.Field("fontSize", &ComboUIElements::fontSize)
            .Field("fontColor", &ComboUIElements::fontColor)
            .Field("particleColor", &ComboUIElements::particleColor)
            .Field("soundClip", &ComboUIElements::soundClip);
    }
};

class ComboUI : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::CanvasGroup, engine::Text>;

    engine::Ref<engine::AudioSource> m_audioSource;
    engine::Ref<engine::ParticleSystem> m_particles;
    int m_stepSize = 5;
    std::vector<ComboUIElements> stepValues = std::vector<ComboUIElements>(1);
    // Taken from the player object (tagged "MainCamera") when there is one.
    engine::Ref<Zorbel::Gameplay::ComboMeter> m_comboMeter;

    static void Reflect(engine::TypeBuilder<ComboUI>& t) {
        t.Field("m_audioSource", &ComboUI::m_audioSource)
            .Field("m_particles", &ComboUI::m_particles)
            .Field("m_stepSize", &ComboUI::m_stepSize)
            .Field("stepValues", &ComboUI::stepValues)
            .Field("m_comboMeter", &ComboUI::m_comboMeter);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnValueChanged(int value, int old);
    void ApplyStyle(const ComboUIElements& style);
    // False, with one error for the component's life, when the styles cannot be stepped through.
    bool CanStep();

    engine::Ref<engine::Text> m_comboText;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<Zorbel::Gameplay::ComboMeter> m_subscribedTo;
    bool m_reportedBadSteps = false;
};
