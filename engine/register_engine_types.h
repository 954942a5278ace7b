#pragma once
// The types of the whole engine library, registered into one world's type registry: scene
// objects and components, data assets and templates, and every area's components and assets.

namespace engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
