/*
 * Declares the ad components' registration, needing only a forward-declared registry.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAdPolicyTypes(engine::TypeRegistry& registry);
