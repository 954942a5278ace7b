#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the camera look, the reference attitude, the device switches and the rear camera.
void RegisterCameraTypes(engine::TypeRegistry& registry);
