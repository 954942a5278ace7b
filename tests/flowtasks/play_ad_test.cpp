/*
 * Plays ads through the PlayAd task and answers them by invoking the controller's static ad event
 * by hand. The constructor brings up a manager and a configured controller, then binds the task's
 * result to the blackboard entry "played". The tests check that an answer ends only the run that
 * asked for it, and that an interrupted run writes nothing.
 */
#include <gtest/gtest.h>

#include "engine/graph/task_host.h"
#include "flowtasks/actions/ad_actions.h"
#include "flowtasks/register_flow_task_types.h"
#include "progression/ads/ad_manager.h"
#include "progression/register_progression_types.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::ActionStatus;
using engine::Variable;
namespace A = Zorbel::GraphTasks::Actions;

// A manager and a live video-ad controller whose status messages the test sends by hand.
class PlayAdTest : public publisher_test::PublisherTest {
  protected:
    PlayAdTest() {
        AdManager::ResetForTests();
        RegisterProgressionTypes(engine::TypeRegistry::Global());
        RegisterFlowTaskTypes(engine::TypeRegistry::Global());
        // The configuration must be served before the controller is activated and waits for it;
        // its GameName matches the gameName set below.
        server.Serve("/freewheel/config.json", 200,
                     R"({"FreewheelConfig":{"GameConfigs":[{"GameName":"Zorbel","KeyValuePairs":[]}]}})");
        engine::SceneObject& m = world.CreateObject("AdManager");
        m.AddComponent<AdManager>();
        engine::SceneObject& c = world.CreateObject("FWController", nullptr, false);
        auto& controller = c.AddComponent<FreeWheelController>();
        controller.gameName = "Zorbel";
        c.SetActive(true);
        // No ad is requested until the controller has its configuration.
        EXPECT_TRUE(StepUntil([&] { return controller.initializedWithConfig; }));

        // Starts as true, so a false written by a failed or replaced request is visible.
        host.GetBlackboard().Add("played", Variable::Bool(true));
        host.Attach(task);
        EXPECT_TRUE(host.Bind(task.saveAs, "played"));
        task.adType.SetValue(AdType::SHOP);
    }
    ~PlayAdTest() override { AdManager::ResetForTests(); }

    bool Played() { return host.GetBlackboard().Find("played")->GetBool(); }

    engine::TaskHost host;
    A::PlayAd task;
};

TEST_F(PlayAdTest, TheAnswerEndsTheRunAndIsSaved) {
    EXPECT_EQ(host.Execute(task), ActionStatus::Running);
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    EXPECT_EQ(task.Status(), ActionStatus::Success);
    EXPECT_TRUE(Played());

    // The same task instance runs again after finishing, without being attached or bound anew.
    host.Execute(task);
    FreeWheelController::onAdEvent.Invoke("REQUEST_FAILED");
    EXPECT_EQ(task.Status(), ActionStatus::Success) << "a failed ad ends with success too";
    EXPECT_FALSE(Played());
}

TEST_F(PlayAdTest, AnAnswerOfAnInterruptedRunLeavesTheNextRunRunning) {
    host.Execute(task);
    task.Interrupt();
    // The new request replaces the pending one, which hears false at once: that answer belongs to
    // the interrupted run.
    EXPECT_EQ(host.Execute(task), ActionStatus::Running);
    // The replaced request answered false; had the task accepted it, "played" would now be false
    // and the new run already over.
    EXPECT_TRUE(Played()) << "the first run's answer wrote nothing";
    FreeWheelController::onAdEvent.Invoke("SHOW_ENDED");
    EXPECT_EQ(task.Status(), ActionStatus::Success);
    EXPECT_TRUE(Played());
}

TEST_F(PlayAdTest, AnAnswerAfterAnInterruptWritesNothing) {
    host.Execute(task);
    task.Interrupt();
    FreeWheelController::onAdEvent.Invoke("REQUEST_FAILED");
    // The late failure neither finishes the interrupted task nor turns "played" to false.
    EXPECT_EQ(task.Status(), ActionStatus::Resting);
    EXPECT_TRUE(Played());
}

}  // namespace
