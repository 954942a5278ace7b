/*
 * Applies JSON profiles to a fresh test world and checks the outcome: a valid permissions section
 * must land in the settings of the permission simulation, while a bad one must make the call fail
 * with an error naming that section. A default-constructed JSON value counts as success, but an
 * array at the top level does not.
 */
#include "engine/plugins/plugin_profile.h"

#include <gtest/gtest.h>

#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "engine/testing/test_world.h"

namespace {

TEST(PluginProfile, SectionsConfigureTheirSimulations) {
    engine::testing::TestWorld world;
    const auto plugins = engine::Json::parse(R"({
        "permissions": {"granted": {"android.permission.CAMERA": true}, "grantWhenAsked": false}})");
    std::string error;
    ASSERT_TRUE(engine::TryApplyPluginProfile(world, plugins, error)) << error;
    const auto& settings = engine::PermissionPluginSimulation::Get(world).Settings();
    EXPECT_TRUE(settings.granted.at("android.permission.CAMERA"));
    EXPECT_FALSE(settings.grantWhenAsked);
}

TEST(PluginProfile, ABadSectionIsNamedAndNoSectionIsFine) {
    engine::testing::TestWorld world;
    std::string error;
    EXPECT_TRUE(engine::TryApplyPluginProfile(world, engine::Json(), error));
    // grantWhenAsked expects a boolean, so the number 3 is refused rather than converted.
    EXPECT_FALSE(engine::TryApplyPluginProfile(
        world, engine::Json::parse(R"({"permissions": {"grantWhenAsked": 3}})"), error));
    EXPECT_NE(error.find("permissions"), std::string::npos) << error;
    EXPECT_FALSE(engine::TryApplyPluginProfile(world, engine::Json::parse("[1]"), error));
}

}  // namespace
