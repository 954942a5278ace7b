/*
 * Drives the combo counter from two sides. The meter's change event sets the text and, on step
 * values, the style, particles and sound, while Update recomputes the opacity from the meter's
 * timing. Start finds the meter and subscribes, and OnDestroy undoes that subscription.
 */
#include "ui/hud/combo_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void ComboUI::Awake() {
    m_comboText.Reset(GetComponent<engine::Text>());
    m_canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
}

void ComboUI::Start() {
    if (engine::SceneObject* player = GetWorld().FindWithTag("MainCamera"))
        m_comboMeter.Reset(player->GetComponent<Zorbel::Gameplay::ComboMeter>());
    if (Zorbel::Gameplay::ComboMeter* meter = m_comboMeter.Get()) {
        meter->OnValueChanged().AddListener(this, &ComboUI::OnValueChanged);
        // Remembers the meter actually subscribed to, since m_comboMeter is a public field that
        // may later point elsewhere; OnDestroy must remove the listener from this one.
        m_subscribedTo.Reset(meter);
    }
}

void ComboUI::OnDestroy() {
    if (Zorbel::Gameplay::ComboMeter* meter = m_subscribedTo.Get())
        meter->OnValueChanged().RemoveListener(this, &ComboUI::OnValueChanged);
}

void ComboUI::Update() {
    Zorbel::Gameplay::ComboMeter* meter = m_comboMeter.Get();
    engine::CanvasGroup* group = m_canvasGroup.Get();
    if (!meter || !group) return;
    const float expiration = meter->ExpirationTimeInSeconds();
    // An expiration of 0 or less means the combo is over at once: nothing to fade.
    if (expiration <= 0.0f) {
        group->SetAlpha(0.0f);
        return;
    }
    // Despite its name, TimeSinceLastEnemyDefeated is used as a point in time, as it is subtracted
    // from the clock. With an expiration of 4 seconds and a defeat at 10, time 11 gives t = 0.25
    // and an alpha of 0.75.
    const float t =
        engine::Clamp01((engine::Time::time() - meter->TimeSinceLastEnemyDefeated()) / expiration);
    group->SetAlpha(engine::Lerp(1.0f, 0.0f, t));
}

bool ComboUI::CanStep() {
    // Both conditions protect OnValueChanged: a step size of 0 would divide by zero, and with an
    // empty list size() - 1 would wrap around to a huge index.
    if (m_stepSize > 0 && !stepValues.empty()) return true;
    if (!m_reportedBadSteps) {
        engine::LogError(
            "ComboUI on '{}': the step size must be positive and stepValues must not be empty "
            "(step size {}, {} styles); the counter is shown unstyled",
            GetSceneObject().Name(), m_stepSize, stepValues.size());
        m_reportedBadSteps = true;
    }
    return false;
}

void ComboUI::ApplyStyle(const ComboUIElements& style) {
    if (engine::Text* text = m_comboText.Get()) {
        text->color = style.fontColor;
        text->fontSize = style.fontSize;
    }
}

void ComboUI::OnValueChanged(int value, int) {
    engine::Text* text = m_comboText.Get();
    if (value <= 0) {
        if (text) text->SetText("");
        if (!stepValues.empty()) ApplyStyle(stepValues.front());
        return;
    }
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) group->SetAlpha(1.0f);
    if (text) text->SetText("x " + std::to_string(value));
    // CanStep comes first so that the modulo never sees a zero step. Between steps the last style
    // stays: with a step size of 5, a value of 7 changes only the text and the alpha.
    if (!CanStep() || value % m_stepSize != 0) return;

    // With a step size of 5 and three styles, 5 picks index 1, 10 picks index 2, and 15 is capped
    // from 3 to 2. Index 0 is thus the look before the first step, unless it is the only style.
    const std::size_t index = std::min(static_cast<std::size_t>(value / m_stepSize), stepValues.size() - 1);
    const ComboUIElements& style = stepValues[index];
    ApplyStyle(style);
    if (engine::ParticleSystem* particles = m_particles.Get()) {
        particles->startColor = style.particleColor;
        particles->Play();
    }
    if (engine::AudioClip* clip = style.soundClip.Get()) {
        if (engine::AudioSource* source = m_audioSource.Get()) {
            source->clip.Reset(clip);
            source->Play();
        }
    }
}
