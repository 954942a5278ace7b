#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the selfie screen's states, state holder and tracking assist.
void RegisterScreenTypes(engine::TypeRegistry& registry);
