#pragma once
// A fresh world with the engine, core, gameplay, progression and flow-task types registered, the
// hub and the publisher settings reset, and a task host whose routines run on a scene object.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/graph/task_host.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/component.h"
#include "engine/testing/test_world.h"
#include "flowtasks/register_flow_task_types.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/ads/ad_manager.h"
#include "progression/register_progression_types.h"
#include "publisher/publisher_settings.h"
#include "publisher/register_publisher_types.h"

namespace flowtasks_test {

// Hosts the routines of the tasks under test.
class RoutineHolder : public engine::Component {};

class FlowTaskTest : public ::testing::Test {
  protected:
    FlowTaskTest() {
        Globals::ResetForTests();
        AdManager::ResetForTests();
        PublisherSettings::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterPublisherTypes(registry);
        RegisterProgressionTypes(registry);
        RegisterFlowTaskTypes(registry);
    }
    ~FlowTaskTest() override {
        AdManager::ResetForTests();
        PublisherSettings::ResetForTests();
        Globals::ResetForTests();
    }

    engine::testing::TestWorld world;
    engine::SceneObject& agent = world.CreateObject("agent");
    RoutineHolder& holder = agent.AddComponent<RoutineHolder>();
    engine::TaskHost host{&holder, &agent};
};

}  // namespace flowtasks_test
