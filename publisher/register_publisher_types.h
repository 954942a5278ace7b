#pragma once
// Registers the publisher layer's types, one registration function per folder.

namespace engine {
class TypeRegistry;
}

void RegisterPublisherTypes(engine::TypeRegistry& registry);
