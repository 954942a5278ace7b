#pragma once
// Registers the start-up scene components (logo screens, intro movie, timed image, analytics
// lifecycle) under their names.

namespace engine {
class TypeRegistry;
}

void RegisterStartupTypes(engine::TypeRegistry& registry);
