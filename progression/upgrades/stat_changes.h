#pragma once
// The stat changes upgrades and boosters make: look a stat up by key on the target's
// `CharacterStats` (skip it when either is absent), set the maximum, then the value.

#include <functional>
#include <string_view>

#include "gameplay/combat/stat.h"

namespace engine {
class SceneObject;
}

namespace Zorbel::Upgrades {

// The stat under `key` on the target, or null.
Gameplay::Stat* FindStat(engine::SceneObject& target, std::string_view key);

// maximum := newMax(maximum), then value := maximum.
void SetMaxThenFill(engine::SceneObject& target, std::string_view key,
                    const std::function<float(float)>& newMax);

// maximum := value and value := value.
void SetMaxAndValue(engine::SceneObject& target, std::string_view key, float value);

}  // namespace Zorbel::Upgrades
