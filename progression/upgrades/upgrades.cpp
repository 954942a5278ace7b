/*
 * Picks the upgrade asset for a form's saved level and applies it to the form's object.
 * ApplyUpgrades caches the form component in Awake; in Start it reads the level from the save
 * record, raises it if a boost object exists, and asks AllUpgrades for the matching asset. The
 * asset's Apply then changes stats through the shared helpers, starting with health, and for some
 * forms sets an animator integer too.
 */
#include "progression/upgrades/upgrades.h"

#include <string>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/anim/animator.h"
#include "engine/content/scene_manager.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "progression/upgrades/stat_changes.h"

namespace Zorbel::Upgrades {

namespace {

// Passes the enum's numeric value on, so renumbering UpgradeLevel would change what the animator
// receives. An object without an Animator is skipped.
void SetUpgradeLevelParameter(engine::SceneObject& target, UpgradeLevel level) {
    if (auto* animator = target.GetComponent<engine::Animator>())
        animator->SetInteger(UPGRADE_LEVEL_PARAMETER, static_cast<int>(level));
}

}  // namespace

void HealthUpgrade::ApplyHealth(engine::SceneObject& target) const {
    // With a maximum of 100 and 25 added health, both maximum and value become 125, even if the
    // value was below 100 before.
    SetMaxThenFill(target, "HEALTH", [this](float max) { return max + m_addedHealth; });
}

void CooldownUpgrade::Apply(engine::SceneObject& target) const {
    ApplyHealth(target);
    // Here the upgrade lowers the maximum: 8 with a duration of 1.5 gives 6.5, and the value is
    // set to 6.5 as well.
    SetMaxThenFill(target, "SPECIAL_ABILITY_COOLDOWN",
                   [this](float max) { return max - m_specialAbilityDuration; });
}

void BouldronUpgrade::Apply(engine::SceneObject& target) const {
    ApplyHealth(target);
    // The lambda ignores the old maximum, so this percentage replaces it instead of adding to it.
    SetMaxThenFill(target, "BLOCK_DAMAGE_PERCENTAGE", [this](float) { return m_blockDamagePercentage; });
}

void HydraxUpgrade::Apply(engine::SceneObject& target) const {
    // The qualified name runs the base version; a plain Apply call would be virtual and come back
    // here without end.
    CooldownUpgrade::Apply(target);
    SetUpgradeLevelParameter(target, m_level);
}

void BrainletUpgrade::Apply(engine::SceneObject& target) const {
    ApplyHealth(target);
    SetUpgradeLevelParameter(target, m_level);
}

void ThornlashUpgrade::Apply(engine::SceneObject& target) const {
    ApplyHealth(target);
    SetMaxThenFill(target, "STUN_DURATION", [this](float max) { return max + m_tangledDuration; });
}

UpgradeAsset* AllUpgrades::GetUpgradeForCharacterAndLevel(AlienFormType type, UpgradeLevel level) const {
    if (!m_tableBuilt) BuildTable();
    auto form = m_allUpgrades.find(type);
    if (form == m_allUpgrades.end()) return nullptr;
    auto entry = form->second.find(level);
    return entry == form->second.end() ? nullptr : entry->second.Get();
}

std::unique_ptr<AllUpgrades> AllUpgrades::Make(const std::vector<UpgradeAsset*>& upgrades) {
    auto all = std::make_unique<AllUpgrades>();
    for (UpgradeAsset* upgrade : upgrades) all->m_allUpgradesList.emplace_back(upgrade);
    // Building at once, instead of on the first look-up, brings any duplicate warnings out here.
    all->BuildTable();
    return all;
}

void AllUpgrades::BuildTable() const {
    m_tableBuilt = true;
    m_allUpgrades.clear();
    // Indexing creates an empty inner map for each listed form, so a form without upgrades is
    // found but then yields null at the level look-up.
    for (AlienFormType form : EnumLists::AlienFormTypes) m_allUpgrades[form];
    for (const engine::AssetRef<UpgradeAsset>& entry : m_allUpgradesList) {
        UpgradeAsset* asset = entry.Get();
        if (!asset) continue;
        // Uniqueness is per form and level: two forms can both have an asset for the same level,
        // but a second asset for the same pair is refused by `emplace`.
        if (!m_allUpgrades[asset->Type()].emplace(asset->Level(), asset).second) {
            engine::LogWarning(
                "The upgrade list \"{}\" has two upgrades for {} at level {}; the first is used", Path(),
                engine::EnumToName(asset->Type()), static_cast<int>(asset->Level()));
        }
    }
}

UpgradeLevel UpgradeUtils::GetBoostedLevel(UpgradeLevel level) {
    const int boosted = static_cast<int>(level) + 1;
    const int highest = static_cast<int>(UpgradeLevel::LEVEL_SIX);
    // LEVEL_SIX plus one exceeds the highest value and is cut back to LEVEL_SIX; a negative sum
    // ends up there too.
    return static_cast<UpgradeLevel>(boosted > highest || boosted < 0 ? highest : boosted);
}

void ApplyUpgrades::Awake() {
    m_alienFormInfo = GetComponent<Gameplay::AlienFormInfo>();
}

void ApplyUpgrades::Start() {
    if (!m_alienFormInfo) {
        engine::LogWarning("\"{}\" applies upgrades but has no AlienFormInfo; no upgrade is applied",
                           GetSceneObject().Name());
        return;
    }
    const AlienFormType form = m_alienFormInfo->Type();
    UpgradeLevel level = Globals::SaveData().GetUpgradeLevelForCharacter(form);
    if (engine::SceneObject* boost = GetWorld().FindWithTag(UPGRADE_LEVEL_BOOST_TAG)) {
        level = UpgradeUtils::GetBoostedLevel(level);
        engine::SceneManager& scenes = engine::SceneManager::Get(GetWorld());
        engine::SceneObject& root = boost->GetTransform().Root().GetSceneObject();
        // Start runs for each form object that has this component, so an earlier one may already
        // have moved the boost object; the check avoids a repeated move.
        if (root.SceneId() != scenes.GetActiveScene().Handle())
            scenes.MoveObjectToScene(root, scenes.GetActiveScene());
    }
    // This test comes after the boost handling, so the boost object is moved into the active scene
    // even when no upgrade collection is set.
    if (!m_allUpgrades) return;
    if (UpgradeAsset* upgrade = m_allUpgrades->GetUpgradeForCharacterAndLevel(form, level))
        upgrade->Apply(GetSceneObject());
}

}  // namespace Zorbel::Upgrades
