#pragma once
// Registers the display-ads components under their names.

namespace engine {
class TypeRegistry;
}

void RegisterAdsTypes(engine::TypeRegistry& registry);
