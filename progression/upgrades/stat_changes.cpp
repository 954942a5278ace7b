/*
 * Finds a stat by key and rewrites its maximum and value, doing nothing when the target lacks the
 * stat. Both setters go through FindStat.
 */
#include "progression/upgrades/stat_changes.h"

#include "engine/scene/scene_object.h"
#include "gameplay/combat/character_stats.h"

namespace Zorbel::Upgrades {

Gameplay::Stat* FindStat(engine::SceneObject& target, std::string_view key) {
    auto* stats = target.GetComponent<Gameplay::CharacterStats>();
    if (!stats) return nullptr;
    Gameplay::StatRef stat;
    if (!stats->GetStat(key, stat)) return nullptr;
    return stat.get();
}

void SetMaxThenFill(engine::SceneObject& target, std::string_view key,
                    const std::function<float(float)>& newMax) {
    Gameplay::Stat* stat = FindStat(target, key);
    if (!stat) return;
    // The maximum has to go first, because the value setter clamps: filling a stat of 100 before
    // raising it to 150 would leave the value at 100.
    stat->SetMax(newMax(stat->Max()));
    stat->SetValue(stat->Max());
}

void SetMaxAndValue(engine::SceneObject& target, std::string_view key, float value) {
    Gameplay::Stat* stat = FindStat(target, key);
    if (!stat) return;
    stat->SetMax(value);
    stat->SetValue(value);
}

}  // namespace Zorbel::Upgrades
