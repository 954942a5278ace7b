/*
 * Checks when the lifecycle controller passes application events on to the analytics plugin, whose
 * recorded calls and context tables are compared. Activating the controller sets the context and
 * collects at once. Later pauses and resumes are forwarded only after the first two seconds, so
 * the tests step time to either side of that limit. One controller at most stays in use, and it
 * moves to the persistent scene.
 */
#include "publisher/startup/analytics_lifecycle_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/device/device.h"
#include "engine/plugins/analytics.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "publisher/register_publisher_types.h"

namespace {

class AnalyticsLifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterPublisherTypes(engine::TypeRegistry::Global());
        engine::DeviceProfile profile;
        // Supplies the second half of the expected "sdkversion" value, "4.10.0:1.2".
        profile.version = "1.2";
        engine::Device::Get(world).ApplyProfile(profile);
    }

    AnalyticsLifecycleController& MakeController(const std::string& appName = "Zorbel") {
        // Kept inactive until appName is set, because activation already sends the first context
        // table.
        engine::SceneObject& o = world.CreateObject("Analytics", nullptr, false);
        AnalyticsLifecycleController& controller = o.AddComponent<AnalyticsLifecycleController>();
        controller.appName = appName;
        o.SetActive(true);
        return controller;
    }
    // Each change of state is followed by a frame so that the controller hears of the pause before
    // the resume.
    void PauseAndResume() {
        world.SetPaused(true);
        world.Step();
        world.SetPaused(false);
        world.Step();
    }
    static engine::AnalyticsContextData Table(const std::string& appName) {
        return {{"appname", appName}, {"sdkversion", "4.10.0:1.2"}};
    }

    engine::testing::TestWorld world;
    // Declared after `world`, which must exist before the reference can be taken from it.
    engine::Analytics& analytics = engine::Analytics::Get(world);
};

TEST_F(AnalyticsLifecycleTest, CreationSetsContextThenCollectsWithTheContextTable) {
    AnalyticsLifecycleController& controller = MakeController();
    // No frame has been stepped yet, so both calls were made during activation, with the context
    // set before the collection.
    EXPECT_EQ(analytics.Calls().Methods(), (std::vector<std::string>{"setContext", "collectLifecycleData"}));
    EXPECT_EQ(analytics.Collections(), std::vector<engine::AnalyticsContextData>{Table("Zorbel")});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "butt"));
    EXPECT_EQ(controller.GetSceneObject().SceneId(), engine::World::kPersistentScene);
}

TEST_F(AnalyticsLifecycleTest, PauseAndResumeCountOnlyAfterTheFirstTwoSeconds) {
    AnalyticsLifecycleController& controller = MakeController();
    world.StepSeconds(1.0f);
    PauseAndResume();
    // Still the two calls from activation: at about 1 s neither the pause nor the resume is
    // forwarded.
    EXPECT_EQ(analytics.Calls().Calls().size(), 2u);
    EXPECT_FALSE(controller.IsSetContextComplete());

    // 1.0 s and 1.2 s add up to 2.2 s, which is past the two-second limit.
    world.StepSeconds(1.2f);
    ASSERT_TRUE(controller.IsSetContextComplete());
    controller.appName = "Renamed";  // each collect builds its table again
    world.SetPaused(true);
    world.Step();
    EXPECT_EQ(analytics.Calls().Methods().back(), "pauseCollectingLifecycleData");
    world.SetPaused(false);
    world.Step();
    EXPECT_EQ(analytics.Calls().Methods(),
              (std::vector<std::string>{"setContext", "collectLifecycleData", "pauseCollectingLifecycleData",
                                        "collectLifecycleData"}));
    EXPECT_EQ(analytics.Collections(),
              (std::vector<engine::AnalyticsContextData>{Table("Zorbel"), Table("Renamed")}));
}

TEST_F(AnalyticsLifecycleTest, IgnoredPauseCanBeFollowedByAForwardedResume) {
    MakeController();
    world.StepSeconds(1.0f);
    world.SetPaused(true);
    world.StepSeconds(1.5f);
    world.SetPaused(false);
    world.Step();
    EXPECT_EQ(analytics.Calls().Count("pauseCollectingLifecycleData"), 0u);
    // The limit is tested for each event separately. The pause at 1.0 s is dropped, but the resume
    // comes at about 2.5 s and adds a second collection to the one from activation.
    EXPECT_EQ(analytics.Collections().size(), 2u);
}

TEST_F(AnalyticsLifecycleTest, SecondControllerRemovesItselfBeforeAnySdkCall) {
    MakeController();
    world.Step();
    // A Ref turns false when its component is destroyed, so it can be tested after the step, where
    // a plain reference could not be used.
    engine::Ref<AnalyticsLifecycleController> second(MakeController("Again"));
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(analytics.Calls().Count("setContext"), 1u);
    EXPECT_EQ(analytics.Collections().size(), 1u);
    world.StepSeconds(2.5f);
    PauseAndResume();
    // One pause call and one further collection show that just the first controller still
    // responds.
    EXPECT_EQ(analytics.Calls().Count("pauseCollectingLifecycleData"), 1u);
    EXPECT_EQ(analytics.Collections().size(), 2u);
}

}  // namespace
