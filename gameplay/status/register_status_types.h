#pragma once
// Registers the status-effect assets and components under their dotted names.

namespace engine {
class TypeRegistry;
}

namespace Zorbel::Gameplay {
void RegisterStatusTypes(engine::TypeRegistry& registry);
}
