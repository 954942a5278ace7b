/*
 * Pays the player when a collectible's flight ends. Awake caches the collectible, which OnSpawned
 * needs in order to subscribe, and Start looks up the player's Prismex. An energy pickup then
 * hands itself to that Prismex, while a token pickup works out an amount from two stats of the
 * current form and adds it to the save data. Where the collectible, the Prismex or a stat is
 * absent, the step that needs it is skipped without an error.
 */
#include "gameplay/pickups/payouts.h"

#include <cmath>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/scene/world.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::Pickups {

namespace {
// Null both when no object carries the tag and when the tagged one has no Prismex, so callers need
// just one check.
Gameplay::Prismex* FindPlayerPrismex(engine::World& world) {
    engine::SceneObject* player = world.FindWithTag(PLAYER_TAG);
    return player ? player->GetComponent<Gameplay::Prismex>() : nullptr;
}
}  // namespace

// ---- PrismexEnergy ----------------------------------------------------------------------------

PrismexEnergy* PrismexEnergy::Initialize(const Pickup& pickup) {
    m_value = pickup.PrismexCharge();
    return this;
}

void PrismexEnergy::Awake() {
    m_collectible.Reset(GetComponent<Collectible>());
}

void PrismexEnergy::Start() {
    m_prismex.Reset(FindPlayerPrismex(GetWorld()));
}

void PrismexEnergy::OnSpawned() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().AddListener(this, &PrismexEnergy::OnCollectionEnd);
}

// Undoes OnSpawned, so a pooled instance does not gather another listener with each reuse.
void PrismexEnergy::OnDespawned() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().RemoveListener(this, &PrismexEnergy::OnCollectionEnd);
}

void PrismexEnergy::OnCollectionEnd(Collectible*) {
    if (Gameplay::Prismex* prismex = m_prismex.Get()) prismex->CollectPrismexEnergy(this);
}

// ---- PrismexTokens ----------------------------------------------------------------------------

PrismexTokens* PrismexTokens::Initialize(const Pickup& pickup) {
    m_value = pickup.NumPrismexTokens();
    return this;
}

void PrismexTokens::Awake() {
    m_collectible.Reset(GetComponent<Collectible>());
}

void PrismexTokens::Start() {
    Gameplay::Prismex* prismex = FindPlayerPrismex(GetWorld());
    // Leaving here keeps both stats unset, and OnCollectionEnd then pays nothing.
    if (!prismex) return;
    m_prismex.Reset(prismex);
    // The event reports later changes only, so the form that is already active has to be read
    // here.
    ReadStats(prismex->CurrentAlienObject());
    prismex->OnAlienChanged.AddListener(this, &PrismexTokens::OnAlienChanged);
}

void PrismexTokens::OnDestroy() {
    if (Gameplay::Prismex* prismex = m_prismex.Get())
        prismex->OnAlienChanged.RemoveListener(this, &PrismexTokens::OnAlienChanged);
}

void PrismexTokens::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    ReadStats(current);
}

void PrismexTokens::ReadStats(engine::SceneObject* form) {
    auto* stats = form ? form->GetComponent<Gameplay::CharacterStats>() : nullptr;
    // A null form or one without stats keeps the references read from the form before it.
    if (!stats) return;
    m_prismexTokenMultiplier = stats->GetStat(PRISMEX_TOKEN_MULTIPLIER_STAT);
    m_bonusPrismexTokens = stats->GetStat(BONUS_PRISMEX_TOKENS_STAT);
}

void PrismexTokens::OnSpawned() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().AddListener(this, &PrismexTokens::OnCollectionEnd);
}

void PrismexTokens::OnDespawned() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().RemoveListener(this, &PrismexTokens::OnCollectionEnd);
}

void PrismexTokens::OnCollectionEnd(Collectible*) {
    if (!m_prismexTokenMultiplier || !m_bonusPrismexTokens) return;
    Save::SaveData& save = Globals::SaveData();
    // The bonus is added once per pickup, after the multiplier. A value of 5 with multiplier 1.5
    // and bonus 1 gives 8.5, which is floored to 8 tokens.
    const float paid =
        m_prismexTokenMultiplier->Value() * static_cast<float>(m_value) + m_bonusPrismexTokens->Value();
    save.SetNumPrismexTokens(save.NumPrismexTokens() + static_cast<int>(std::floor(paid)));
}

}  // namespace Zorbel::Pickups
