#pragma once
// Registers the kit's drop-in lifetime, trigger, visual, link and sound behaviours.

#include "engine/reflect/type_registry.h"

void RegisterKitBehaviourTypes(engine::TypeRegistry& registry);
