#pragma once
// Registers the reward and purchase assets and the shop item component under their dotted names.

namespace engine {
class TypeRegistry;
}

void RegisterRewardsTypes(engine::TypeRegistry& registry);
