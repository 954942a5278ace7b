#pragma once
// Registers the publisher layer's scene components under their names.

namespace engine {
class TypeRegistry;
}

void RegisterPublisherTypes(engine::TypeRegistry& registry);
