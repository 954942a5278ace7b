/*
 * Checks that input scripts are read from JSON text or a file within fixed bounds, and that a
 * player turns their events into input at the right frames. The reading tests look at the parsed
 * events, or at the error text when a script is refused. The playing tests parse a script, then
 * repeat one frame: the player is advanced to the current time, which injects what is due, and the
 * world is stepped so that the injected input becomes readable state. The frame time is kept by
 * the fixture and grows only after each step.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/testing/test_world.h"

namespace {

using engine::InputScript;
using engine::InputScriptEvent;
using engine::KeyCode;
using engine::TouchPhase;

TEST(InputScriptReadTest, ReadsEveryKindOfEventInOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(engine::TryParseInputScript(R"({"events": [
        {"time": 0.5, "tap": {"x": 540, "y": 960}},
        {"time": 1, "key": "Escape"},
        {"time": 2, "gyro": {"x": 10, "y": 20, "z": 0}},
        {"time": 2, "acceleration": {"x": 0, "y": -1, "z": 0.5}}]})",
                                            script, error))
        << error;
    // The last two events share the time 2: equal times are accepted and keep their order in the
    // text, while going back in time is refused.
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].kind, InputScriptEvent::Kind::Tap);
    EXPECT_DOUBLE_EQ(script.events[0].time, 0.5);
    EXPECT_FLOAT_EQ(script.events[0].position.x, 540.0f);
    EXPECT_FLOAT_EQ(script.events[0].position.y, 960.0f);
    EXPECT_EQ(script.events[1].kind, InputScriptEvent::Kind::Key);
    EXPECT_EQ(script.events[1].key, KeyCode::Escape);
    EXPECT_EQ(script.events[2].kind, InputScriptEvent::Kind::Gyro);
    EXPECT_FLOAT_EQ(script.events[2].vector.y, 20.0f);
    EXPECT_EQ(script.events[3].kind, InputScriptEvent::Kind::Acceleration);
    EXPECT_FLOAT_EQ(script.events[3].vector.z, 0.5f);
}

TEST(InputScriptReadTest, RefusesMalformedScriptsNamingTheFieldAndKeepsTheOutput) {
    struct Case {
        const char* text;
        const char* error;  // a part of the error line
    };
    // Each row breaks one rule, and its expected part names the place, such as "events[0].gyro.z".
    // The last row is cut-off JSON; its empty part is found in every string, so there only the
    // check for a non-empty error counts.
    const std::vector<Case> cases = {
        {R"([])", "not an object"},
        {R"({"events": {}})", "'events' is missing or not a list"},
        {R"({"events": [], "extra": 1})", "field 'extra' is not known"},
        {R"({"events": [{"tap": {"x": 1, "y": 2}}]})", "events[0]: field 'time' is missing"},
        {R"({"events": [{"time": -1, "key": "A"}]})", "events[0].time: out of range"},
        {R"({"events": [{"time": 1e9, "key": "A"}]})", "events[0].time: out of range"},
        {R"({"events": [{"time": "1", "key": "A"}]})", "events[0].time: not a finite number"},
        {R"({"events": [{"time": 1}]})", "needs exactly one of"},
        {R"({"events": [{"time": 1, "key": "A", "tap": {"x": 1, "y": 2}}]})", "needs exactly one of"},
        {R"({"events": [{"time": 1, "swipe": 1}]})", "events[0]: field 'swipe' is not known"},
        {R"({"events": [{"time": 1, "key": "Hyper"}]})", "events[0].key: not a key name"},
        {R"({"events": [{"time": 1, "key": "None"}]})", "events[0].key: not a key name"},
        {R"({"events": [{"time": 1, "tap": {"x": 1}}]})", "events[0].tap: field 'y' is missing"},
        {R"({"events": [{"time": 1, "tap": {"x": 1, "y": 2, "z": 3}}]})",
         "events[0].tap: field 'z' is not known"},
        {R"({"events": [{"time": 1, "gyro": {"x": 1, "y": 2, "z": 1e7}}]})",
         "events[0].gyro.z: out of range"},
        {R"({"events": [{"time": 2, "key": "A"}, {"time": 1, "key": "B"}]})",
         "events[1].time: earlier than the event before it"},
        {R"({"events": [)", ""},
    };
    for (const Case& c : cases) {
        InputScript script;
        // One event is placed in the output beforehand, so that a refused script which cleared or
        // extended it would show in the size afterwards.
        script.events.push_back(InputScriptEvent{});
        std::string error;
        EXPECT_FALSE(engine::TryParseInputScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_FALSE(error.empty()) << c.text;
        EXPECT_EQ(script.events.size(), 1u) << c.text;
    }
}

TEST(InputScriptReadTest, RefusesScriptsOverTheBounds) {
    std::string error;
    InputScript script;
    // Spaces between brackets are valid JSON, so the text is well formed and can be refused only
    // for its size, which is the limit plus the 14 characters around the spaces.
    const std::string big = R"({"events": [)" + std::string(engine::kMaxInputScriptBytes, ' ') + "]}";
    EXPECT_FALSE(engine::TryParseInputScript(big, script, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;

    std::string many = R"({"events": [)";
    // The loop includes the limit itself, which makes exactly one event too many.
    for (std::size_t i = 0; i <= engine::kMaxInputScriptEvents; ++i)
        many += std::string(i ? "," : "") + R"({"time":0,"key":"A"})";
    many += "]}";
    // If the text also passed the byte limit, the size check could refuse it first and the count
    // would go untested.
    ASSERT_LE(many.size(), engine::kMaxInputScriptBytes);
    EXPECT_FALSE(engine::TryParseInputScript(many, script, error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST(InputScriptReadTest, LoadsAFileAndRefusesAMissingOrOversizedOneBeforeReadingIt) {
    engine::testing::TestWorld world;
    const std::filesystem::path folder = engine::Files::PersistentDataPath();
    const std::filesystem::path good = folder / "good.json", big = folder / "big.json";
    // Both streams are temporaries, closed at the end of their statements, so the contents are on
    // disk before loading starts.
    std::ofstream(good) << R"({"events": [{"time": 0, "key": "Space"}]})";
    // One byte over the limit. Spaces alone are no valid script either, so the "larger than" text
    // is what shows that the size was the reason.
    std::ofstream(big) << std::string(engine::kMaxInputScriptBytes + 1, ' ');
    InputScript script;
    std::string error;
    EXPECT_TRUE(engine::TryLoadInputScript(good, script, error)) << error;
    EXPECT_EQ(script.events.size(), 1u);
    EXPECT_FALSE(engine::TryLoadInputScript(big, script, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_FALSE(engine::TryLoadInputScript(folder / "none.json", script, error));
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
}

// Plays scripts against a test world in steps of 0.1 s. The world is declared before the input
// reference, which is obtained from it.
class InputScriptPlayTest : public ::testing::Test {
  protected:
    InputScript Parse(const char* text) {
        InputScript script;
        std::string error;
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(engine::TryParseInputScript(text, script, error)) << error;
        return script;
    }
    // One frame of 0.1 s: the player is advanced to the frame's time, then the frame runs.
    void Frame(engine::InputScriptPlayer& player) {
        // Advancing has to come before the step: injected events become state during a step, so
        // the other order would show them one frame late.
        player.Advance(input, now);
        world.Step(0.1f);
        now += 0.1;
    }
    engine::testing::TestWorld world;
    engine::InputSystem& input = engine::InputSystem::Get(world);
    // Adding 0.1 three times in double gives slightly more than 0.3, so an event at 0.3 is due in
    // the fourth frame and not the fifth.
    double now = 0.0;
};

TEST_F(InputScriptPlayTest, ATapBeginsAtItsTimeAndEndsTheNextFrame) {
    engine::InputScriptPlayer player(Parse(R"({"events": [{"time": 0.2, "tap": {"x": 30, "y": 40}}]})"));
    std::vector<int> touches;
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        Frame(player);
        touches.push_back(engine::Input::touchCount());
        if (engine::Input::touchCount() > 0) phases.push_back(engine::Input::GetTouch(0).phase);
    }
    // The frames start at 0, 0.1, 0.2, 0.3 and 0.4. The tap at 0.2 begins in the third, ends in
    // the fourth, where it still counts as a touch, and is gone in the fifth.
    EXPECT_EQ(touches, (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_TRUE(player.IsFinished());
}

TEST_F(InputScriptPlayTest, KeysDueInOneFrameArePlayedOneAFrameInTheirOrder) {
    engine::InputScriptPlayer player(Parse(R"({"events": [
        {"time": 0, "key": "A"}, {"time": 0, "key": "B"}, {"time": 0, "acceleration": {"x": 0, "y": 1, "z": 0}}]})"));
    Frame(player);
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(engine::Input::GetKeyDown(KeyCode::B));
    // B is due but still waiting, since one frame plays only one key.
    EXPECT_FALSE(player.IsFinished());
    Frame(player);
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::B));
    // A's release, B's press and the sensor reading behind it all fit in this frame: only a second
    // key has to wait.
    EXPECT_EQ(player.PlayedCount(), 3u);
    Frame(player);
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::B));
    EXPECT_FALSE(engine::Input::anyKey());
    // With every event played, the script still had B's release to deliver, which this frame did.
    EXPECT_TRUE(player.IsFinished());
}

TEST_F(InputScriptPlayTest, SensorReadingsHoldUntilTheNextOne) {
    engine::InputScriptPlayer player(Parse(R"({"events": [
        {"time": 0.1, "acceleration": {"x": 0.5, "y": 0, "z": 0}},
        {"time": 0.3, "acceleration": {"x": -0.5, "y": 0, "z": 0}}]})"));
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Frame(player);
        xs.push_back(input.Acceleration().x);
    }
    // The first frame comes before any reading and shows zero. The reading of 0.1 then lasts
    // through the third frame, until the one of 0.3 replaces it in the fourth.
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 0.5f, 0.5f, -0.5f, -0.5f}));
}

}  // namespace
