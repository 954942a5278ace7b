/*
 * Plays the show as a chain of delayed callbacks: each step starts its own tweens, then schedules
 * its successor through `After`. The chain splits in `ShowOverlay`, one branch dissolving the head
 * in and the other running the starburst, and only the shared timing fields keep the two in step.
 * `InitializeCharacter` has to come before `StartSequence`, because the dissolve uses the
 * renderers it caches and the hidden state it writes. `cometTimer`, advanced in `Update`, tells
 * the spawn routines when to stop. A missing scene reference makes a step skip its visual part
 * while the timeline goes on.
 */
#include "selfie/show/transform_effect.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/enums.h"
#include "engine/content/instantiate.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "selfie/heads/character_manager.h"

namespace Zorbel::SelfieMode {

namespace {

constexpr float kOverlayAt = 2.0f;
constexpr float kStarburstDelay = 0.1f;
constexpr float kBurstFade = 0.1f;
constexpr float kPeakFade = 0.5f;
constexpr float kClosingScaleTime = 0.3f;
constexpr float kOverlayHideDelay = 0.3f;
// Compared with `cometTimer`, which restarts when the starburst begins to grow, not at its peak.
// With `starburstInSpeed` 0.5 the spawners therefore run for about 2.5 s.
constexpr float kSpawnTime = 3.0f;

// The current head is asked for only once the roster exists and has heads; otherwise the answer is
// false.
bool CurrentHeadIsClassicPyrant() {
    CharacterManager* roster = CharacterManager::Instance();
    return roster && !roster->AvailableSelfieModeHeads().empty() &&
           roster->CurrentSelfieModeHead() == SelfieModeHeads::CLASSIC_PYRANT;
}

}  // namespace

void TransformEffect::ToggleCanvasGroup(engine::CanvasGroup& group, bool state) {
    group.interactable = state;
    group.blocksRaycasts = state;
}

void TransformEffect::Awake() {
    if (engine::CanvasGroup* overlay = transformCG.Get()) {
        overlay->SetAlpha(0.0f);
        // An invisible group can still catch touches, so input is switched off as well.
        // `ShowOverlay` raises only the alpha, which leaves the overlay closed to input during the
        // show.
        ToggleCanvasGroup(*overlay, false);
    }
}

void TransformEffect::Start() {
    engine::SceneObject* burst = starburst.Get();
    if (!burst) {
        engine::LogWarning("TransformEffect on '{}': no starburst", GetSceneObject().Name());
        // The group and rect stay unset here, so later steps skip the starburst tweens but still
        // schedule what follows.
        return;
    }
    starburstCG.Reset(burst->GetComponent<engine::CanvasGroup>());
    starburstRT.Reset(burst->GetComponent<engine::RectTransform>());
    if (engine::RectTransform* rect = starburstRT.Get()) {
        const engine::Rect size = rect->rect();
        scaleCache = engine::Vector3(size.width, size.height, 0.0f);
    }
    if (engine::CanvasGroup* group = starburstCG.Get()) group->SetAlpha(0.0f);
}

void TransformEffect::Update() {
    cometTimer += engine::Time::deltaTime();
}

void TransformEffect::SetMaterialFloat(engine::Material* material, const char* property, float value) {
    if (!material) return;
    material->SetFloat(property, value);
    // Compares the text, not the pointer. The material is remembered under its property so that
    // `OnDestroy` knows which value to put back.
    if (std::string_view(property) == kDissolveProperty)
        m_dissolvedMaterial.Reset(material);
    else
        m_cutoffMaterial.Reset(material);
}

void TransformEffect::InitializeCharacter() {
    engine::KillTweens("previewSequence");
    // Cleared before the lookup, so that without a roster or head the dissolve finds no renderer
    // left over from the previous character.
    characterSkinnedMeshRenderer.Reset();
    characterSpriteRenderer.Reset();
    character.Reset();

    CharacterManager* roster = CharacterManager::Instance();
    engine::SceneObject* head = roster ? roster->CurrentSelfieModeHeadObject() : nullptr;
    if (!head) return;
    character.Reset(head);
    // The head is usually hidden at this point, so inactive parts are searched too.
    characterSkinnedMeshRenderer.Reset(head->GetComponentInChildren<engine::SkinnedMeshRenderer>(true));
    if (engine::SkinnedMeshRenderer* mesh = characterSkinnedMeshRenderer.Get())
        SetMaterialFloat(mesh->sharedMaterial.Get(), kDissolveProperty, 1.0f);
    // For other heads the sprite reference stays empty, and `Dissolve` then leaves the cutoff
    // alone.
    if (CurrentHeadIsClassicPyrant()) {
        characterSpriteRenderer.Reset(head->GetComponentInChildren<engine::SpriteRenderer>(true));
        if (engine::SpriteRenderer* sprite = characterSpriteRenderer.Get())
            SetMaterialFloat(sprite->sharedMaterial.Get(), kCutoffProperty, 1.0f);
    }
}

void TransformEffect::ResetCharacter() {
    if (engine::SkinnedMeshRenderer* mesh = characterSkinnedMeshRenderer.Get())
        SetMaterialFloat(mesh->sharedMaterial.Get(), kDissolveProperty, 0.0f);
    if (!CurrentHeadIsClassicPyrant()) return;
    // The check above succeeds only when the roster exists, so the instance needs no null test
    // here.
    engine::SceneObject* head = CharacterManager::Instance()->CurrentSelfieModeHeadObject();
    engine::SpriteRenderer* sprite =
        head ? head->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
    if (sprite) SetMaterialFloat(sprite->sharedMaterial.Get(), kCutoffProperty, 0.0f);
}

void TransformEffect::After(float seconds, std::function<void()> next) {
    engine::TweenSequence wait = engine::NewTweenSequence();
    // A negative wait becomes 0: with `dissolveDelay` 2, `dissolveDuration` 1 and
    // `starburstInSpeed` 4, the peak asks for -1 s and the next step follows at once.
    wait.SetDelay(std::max(0.0f, seconds)).SetId(kTweenId).SetTarget(this).OnComplete(std::move(next));
}

engine::Transform* TransformEffect::StarburstTransform() const {
    engine::RectTransform* rect = starburstRT.Get();
    return rect ? &rect->GetTransform() : nullptr;
}

void TransformEffect::StartSequence() {
    allowEffects = false;
    After(kOverlayAt, [this] { ShowOverlay(); });
}

void TransformEffect::ShowOverlay() {
    if (engine::CanvasGroup* overlay = transformCG.Get()) overlay->SetAlpha(1.0f);
    // Both waits count from this moment, so changing `dissolveDelay` does not shift the start of
    // the starburst.
    After(dissolveDelay, [this] { Dissolve(); });
    After(kStarburstDelay, [this] { StartStarburst(); });
}

void TransformEffect::StartStarburst() {
    // `Update` adds to the timer all the time, show or not, so it must restart here or the
    // spawners would stop after one object each.
    cometTimer = 0.0f;
    if (engine::CanvasGroup* group = starburstCG.Get())
        engine::TweenAlpha(*group, 1.0f, kBurstFade).SetId(kTweenId);
    if (engine::Transform* transform = StarburstTransform())
        engine::TweenLocalScale(*transform, engine::Vector3(12.0f), starburstInSpeed).SetId(kTweenId);
    After(starburstInSpeed, [this] { StarburstPeak(); });
}

void TransformEffect::StarburstPeak() {
    if (engine::CanvasGroup* group = starburstCG.Get()) engine::TweenAlpha(*group, 0.0f, kPeakFade);
    // With the default timings the peak falls at 2.6 s and the wait below is 2 + 1 - 0.5 = 2.5 s,
    // which puts the closing burst at 5.1 s.
    StartRoutine(SpawnComets());
    StartRoutine(SpawnRays());
    // The closing burst comes 0.1 s after the dissolve ends; a long starburst does not move it.
    After(dissolveDelay + dissolveDuration - starburstInSpeed, [this] { ClosingBurst(); });
}

void TransformEffect::Dissolve() {
    engine::SkinnedMeshRenderer* mesh = characterSkinnedMeshRenderer.Get();
    engine::Material* dissolve = mesh ? mesh->sharedMaterial.Get() : nullptr;
    if (dissolve) {
        // The tween starts from the material's present value, so it is visible only if
        // `InitializeCharacter` has set that to 1.
        TweenMaterialFloat(*dissolve, kDissolveProperty, 0.0f, dissolveDuration);
    }
    if (engine::SpriteRenderer* sprite = characterSpriteRenderer.Get())
        if (engine::Material* cutoff = sprite->sharedMaterial.Get())
            TweenMaterialFloat(*cutoff, kCutoffProperty, 0.0f, dissolveDuration);
    // Effects come back when the dissolve ends, with or without a mesh to dissolve.
    After(dissolveDuration, [this] { allowEffects = true; });
}

void TransformEffect::TweenMaterialFloat(engine::Material& material, const char* property, float end,
                                         float duration) {
    // Remembered before the tween starts, so that a show cut off halfway can still be undone in
    // `OnDestroy`.
    if (std::string_view(property) == kDissolveProperty)
        m_dissolvedMaterial.Reset(&material);
    else
        m_cutoffMaterial.Reset(&material);
    // The callbacks run on later frames, so they hold their own handle and test it at each use.
    // `property` is kept as a bare pointer and must outlive the tween, as the class constants do.
    engine::Ref<engine::Material> handle(&material);
    engine::TweenFloat([handle, property] { return handle ? handle->GetFloat(property) : 0.0f; },
                       [handle, property](float value) {
                           if (handle) handle->SetFloat(property, value);
                       },
                       end, duration, &material)
        .SetId(kTweenId);
}

void TransformEffect::ClosingBurst() {
    if (engine::CanvasGroup* group = starburstCG.Get())
        engine::TweenAlpha(*group, 1.0f, kBurstFade).SetId(kTweenId);
    if (engine::Transform* transform = StarburstTransform())
        engine::TweenLocalScale(*transform, engine::Vector3(2.0f), kClosingScaleTime).SetId(kTweenId);
    // The overlay goes as the 0.3 s scale tween ends; the two constants are separate, so a change
    // to one needs the other checked.
    After(kOverlayHideDelay, [this] {
        if (engine::CanvasGroup* overlay = transformCG.Get()) overlay->SetAlpha(0.0f);
    });
}

void TransformEffect::Reset() {
    if (engine::CanvasGroup* group = starburstCG.Get()) group->SetAlpha(0.0f);
    if (engine::RectTransform* rect = starburstRT.Get())
        rect->SetSizeDelta(engine::Vector2(scaleCache.x, scaleCache.y));
    if (engine::CanvasGroup* overlay = transformCG.Get()) {
        overlay->SetAlpha(0.0f);
        ToggleCanvasGroup(*overlay, false);
    }
}

engine::Routine TransformEffect::SpawnComets() {
    return Spawn(cometTemplate, 0.05f, 0.1f, true);
}

engine::Routine TransformEffect::SpawnRays() {
    return Spawn(rayTemplate, 0.2f, 0.3f, false);
}

// Each routine creates one object, waits, then starts a successor, so a chain yields at least one
// object even if the timer has already run out. The parameters are passed by value because the
// coroutine keeps its own copies across the wait, and `comets` is read after it.
engine::Routine TransformEffect::Spawn(engine::TemplateRef<> templ, float minWait, float maxWait,
                                       bool comets) {
    if (!templ) {
        engine::LogWarning("TransformEffect on '{}': no {} template; nothing to spawn",
                           GetSceneObject().Name(), comets ? "comet" : "ray");
        co_return;
    }
    engine::Instantiate(templ, spawnPoint.Get());
    co_await engine::WaitForSeconds(engine::Random::Range(minWait, maxWait));
    if (cometTimer < kSpawnTime) StartRoutine(comets ? SpawnComets() : SpawnRays());
}

void TransformEffect::OnDestroy() {
    // Shared materials keep their values after this component is gone, so the fully visible state
    // is written back here.
    if (engine::Material* material = m_dissolvedMaterial.Get()) material->SetFloat(kDissolveProperty, 0.0f);
    if (engine::Material* material = m_cutoffMaterial.Get()) material->SetFloat(kCutoffProperty, 0.0f);
}

}  // namespace Zorbel::SelfieMode
