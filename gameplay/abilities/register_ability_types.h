#pragma once

#include "engine/reflect/type_registry.h"

namespace Zorbel::Gameplay {

// The special-ability controller and the abilities of the forms.
void RegisterAbilityTypes(engine::TypeRegistry& registry);

}  // namespace Zorbel::Gameplay
