#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every type of the selfie layer: one call per folder.
void RegisterSelfieTypes(engine::TypeRegistry& registry);
