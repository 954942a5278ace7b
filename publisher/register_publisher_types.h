#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every type of the publisher layer: one call per folder.
void RegisterPublisherTypes(engine::TypeRegistry& registry);
