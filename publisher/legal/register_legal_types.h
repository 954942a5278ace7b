#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the legal agreement gate's scene components.
void RegisterLegalTypes(engine::TypeRegistry& registry);
