#pragma once
// The selfie tests' world: a fresh world with every engine, core and selfie type registered and a
// fresh save record, dropped again at the end.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "selfie/register_selfie_types.h"

namespace selfie_testing {

class SelfieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterSelfieTypes(registry);
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::Content& Files() { return engine::Content::Get(world); }

    engine::testing::TestWorld world;
};

}  // namespace selfie_testing
