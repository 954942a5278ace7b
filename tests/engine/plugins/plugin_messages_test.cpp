/*
 * Tests the queue through which plug-ins reach the scene. Messages and callbacks are posted with
 * an optional delay, wait in the queue, and are delivered when a later frame reaches its message
 * phase, which comes before the components' Update. A message is addressed by object name and
 * method name and needs an active object; a callback may instead name an owner whose death cancels
 * it. The receivers note the frame of each arrival, so most checks compare frame numbers counted
 * from the first step as frame 1.
 */
#include "engine/plugins/plugin_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "tests/engine/plugins/message_receiver.h"

namespace {

using engine::LogLevel;
using engine::PluginDelay;
using engine::PluginMessages;
using engine::testing::TestWorld;
using engine_plugins_test::MessageReceiver;

// Runs `onUpdate` in its Update, to post from inside a frame.
class Poster : public engine::Component {
  public:
    std::function<void()> onUpdate;

  protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class PluginMessagesTest : public ::testing::Test {
  protected:
    TestWorld world;
    PluginMessages& queue = PluginMessages::Get(world);
};

TEST_F(PluginMessagesTest, MessagesPostedInAFrameArriveInOrderInTheNextFramesMessagePhase) {
    MessageReceiver& receiver = MessageReceiver::Create(world, "Bridge");
    Poster& poster = world.CreateObject("poster").AddComponent<Poster>();
    poster.onUpdate = [&] {
        // Update runs every frame; the guard limits posting to frame 1, so the second step
        // delivers without adding new entries.
        if (engine::Time::frameCount() != 1) return;
        queue.Post("Bridge", "OnMessage", "first");
        // The callback sits between two messages to show that both kinds share one order. It notes
        // itself with a fixed false for afterUpdate, so that check says something only about the
        // two messages.
        queue.PostCallback([&] {
            receiver.received.push_back({"callback", "", engine::Time::frameCount(), false});
        });
        queue.Post("Bridge", "OnMessage", "second");
    };

    world.Step();
    EXPECT_TRUE(receiver.received.empty()) << "nothing arrives inside the frame that posted";
    world.Step();

    ASSERT_EQ(receiver.received.size(), 3u);
    EXPECT_EQ(receiver.received[0].text, "first");
    EXPECT_EQ(receiver.received[1].method, "callback");
    EXPECT_EQ(receiver.received[2].text, "second");
    for (const auto& m : receiver.received) {
        EXPECT_EQ(m.frame, 2);
        EXPECT_FALSE(m.afterUpdate) << m.text << " must arrive in the message phase, before Update";
    }
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(PluginMessagesTest, AMessagePostedWhileMessagesAreDeliveredWaitsForTheNextFrame) {
    MessageReceiver& receiver = MessageReceiver::Create(world, "Bridge");
    receiver.onMessage = [&](const std::string&, const std::string& text) {
        // Only "ping" is answered; replying to every text would post a new message each frame.
        if (text == "ping") queue.Post("Bridge", "OnMessage", "pong");
    };
    // Posted outside a frame, so the very first step delivers it.
    queue.Post("Bridge", "OnMessage", "ping");

    world.Step();
    EXPECT_EQ(receiver.Texts(), (std::vector<std::string>{"ping"}));
    world.Step();
    EXPECT_EQ(receiver.Texts(), (std::vector<std::string>{"ping", "pong"}));
    EXPECT_EQ(receiver.received[1].frame, 2);
}

TEST_F(PluginMessagesTest, DelaysCountFramesAndUnscaledSeconds) {
    struct Case {
        const char* name;
        PluginDelay delay;
        std::int64_t frame;  // stepped at 0.02 s with time scale 0
    };
    // All are posted before frame 1. Two frames of delay add to the usual next frame, 1 + 2 = 3.
    // For 0.05 s, frame 2 has reached only 0.04 s and frame 3 reaches 0.06 s. Half a second is 25
    // × 0.02 s, and rounding in the float sum must not push it to frame 26. In the last case the
    // seconds would allow frame 1, but the four frames hold it until 5.
    const Case cases[] = {
        {"none", {}, 1},
        {"two frames", PluginDelay::Frames(2), 3},
        {"between frames", PluginDelay::Seconds(0.05f), 3},
        {"half a second of float frame times", PluginDelay::Seconds(0.5f), 25},
        {"both: the later one counts", PluginDelay{4, 0.01f}, 5},
    };
    MessageReceiver& receiver = MessageReceiver::Create(world, "Bridge");
    // With scaled time standing still, a delay in seconds can end only if it counts unscaled time.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : cases) queue.Post("Bridge", "OnMessage", c.name, c.delay);

    world.StepFrames(30, 0.02f);

    ASSERT_EQ(receiver.received.size(), std::size(cases));
    // Entries are found by text because arrival order differs from the table: "both" comes in
    // frame 5, ahead of the half second in frame 25.
    for (const Case& c : cases) {
        auto it = std::find_if(receiver.received.begin(), receiver.received.end(),
                               [&](const auto& m) { return m.text == c.name; });
        ASSERT_NE(it, receiver.received.end()) << c.name;
        EXPECT_EQ(it->frame, c.frame) << c.name;
    }
}

TEST_F(PluginMessagesTest, EntriesDueTogetherArriveInTheOrderTheyBecameDue) {
    MessageReceiver& receiver = MessageReceiver::Create(world, "Bridge");
    // Posted in the reverse of their due order, so delivery by posting order would give "late"
    // first.
    queue.Post("Bridge", "OnMessage", "late", PluginDelay::Seconds(0.3f));
    queue.Post("Bridge", "OnMessage", "early", PluginDelay::Seconds(0.1f));

    world.Step(0.5f);  // one long frame: both are due

    EXPECT_EQ(receiver.Texts(), (std::vector<std::string>{"early", "late"}));
}

TEST_F(PluginMessagesTest, AMessageNoActiveObjectCanTakeIsDroppedWithAWarning) {
    struct Case {
        const char* name;
        const char* object;
        const char* method;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown object", "Nobody", "OnMessage", "no active object named 'Nobody'"},
        {"inactive object", "Sleeping", "OnMessage", "no active object named 'Sleeping'"},
        {"unknown method", "Bridge", "OnSomethingElse", "no component of 'Bridge' has that method"},
    };
    MessageReceiver& bridge = MessageReceiver::Create(world, "Bridge");
    MessageReceiver& sleeping = MessageReceiver::Create(world, "Sleeping");
    // The object still exists with a fitting method; being inactive is enough to hide it from the
    // lookup by name.
    sleeping.GetSceneObject().SetActive(false);
    for (const Case& c : cases) queue.Post(c.object, c.method, "hello");
    // Posted behind the three undeliverable messages, to show that dropping them does not stop the
    // rest of the queue.
    queue.Post("Bridge", "OnMessage", "still delivered");

    world.Step();

    for (const Case& c : cases) {
        EXPECT_EQ(world.Logs().CountContaining(LogLevel::Warning, c.logged), 1u) << c.name;
    }
    EXPECT_TRUE(sleeping.received.empty());
    EXPECT_EQ(bridge.Texts(), (std::vector<std::string>{"still delivered"}));
}

TEST_F(PluginMessagesTest, ACallbackWhoseOwnerDiedIsSkipped) {
    Poster& owner = world.CreateObject("owner").AddComponent<Poster>();
    int runs = 0;
    queue.PostCallback([&] { ++runs; }, &owner);
    // The owner dies between posting and delivery. The entry is still taken off the queue when
    // due, but its function is not run.
    world.DestroyImmediate(&owner.GetSceneObject());

    world.Step();

    EXPECT_EQ(runs, 0);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
