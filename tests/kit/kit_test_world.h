#pragma once
// A test world for the kit: its statics reset before and after, its types registered, and a
// RoutineManager object in the scene.

#include <gtest/gtest.h>

#include <functional>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"
#include "kit/kit_statics.h"
#include "kit/register_kit_types.h"
#include "kit/routines/routine_manager.h"

namespace kit_testing {

// Runs callbacks in Update and LateUpdate.
class Driver : public engine::Component {
  public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

struct KitStaticsReset {
    KitStaticsReset() { ResetKitStaticsForTests(); }
    ~KitStaticsReset() { ResetKitStaticsForTests(); }
};

// The type registry belongs to the current world: register once the world exists.
inline bool RegisterTestTypes() {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterKitTypes(engine::TypeRegistry::Global());
    return true;
}

// A world (with the engine's and the kit's types) holding a RoutineManager and a driver object.
struct KitScene {
    engine::testing::TestWorld world;
    bool registered = RegisterTestTypes();
    engine::SceneObject& managerObject = world.CreateObject("RoutineManager");
    RoutineManager& manager = managerObject.AddComponent<RoutineManager>();
    engine::SceneObject& driverObject = world.CreateObject("driver");
    Driver& driver = driverObject.AddComponent<Driver>();
};

class KitTest : public ::testing::Test {
  protected:
    KitStaticsReset reset_;
    KitScene scene_;
    engine::testing::TestWorld& world = scene_.world;
    engine::SceneObject& managerObject = scene_.managerObject;
    RoutineManager& manager = scene_.manager;
    Driver& driver = scene_.driver;
};

}  // namespace kit_testing
