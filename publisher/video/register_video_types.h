#pragma once
// Registers the video-ad components under their names.

namespace engine {
class TypeRegistry;
}

void RegisterVideoTypes(engine::TypeRegistry& registry);
