/*
 * Turns the shared assets into conditions that hold run-time progress. Each `Make()` passes its
 * own asset to the constructor of the matching condition class, and the caller owns the result.
 * The two combinator assets also offer `MakeChildren()`, which calls the virtual `Make()` of each
 * listed asset, so the listed asset decides which class is built.
 */
#include "gameplay/triggers/trigger_assets.h"

#include "engine/core/log.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/logic_triggers.h"
#include "gameplay/triggers/progress_triggers.h"

namespace Zorbel::Triggers {

namespace {

// The result can be shorter than the list, so positions need not match: a list of A, empty, B
// gives two children with B at index 1, while the warning names index 1 of the asset's own list.
std::vector<std::unique_ptr<BaseTrigger>> MakeAll(
    const engine::DataAsset& owner, const std::vector<engine::AssetRef<BaseTriggerAsset>>& assets) {
    std::vector<std::unique_ptr<BaseTrigger>> children;
    children.reserve(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        if (const BaseTriggerAsset* asset = assets[i].Get()) {
            children.push_back(asset->Make());
        } else {
            engine::LogWarning("The condition asset \"{}\" has no asset at m_triggers[{}]; it is left out",
                               owner.Path(), i);
        }
    }
    return children;
}

}  // namespace

// The constructor ignores its argument; passing the asset only keeps the same form as the other
// kinds.
std::unique_ptr<BaseTrigger> FalseAsset::Make() const {
    return std::make_unique<FalseTrigger>(*this);
}
std::unique_ptr<BaseTrigger> TrueAsset::Make() const {
    return std::make_unique<TrueTrigger>(*this);
}

std::unique_ptr<BaseTrigger> AndAsset::Make() const {
    return std::make_unique<AndTrigger>(*this);
}
std::vector<std::unique_ptr<BaseTrigger>> AndAsset::MakeChildren() const {
    return MakeAll(*this, m_triggers);
}

std::unique_ptr<BaseTrigger> OrAsset::Make() const {
    return std::make_unique<OrTrigger>(*this);
}
std::vector<std::unique_ptr<BaseTrigger>> OrAsset::MakeChildren() const {
    return MakeAll(*this, m_triggers);
}

// The target is copied out of the asset, so the condition keeps no reference to it.
std::unique_ptr<BaseTrigger> ComboTriggerAsset::Make() const {
    return std::make_unique<ComboTrigger>(*this);
}

std::unique_ptr<BaseTrigger> EnemiesDefeatedAsset::Make() const {
    return std::make_unique<EnemiesDefeatedTrigger>(*this);
}
// Needed although the base class has a `Make()`: the inherited one would build a plain
// `EnemiesDefeatedTrigger` and lose the enemy kinds.
std::unique_ptr<BaseTrigger> SpecificEnemiesDefeatedAsset::Make() const {
    return std::make_unique<SpecificEnemiesDefeatedTrigger>(*this);
}
std::unique_ptr<BaseTrigger> EnemiesDefeatedAsAlienAsset::Make() const {
    return std::make_unique<EnemiesDefeatedAsAlienTrigger>(*this);
}

std::unique_ptr<BaseTrigger> TimedAsset::Make() const {
    return std::make_unique<TimedTrigger>(*this);
}
std::unique_ptr<BaseTrigger> TimeAttackAsset::Make() const {
    return std::make_unique<TimeAttackTrigger>(*this);
}
std::unique_ptr<BaseTrigger> PrismexTokenAsset::Make() const {
    return std::make_unique<PrismexTokenTrigger>(*this);
}
std::unique_ptr<BaseTrigger> DefeatEnemiesInWaveAsset::Make() const {
    return std::make_unique<DefeatEnemiesInWaveTrigger>(*this);
}

}  // namespace Zorbel::Triggers
