/*
 * Turns the booster chosen for a level into changes on a form's object, and looks after the tagged
 * object that carries it. ApplyBooster and MarkBoosterTypeUsed both reach the asset through
 * FindCarriedBooster, the first in Awake and the second in Start; CleanupBooster looks up the
 * carrier itself. Most boosters write stats through the shared stat helpers, while the defense
 * booster adds an effect to Health. The energy booster and the icon collection pair up parallel
 * arrays into look-up tables.
 */
#include "progression/upgrades/boosters.h"

#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/content/scene_manager.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_effects.h"
#include "progression/upgrades/stat_changes.h"

namespace Zorbel::Upgrades {

void AttackSpeedBoosterAsset::Apply(engine::SceneObject& target) const {
    // The percentage fields work as plain factors on the old maximum, and the flat amount is then
    // subtracted: a maximum of 2 with factor 0.5 and flat amount 0.25 becomes 2 * 0.5 - 0.25 =
    // 0.75. A factor of 1 with a flat amount of 0 keeps the maximum.
    SetMaxThenFill(target, "ATTACK_SPEED",
                   [this](float max) { return max * m_attackSpeedPercentage - m_attackSpeedFlatAmount; });
    SetMaxThenFill(target, "SPECIAL_ABILITY_COOLDOWN", [this](float max) {
        return max * m_specialAbilityPercentage - m_specialAbilityFlatAmount;
    });
}

void CurrencyBoosterAsset::Apply(engine::SceneObject& target) const {
    // These are absolute values, not changes: whatever the two stats held before is overwritten.
    SetMaxAndValue(target, "PRISMEX_TOKEN_MULTIPLIER", m_prismexTokenMultiplier);
    SetMaxAndValue(target, "BONUS_PRISMEX_TOKENS", m_bonusPrismexTokens);
}

void DamageBoosterAsset::Apply(engine::SceneObject& target) const {
    SetMaxAndValue(target, "DAMAGE_MULTIPLIER", m_damageMultiplier);
}

void DefenseBoosterAsset::Apply(engine::SceneObject& target) const {
    // BlockEffect takes the share let through, not the share blocked, so a block percentage of
    // 0.25 is passed as 0.75. A target without Health is left alone.
    if (auto* health = target.GetComponent<Gameplay::Health>())
        health->AddEffect(std::make_shared<Gameplay::BlockEffect>(1.0f - m_blockPercentage));
}

// The eleven forms match the eleven zero rates by position. When a form is added here, the count
// of rates has to grow with it, or the last form gets no table entry.
EnergyBoosterAsset::EnergyBoosterAsset()
    : m_characters{AlienFormType::JARN,      AlienFormType::BOULDRON, AlienFormType::CRYSTAK,
                   AlienFormType::QUADFIST,  AlienFormType::BRAINLET, AlienFormType::PYRANT,
                   AlienFormType::HYDRAX,    AlienFormType::VOLTAGON, AlienFormType::REEKWING,
                   AlienFormType::THORNLASH, AlienFormType::ZIPRA},
      m_prismexRechargeRates(11, 0.0f) {}

void EnergyBoosterAsset::BuildTable() const {
    m_tableBuilt = true;
    m_characterToPrismexRechargeRate.clear();
    // The two arrays are separate fields and can differ in length. Stopping at the shorter one
    // avoids reading past its end: 11 forms with 9 rates give entries for the first 9 forms only.
    const std::size_t count = std::min(m_characters.size(), m_prismexRechargeRates.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_characterToPrismexRechargeRate.emplace(m_characters[i], m_prismexRechargeRates[i]).second) {
            engine::LogWarning("The energy booster \"{}\" lists {} twice; the first rate is used", Path(),
                               engine::EnumToName(m_characters[i]));
        }
    }
}

void EnergyBoosterAsset::Apply(engine::SceneObject& target) const {
    auto* form = target.GetComponent<Gameplay::AlienFormInfo>();
    if (!form) return;
    // Loaded assets already have their table from OnLoaded; this covers one that was created in
    // code.
    if (!m_tableBuilt) BuildTable();
    auto rate = m_characterToPrismexRechargeRate.find(form->Type());
    // A form without a rate skips only this part and still gets the bonus charge below.
    if (rate != m_characterToPrismexRechargeRate.end()) {
        if (Gameplay::Stat* stat = FindStat(target, "PRISMEX_RECHARGE_RATE"))
            stat->SetValue(stat->Value() + rate->second);
    }
    if (Gameplay::Stat* stat = FindStat(target, "BONUS_PRISMEX_CHARGE"))
        stat->SetValue(m_bonusChargePerPrismexToken);
}

BoosterAsset* FindCarriedBooster(const engine::World& world) {
    engine::SceneObject* carrier = world.FindWithTag(BOOSTER_TAG);
    BoosterData* data = carrier ? carrier->GetComponent<BoosterData>() : nullptr;
    return data ? data->Booster() : nullptr;
}

void ApplyBooster::Awake() {
    if (BoosterAsset* booster = FindCarriedBooster(GetWorld())) booster->Apply(GetSceneObject());
}

void MarkBoosterTypeUsed::Start() {
    if (BoosterAsset* booster = FindCarriedBooster(GetWorld()))
        Globals::SaveData().SetHasUsedBooster(booster->Type(), true);
}

void CleanupBooster::Start() {
    engine::SceneObject* carrier = GetWorld().FindWithTag(BOOSTER_TAG);
    if (!carrier) return;
    engine::SceneManager& scenes = engine::SceneManager::Get(GetWorld());
    // The tagged object may be a child, so the move is made on the root of its hierarchy.
    engine::SceneObject& root = carrier->GetTransform().Root().GetSceneObject();
    scenes.MoveObjectToScene(root, scenes.GetActiveScene());
}

// Starts with one empty icon slot for each booster type, so the two lists have equal length by
// default.
BoosterIconCollection::BoosterIconCollection() : m_boosterIcons(EnumLists::BoosterTypes.size()) {}

bool BoosterIconCollection::TryGetIcon(BoosterType ofType, engine::Sprite*& icon) const {
    if (!m_tableBuilt) BuildTable();
    icon = nullptr;
    auto it = m_boosterTypeToIcon.find(ofType);
    if (it == m_boosterTypeToIcon.end()) return false;
    icon = it->second.Get();
    // True means that the type has a table entry; `icon` can still be null if the slot paired with
    // it is empty.
    return true;
}

void BoosterIconCollection::BuildTable() const {
    m_tableBuilt = true;
    m_boosterTypeToIcon.clear();
    const std::size_t count = std::min(EnumLists::BoosterTypes.size(), m_boosterIcons.size());
    // Slot i belongs to the i-th booster type, so reordering `m_boosterIcons` changes which icon
    // each type shows.
    for (std::size_t i = 0; i < count; ++i)
        m_boosterTypeToIcon.emplace(EnumLists::BoosterTypes[i], m_boosterIcons[i]);
}

}  // namespace Zorbel::Upgrades
