/*
 * Keeps a portrait's selectable in step with the player's device and a cooldown timer. Form
 * changes, charge changes and the end of the cooldown all lead to Refresh, which works the answer
 * out again from current state. Only a form change starts the timer, and only Update ends it.
 */
#include "ui/hud/portrait_cooldown.h"

#include "engine/core/clock.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/device/form_driven_components.h"

namespace Zorbel::UI::HUD {

using Gameplay::AlienFormType;

void SetPortraitInteractable::Awake() {
    m_isOnCooldown = false;
    m_elapsedTime = 0.0f;
    m_currentCooldownDuration = 0.0f;
    m_selectable.Reset(GetComponent<engine::Selectable>());
    m_characterSlotInfo.Reset(GetComponent<Gameplay::CharacterSlotInfo>());
    m_characterData.Reset(GetComponent<Gameplay::InstantiateOrGetCharacterData>());
}

void SetPortraitInteractable::Start() {
    if (Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld())) {
        m_prismex.Reset(device);
        device->OnAlienChanged.AddListener(this, &SetPortraitInteractable::OnAlienChanged);
        device->OnPrismexChargeChanged.AddListener(this, &SetPortraitInteractable::OnPrismexChargeChanged);
    }
    // Runs even when no device was found; the portrait is then not interactable.
    Refresh();
}

void SetPortraitInteractable::OnDestroy() {
    // m_prismex is set only where the listeners are added, so a null here means there is nothing
    // to remove.
    if (Gameplay::Prismex* device = m_prismex.Get()) {
        device->OnAlienChanged.RemoveListener(this, &SetPortraitInteractable::OnAlienChanged);
        device->OnPrismexChargeChanged.RemoveListener(this, &SetPortraitInteractable::OnPrismexChargeChanged);
    }
}

bool SetPortraitInteractable::TryGetSlotForm(AlienFormType& form) const {
    Gameplay::CharacterSlotInfo* slot = m_characterSlotInfo.Get();
    Gameplay::InstantiateOrGetCharacterData* finder = m_characterData.Get();
    if (!slot || !finder) return false;
    return Gameplay::SelectedAlienExtension::TryGetAlienFormType(
        finder->Data().GetCharacterInSlot(slot->Slot()), form);
}

bool SetPortraitInteractable::ShouldBeInteractable() const {
    Gameplay::Prismex* device = m_prismex.Get();
    // Just an initial value: the test below returns before form is compared unless TryGetSlotForm
    // succeeded.
    AlienFormType form = AlienFormType::JARN;
    if (!device || !TryGetSlotForm(form) || m_isOnCooldown) return false;
    return device->CurrentAlienType() != form && device->CanAffordTransformation();
}

void SetPortraitInteractable::Refresh() {
    if (engine::Selectable* selectable = m_selectable.Get())
        selectable->interactable = ShouldBeInteractable();
}

// The reported charge is not used; Refresh asks the device whether it can afford a transformation.
void SetPortraitInteractable::OnPrismexChargeChanged(float, float) {
    Refresh();
}

void SetPortraitInteractable::OnAlienChanged(engine::SceneObject*, engine::SceneObject* previous) {
    AlienFormType form = AlienFormType::JARN;
    const auto* info = previous ? previous->GetComponent<Gameplay::AlienFormInfo>() : nullptr;
    const auto* stats = previous ? previous->GetComponent<Gameplay::CharacterStats>() : nullptr;
    Gameplay::StatRef health;
    // Starts a cooldown only if the form being left is this slot's own; other portraits skip to
    // the Refresh below.
    if (TryGetSlotForm(form) && info && info->Type() == form && stats && stats->GetStat("HEALTH", health) &&
        health) {
        // A maximum of 0 or less reads as an empty bar: the whole cooldown, never a NaN length
        // that would never end.
        const float max = health->Max();
        const float share = max > 0.0f ? health->Value() / max : 0.0f;
        m_elapsedTime = 0.0f;
        m_isOnCooldown = true;
        // With health 50 of 200 and a maximum cooldown of 10 seconds, share is 0.25 and the
        // cooldown 7.5 seconds. At full health it is 0 and ends at the next Update.
        m_currentCooldownDuration = (1.0f - share) * m_maximumCooldownDuration;
    }
    // Also when no cooldown starts: the portrait of the form just made active must not stay
    // pressable until the next charge change, which a form without recharge never sends.
    Refresh();
}

void SetPortraitInteractable::Update() {
    if (!m_isOnCooldown) return;
    m_elapsedTime += engine::Time::deltaTime();
    if (m_elapsedTime < m_currentCooldownDuration) return;
    // Cleared before Refresh, because ShouldBeInteractable refuses while the flag is set and no
    // later frame would refresh again.
    m_isOnCooldown = false;
    Refresh();
}

}  // namespace Zorbel::UI::HUD
