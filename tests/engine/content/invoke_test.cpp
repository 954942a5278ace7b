/*
 * Checks delayed and repeated calls made by method name through engine::Invoke and
 * InvokeRepeating, and their cancelling. A Ticker component records the frame of each call while
 * the test world advances in fixed steps, so each due time can be worked out as a frame number.
 * The tests cover scaled time, calls requested during Update, long frames, refused requests, and
 * what does or does not end a pending call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/invoke.h"
#include "engine/testing/test_world.h"

namespace {

using engine::testing::TestWorld;

// Counts calls by name, with the frame each came in.
class Ticker : public engine::Component {
  public:
    std::vector<std::int64_t> tickFrames;
    int booms = 0;
    bool invokeFromUpdate = false;
    int* outsideCount = nullptr;  // readable after this component is gone
    void Tick() {
        tickFrames.push_back(engine::Time::frameCount());
        if (outsideCount) ++*outsideCount;
    }
    void Boom() { ++booms; }
    // Registered but takes an argument, which a delayed call cannot supply; the refusal test
    // relies on it.
    void Aim(int) {}
    void Update() override {
        // The flag is cleared before the request, so one setting leads to one call and not one per
        // frame.
        if (invokeFromUpdate) {
            invokeFromUpdate = false;
            engine::Invoke(*this, "Tick", 0.0f);
        }
    }
    static void Reflect(engine::TypeBuilder<Ticker>& t) {
        t.Method("Tick", &Ticker::Tick).Method("Boom", &Ticker::Boom).Method("Aim", &Ticker::Aim);
    }
};

class InvokeTest : public ::testing::Test {
  protected:
    // The ticker member is built before SetUp runs, so its component exists before this
    // registration. The names must be known by the first Invoke, which looks methods up by name.
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().Register<Ticker, engine::Component>("Tests.Ticker");
    }
    TestWorld world;  // steps of 0.02 s
    Ticker& ticker = world.CreateObject("ticker").AddComponent<Ticker>();
};

TEST_F(InvokeTest, InvokeFiresOnceWhenScaledTimeReachesTheDelay) {
    ASSERT_TRUE(engine::Invoke(ticker, "Tick", 0.1f));
    EXPECT_TRUE(engine::IsInvoking(ticker, "Tick"));
    world.StepFrames(4);  // time 0.08
    EXPECT_TRUE(ticker.tickFrames.empty());
    world.Step();  // time 0.10
    // 0.1 s at 0.02 s per step is reached on step 5, and frames count from 1.
    EXPECT_EQ(ticker.tickFrames, std::vector<std::int64_t>{5});
    world.StepFrames(10);
    EXPECT_EQ(ticker.tickFrames.size(), 1u);
    EXPECT_FALSE(engine::IsInvoking(ticker));
}

TEST_F(InvokeTest, ZeroDelayFromUpdateFiresInTheSameFrame) {
    world.Step();
    ticker.invokeFromUpdate = true;
    world.Step();
    // Update asks during frame 2 and the call lands in frame 2, so due calls must run after Update
    // within a frame.
    EXPECT_EQ(ticker.tickFrames, std::vector<std::int64_t>{2});
}

TEST_F(InvokeTest, RepeatingKeepsItsRateAndStopsWhileTimeScaleIsZero) {
    ASSERT_TRUE(engine::InvokeRepeating(ticker, "Tick", 0.0f, 0.05f));
    world.StepFrames(10);  // times 0.02 .. 0.20: due at 0, 0.05, 0.10, 0.15, 0.20
    // Due times follow the schedule, not the frame a call landed in. The call due at 0.05 runs at
    // 0.06 in frame 3, and the next is still due at 0.10 in frame 5; counting from 0.06 would give
    // 0.11 and frame 6.
    EXPECT_EQ(ticker.tickFrames, (std::vector<std::int64_t>{1, 3, 5, 8, 10}));

    engine::Time::SetTimeScale(0.0f);
    // Twenty steps add no scaled time, so nothing falls due, yet the request stays pending and
    // resumes below.
    world.StepFrames(20);
    EXPECT_EQ(ticker.tickFrames.size(), 5u);
    EXPECT_TRUE(engine::IsInvoking(ticker, "Tick"));

    engine::Time::SetTimeScale(1.0f);
    world.StepFrames(3);  // time 0.26: due at 0.25
    EXPECT_EQ(ticker.tickFrames.size(), 6u);
}

TEST_F(InvokeTest, LongFramesCatchUpOnRepeats) {
    ASSERT_TRUE(engine::InvokeRepeating(ticker, "Tick", 0.1f, 0.1f));
    world.Step(0.3f);  // the clock clamps a frame to 1/3 s: due at 0.1, 0.2 and 0.3
    // One frame makes all three calls, so missed repeats are neither dropped nor spread over later
    // frames.
    EXPECT_EQ(ticker.tickFrames.size(), 3u);
}

TEST_F(InvokeTest, BadRequestsAreRefusedWithAnError) {
    struct Case {
        const char* method;
        float rate;
        const char* logged;
    };
    const Case cases[] = {
        {"Tick", 0.0f, "rate"},
        {"Tick", -1.0f, "rate"},
        {"Missing", 1.0f, "Missing"},
        {"Aim", 1.0f, "argument"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier one cannot satisfy the check.
        world.Logs().Clear();
        EXPECT_FALSE(engine::InvokeRepeating(ticker, c.method, 0.0f, c.rate)) << c.method << c.rate;
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, c.logged)) << c.method << c.rate;
    }
    EXPECT_FALSE(engine::Invoke(ticker, "Missing", 0.0f));
    // The delay was zero, so a request that had been scheduled despite the refusal would have
    // fired within these steps.
    world.StepFrames(5);
    EXPECT_TRUE(ticker.tickFrames.empty());
}

TEST_F(InvokeTest, CancelledOnDestroyAndByNameButNotByDisabling) {
    // Due at 0.01, 0.03, 0.05 and so on, which gives one call per 0.02 s step and keeps the counts
    // below easy to follow.
    ASSERT_TRUE(engine::InvokeRepeating(ticker, "Tick", 0.01f, 0.02f));
    ASSERT_TRUE(engine::InvokeRepeating(ticker, "Boom", 0.01f, 0.02f));
    ticker.SetEnabled(false);
    ticker.GetSceneObject().SetActive(false);
    // Both the component and its object are off here, and still each method runs once per step.
    world.StepFrames(2);
    EXPECT_EQ(ticker.tickFrames.size(), 2u);
    EXPECT_EQ(ticker.booms, 2);

    engine::CancelInvoke(ticker, "Boom");
    world.StepFrames(2);
    EXPECT_EQ(ticker.tickFrames.size(), 4u);
    EXPECT_EQ(ticker.booms, 2);

    // Destruction requested this frame already ends the calls.
    int otherTicks = 0;
    Ticker& other = world.CreateObject("other").AddComponent<Ticker>();
    // The count lives in the test because the component may be gone when it is read after Destroy.
    other.outsideCount = &otherTicks;
    ASSERT_TRUE(engine::InvokeRepeating(other, "Tick", 0.01f, 0.02f));
    // The clock stands at 0.08, so the first call is due at 0.09 and this step to 0.10 makes it.
    world.Step();
    EXPECT_EQ(otherTicks, 1);
    world.Destroy(&other.GetSceneObject());
    world.StepFrames(3);
    EXPECT_EQ(otherTicks, 1);
    EXPECT_FALSE(engine::IsInvoking(ticker, "Boom"));
    EXPECT_TRUE(engine::IsInvoking(ticker, "Tick"));
}

}  // namespace
