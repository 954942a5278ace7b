/*
 * Gives each mission test a clean start: the globals, which hold the save record, are reset before
 * and after it, so balances and unlocks cannot leak between tests. A derived fixture calls this
 * SetUp before loading assets, because the types they name must be registered by then.
 */
#pragma once
// Shared set-up of the mission tests: a world with every type registered and the hub reset, and
// quick makers of feed entries.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "core/xml/mission.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"

namespace missions_test {

class MissionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterGameplayTypes(registry);
        RegisterProgressionTypes(registry);
    }
    void TearDown() override { Globals::ResetForTests(); }

    Zorbel::Save::SaveData& Save() { return Globals::SaveData(); }

    engine::testing::TestWorld world;
    // Declared after the world because its initializer uses it, and members are initialized in
    // declaration order.
    engine::Content& content = engine::Content::Get(world);
};

inline Zorbel::XML::Mission DefeatEnemies(int count, Zorbel::XML::Reward reward) {
    return Zorbel::XML::Mission(Zorbel::XML::Goal::MakeDefeatEnemiesGoal(count, Zorbel::XML::Reward()),
                                std::move(reward));
}

}  // namespace missions_test
