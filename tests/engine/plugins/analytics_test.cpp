/*
 * Drives the analytics simulation as a game would and reads back the record it keeps. Each test
 * takes the instance that belongs to its own TestWorld, so calls, collections and logs start
 * empty. Calls go in through the public methods and come out in two forms: a list of method names
 * with text arguments, and the tables handed over for collection.
 */
#include "engine/plugins/analytics.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace {

using engine::Analytics;
using engine::testing::TestWorld;

TEST(Analytics, RecordsTheLifecycleCallsWithTheirTablesInOrder) {
    TestWorld world;
    Analytics& analytics = Analytics::Get(world);
    analytics.SetContext();
    analytics.CollectLifecycleData({{"appname", "Zorbel"}, {"sdkversion", "4.10.0:1.2"}});
    EXPECT_TRUE(analytics.IsCollecting());
    analytics.PauseCollectingLifecycleData();
    EXPECT_FALSE(analytics.IsCollecting());
    analytics.CollectLifecycleData({{"appname", "Zorbel"}});

    EXPECT_EQ(analytics.Calls().Methods(),
              (std::vector<std::string>{"setContext", "collectLifecycleData", "pauseCollectingLifecycleData",
                                        "collectLifecycleData"}));
    // Index 0 is setContext, so index 1 is the first collection; its table is flattened to one
    // "key=value" text per entry.
    EXPECT_EQ(analytics.Calls().Calls()[1].args,
              (std::vector<std::string>{"appname=Zorbel", "sdkversion=4.10.0:1.2"}));
    ASSERT_EQ(analytics.Collections().size(), 2u);
    EXPECT_EQ(analytics.Collections()[0].at("sdkversion"), "4.10.0:1.2");
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
}

TEST(Analytics, CollectingBeforeTheContextIsSetIsWarnedAbout) {
    TestWorld world;
    Analytics& analytics = Analytics::Get(world);
    // The early call only warns: the empty table is still stored as a collection.
    analytics.CollectLifecycleData({});
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "before the context was set"), 1u);
    EXPECT_EQ(analytics.Collections().size(), 1u);
}

}  // namespace
