#pragma once
// `DamageInfo`: one hit: its amount before the target's modifiers, its element and what dealt it.

#include "core/enums.h"
#include "engine/core/object.h"

namespace Zorbel::Gameplay {

struct DamageInfo {
    float DamageAmount = 0.0f;
    Elements DamageType = Elements::NORMAL;
    engine::Ref<engine::Object> DamageSource;
};

}  // namespace Zorbel::Gameplay
