/*
 * Animates colours, text transparency and texture offsets, mostly by a small step in each
 * `Update`. The flicker classes move a blend position back and forth between two colours; the
 * jitter text fades in while its trail copies fade out; the hue class recolours on a timer. The
 * scrollers either add to the material's current offset or compute it afresh from game time.
 * Components are looked up when a behaviour wakes, starts or is enabled, or at the moment of use,
 * and a missing one is logged and its step skipped.
 */
#include "kit/behaviours/visual_behaviours.h"

#include "engine/content/instantiate.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/invoke.h"
#include "kit/ai/ai_core.h"

namespace {

// Logs `what` once per component (the flag), so a per-frame step does not repeat it.
void ReportOnce(bool& reported, const engine::Component& component, const char* type, const char* what) {
    if (reported) return;
    reported = true;
    engine::LogError("{} on '{}': {}; the step is skipped", type, component.GetSceneObject().Name(), what);
}

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The offset depends on the clock alone, so scrollers with equal speeds stay in step whenever they
// were enabled: at 3 seconds, speed 0.5 gives 1.5. Changing a speed while running makes the
// texture jump, since the new speed applies to all the elapsed time.
engine::Vector2 GameTimeOffset(float speedX, float speedY) {
    const float time = engine::Time::time();
    return {time * speedX, time * speedY};
}

}  // namespace

void FlickerBehavior::Start() {
    if (!targetRenderer) targetRenderer = GetComponent<engine::Renderer>();
}

void FlickerBehavior::Update() {
    // Needs both the switch and a target. The rate is then set again from the distance every
    // frame, replacing any value given elsewhere.
    if (proximityFlicker && proximityTarget) {
        proximity = engine::Distance(GetTransform().Position(), proximityTarget->GetTransform().Position());
        flickerRate.SetToPercent(AICore::IsItMin(proximity, 0.0f, proximityTriggerDistance));
    }
    if (c.size() < 2) {
        ReportOnce(reported_, *this, "FlickerBehavior", "fewer than two colours");
    } else if (!targetRenderer) {
        ReportOnce(reported_, *this, "FlickerBehavior", "no renderer");
    } else {
        targetRenderer->material()->SetColor(engine::Lerp(c[0], c[1], t));
    }
    const float step = flickerRate.value() * engine::Time::deltaTime();
    // `t` is not clamped and may pass an end by up to one step. At 0.95 with a step of 0.1 it
    // reaches 1.05 and `change` turns it round; the direction then holds until `t` is at or below
    // 0. This runs even when no colour could be applied.
    t += change ? -step : step;
    if (t >= 1.0f) change = true;
    if (t <= 0.0f) change = false;
}

void FlickerBehaviorUI::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (alphaOnly && image) {
        // Gives the first two colours the image's own red, green and blue but keeps their alphas,
        // so the flicker only fades. The image must have been looked up first.
        for (std::size_t i = 0; i < c.size() && i < 2; ++i) c[i] = WithAlpha(image->color, c[i].a);
    }
}

void FlickerBehaviorUI::Update() {
    if (c.size() < 2) {
        ReportOnce(reported_, *this, "FlickerBehaviorUI", "fewer than two colours");
    } else {
        const engine::Color color = engine::Lerp(c[0], c[1], t.value());
        if (image) image->color = color;
        if (text) text->color = color;
    }
    // Unscaled time keeps the flicker going while game time is slowed or stopped, unlike
    // `FlickerBehavior`.
    const float step = flickerRate * engine::Time::unscaledDeltaTime();
    t.SetValue(t.value() + (decreasingState ? -step : step));
    if (t.percentage() >= 1.0f) decreasingState = true;
    if (t.percentage() <= 0.0f) decreasingState = false;
}

void FlickerBehaviorUI::OnEnable() {
    EnableSubFlickers(true);
}

void FlickerBehaviorUI::OnDisable() {
    EnableSubFlickers(false);
}

void FlickerBehaviorUI::EnableSubFlickers(bool enabled) {
    // An entry that refers to this component is skipped, as it would switch itself from inside its
    // own enable or disable callback.
    for (const auto& sub : subFlickers)
        if (sub && sub.Get() != this) sub->SetEnabled(enabled);
}

// `resetting_` ends cycles: if A lists B and B lists A, the call coming back to A returns at once.
// An index outside the colour list changes nothing and is not passed on to the sub-flickers.
void FlickerBehaviorUI::ResetImageColor(int index) {
    if (resetting_ || index < 0 || static_cast<std::size_t>(index) >= c.size()) return;
    resetting_ = true;
    if (image) image->color = c[static_cast<std::size_t>(index)];
    // Sub-flickers always go to their first colour, whatever `index` was. One without colours
    // stops there and does not reach its own subs.
    for (const auto& sub : subFlickers)
        if (sub) sub->ResetImageColor(0);
    resetting_ = false;
}

void JitterTextBehavior::Start() {
    textMesh = GetComponentInChildren<engine::TextMesh>();
    if (!textMesh) {
        engine::LogError("JitterTextBehavior on '{}': no text mesh on the object or below it",
                         GetSceneObject().Name());
        return;
    }
    textMesh->color = WithAlpha(textMesh->color, textAlpha);
    engine::SceneObject& textObject = textMesh->GetSceneObject();
    // A copy would carry this behaviour along, and its `Start` would copy again, without end.
    if (&textObject == GetSceneObjectPtr()) {
        engine::LogError(
            "JitterTextBehavior on '{}': the text mesh is on the same object, so every trail "
            "copy would copy this behaviour again; no trail is made",
            GetSceneObject().Name());
        return;
    }
    const engine::Vector3 at = textMesh->GetTransform().Position();
    const engine::Quaternion rotation = textMesh->GetTransform().Rotation();
    for (int i = 0; i < trailCount; ++i) {
        // Each copy is scattered up to 0.75 around the text in x and y, measured from the position
        // read before the loop, and keeps the text's depth.
        const engine::Vector3 position(at.x + engine::Random::Range(-0.75f, 0.75f),
                                       at.y + engine::Random::Range(-0.75f, 0.75f), at.z);
        engine::SceneObject* copy = engine::Instantiate(textObject, position, rotation, &GetTransform());
        if (!copy) continue;
        auto* mesh = copy->GetComponent<engine::TextMesh>();
        if (!mesh) continue;
        // Different starting alphas make the copies vanish at different times rather than
        // together.
        mesh->color = WithAlpha(textMesh->color, engine::Random::Range(0.1f, 0.5f));
        trail.emplace_back(mesh);
    }
}

void JitterTextBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    // Fades in at 0.75 a second, so from 0 it takes about 1.3 seconds. Once 1 is reached `fadeIn`
    // goes false, and lowering `textAlpha` later does not restart the fade.
    if (fadeIn && textAlpha < 1.0f) {
        textAlpha += 0.75f * dt;
    } else {
        fadeIn = false;
    }
    if (!textMesh) return;
    textMesh->color = WithAlpha(textMesh->color, textAlpha);
    // Copies take the text's current colour but keep their own alpha, losing 0.25 a second: one
    // that began at 0.5 is invisible after 2 seconds.
    for (const auto& copy : trail)
        if (copy) copy->color = WithAlpha(textMesh->color, copy->color.a - 0.25f * dt);
}

void RandomMaterialHue::Start() {
    // Here `colorGenerationRate` is a delay before the single colouring; in the continuous case it
    // is the interval between colourings, the first coming without delay.
    if (!continuous) {
        engine::Invoke(*this, "GenerateNewColor", colorGenerationRate);
        return;
    }
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // `<= 0.0f` would let NaN through.
    if (!(colorGenerationRate > 0.0f)) {
        engine::LogError("RandomMaterialHue on '{}': colorGenerationRate {} cannot repeat; colouring once",
                         GetSceneObject().Name(), colorGenerationRate);
        GenerateNewColor();
        return;
    }
    engine::InvokeRepeating(*this, "GenerateNewColor", 0.0f, colorGenerationRate);
}

void RandomMaterialHue::GenerateNewColor() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        ReportOnce(reported_, *this, "RandomMaterialHue", "no renderer");
        return;
    }
    const float hue = engine::Random::Range(0.0f, 1.0f);
    // Only the hue is random; saturation, brightness and alpha come from the component's fields.
    renderer->material()->SetColor(WithAlpha(engine::HSVToRGB(hue, saturation, brightness), alpha));
}

namespace TorqFramework {

void ScrollTexture::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::LogError("ScrollTexture on '{}': no renderer; nothing scrolls", GetSceneObject().Name());
        return;
    }
    mat = renderer->material();
}

void ScrollTexture::Update() {
    if (!mat) return;
    const float dt = unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // Adds to the offset already on the material, so a change of `scrollSpeed` alters the pace
    // without a jump.
    mat->SetMainTextureOffset(mat->mainTextureOffset() + scrollSpeed * dt);
}

}  // namespace TorqFramework

void ScrollUVSimple::OnEnable() {
    _renderer = GetComponent<engine::Renderer>();
}

void ScrollUVSimple::OnDestroy() {
    _renderer.Reset();
}

void ScrollUVSimple::Update() {
    if (!_renderer) {
        ReportOnce(reported_, *this, "ScrollUVSimple", "no renderer");
        return;
    }
    _renderer->material()->SetMainTextureOffset(GameTimeOffset(_SpeedX, _SpeedY));
}

void ScrollNormalSimple::OnEnable() {
    _renderer = GetComponent<engine::Renderer>();
}

void ScrollNormalSimple::OnDestroy() {
    _renderer.Reset();
}

void ScrollNormalSimple::Update() {
    if (!_renderer) {
        ReportOnce(reported_, *this, "ScrollNormalSimple", "no renderer");
        return;
    }
    const engine::Vector2 offset = GameTimeOffset(_SpeedX, _SpeedY);
    engine::Material* material = _renderer->material();
    // Both textures get the same offset, so the surface relief stays aligned with the picture.
    material->SetMainTextureOffset(offset);
    material->SetTextureOffset("_BumpMap", offset);
}

void ScrollUVShared::Update() {
    if (!_target) {
        ReportOnce(reported_, *this, "ScrollUVShared", "no shared material");
        return;
    }
    // Writes straight to the shared material, so everything that uses it scrolls together.
    _target->SetMainTextureOffset(GameTimeOffset(_SpeedX, _SpeedY));
}

void ScrollUVShared::OnDestroy() {
    // The offset would otherwise stay on the material after this component is gone. It goes to
    // zero, not to the value it had before scrolling.
    if (_target) _target->SetMainTextureOffset({0.0f, 0.0f});
}
