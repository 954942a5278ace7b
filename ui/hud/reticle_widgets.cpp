/*
 * Turns what the player aims at into an animator flag and a reticle colour. The base class finds
 * the target finder and the device at start, and the device's change event keeps the damage
 * falloff matched to the current form. Each widget then polls finder and falloff in its own
 * Update, with the range test overriding a target that is present.
 */
#include "ui/hud/reticle_widgets.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/combat/character_stats.h"

namespace Zorbel::UI::HUD {

bool TryGetHealthShare(const engine::SceneObject* character, float& share) {
    share = 0.0f;
    const auto* stats = character ? character->GetComponent<Gameplay::CharacterStats>() : nullptr;
    Gameplay::StatRef health;
    if (!stats || !stats->GetStat("HEALTH", health) || !health) return false;
    // A stat of 30 out of 120 gives 0.25. A maximum of 0 gives share 0 but still returns true, so
    // the caller treats it as a target with no health left.
    share = health->Max() > 0.0f ? health->Value() / health->Max() : 0.0f;
    return true;
}

void ReticleWidget::Start() {
    engine::SceneObject* player = GetWorld().FindWithTag("MainCamera");
    if (!player) return;
    m_findTargetInReticle.Reset(player->GetComponent<Gameplay::FindTargetInReticle>());
    if (auto* device = player->GetComponent<Gameplay::Prismex>()) {
        // The event reports only later changes, so the form already active is taken over by hand.
        OnAlienChanged(device->CurrentAlienObject(), nullptr);
        device->OnAlienChanged.AddListener(this, &ReticleWidget::OnAlienChanged);
        m_prismex.Reset(device);
    }
}

void ReticleWidget::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &ReticleWidget::OnAlienChanged);
}

// A null current form leaves the previous falloff in place.
void ReticleWidget::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    if (current) m_damageFalloff.Reset(current->GetComponent<Gameplay::DamageFalloff>());
}

// Without a falloff nothing is out of range; a reading of exactly kEffectiveDamage still counts as
// in range.
bool ReticleWidget::IsOutOfRange() const {
    const Gameplay::DamageFalloff* falloff = m_damageFalloff.Get();
    return falloff && falloff->DamagePercentage() < kEffectiveDamage;
}

void ManageReticleAnimator::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

// Without a finder the flag keeps its value and can only be cleared by range. With a falloff held,
// a lost target leaves a set flag on until the reading drops, say to 0.05.
void ManageReticleAnimator::Update() {
    engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    const bool a = animator->GetBool(IS_ENEMY_IN_RETICLE);
    bool b = a;
    if (const Gameplay::FindTargetInReticle* finder = m_findTargetInReticle.Get()) {
        const bool hasTarget = finder->Target() != nullptr;
        // With a falloff the flag latches until the falloff clears it; without one nothing would
        // ever clear it, so it shows the target as it is.
        b = m_damageFalloff ? (hasTarget || a) : hasTarget;
    }
    // Comes after the target test so that range wins even while a target is under the reticle.
    if (IsOutOfRange()) b = false;
    if (b != a && GetSceneObject().ActiveInHierarchy()) animator->SetBool(IS_ENEMY_IN_RETICLE, b);
}

void SetReticleColor::Update() {
    engine::Image* image = m_reticleImage.Get();
    if (!image) return;
    const Gameplay::FindTargetInReticle* finder = m_findTargetInReticle.Get();
    float share = 0.0f;
    const bool hasTarget = finder && TryGetHealthShare(finder->Target(), share);
    if (hasTarget) image->color = m_enemyHealthGradient.Evaluate(share);
    // Runs last to replace the gradient colour when out of range. A missing finder, a null target
    // and a target without the stat also end here.
    if (!hasTarget || IsOutOfRange()) image->color = m_emptyReticleColor;
}

}  // namespace Zorbel::UI::HUD
