/*
 * Checks how a controller is built from JSON text, both directly through TryFromText and as a
 * content asset. A good text must come out resolved, with the names of states and parameters
 * turned into indices and the events sorted by time. A bad text must be refused with a telling
 * message. Behaviour types are looked up by their registered names, so the fixture registers them
 * before any text is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/content/content.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"

namespace {

using engine::AnimatorController;

// Adds nothing to its base, since these tests only need a type that can be found under a
// registered name.
class NoteBehaviour : public engine::StateMachineBehaviour {};

class AnimatorControllerTest : public ::testing::Test {
  protected:
    // The registry is global and this runs before each test, so the same types are registered
    // again every time and registration has to accept repeats.
    void SetUp() override {
        engine::RegisterAnimTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().Register<NoteBehaviour, engine::StateMachineBehaviour>(
            "Test.NoteBehaviour");
    }
    engine::testing::TestWorld world;
};

TEST_F(AnimatorControllerTest, ReadsStatesTransitionsEventsAndBehaviours) {
    AnimatorController c;
    std::string error;
    // The input is arranged so that a lazy reader would fail: the default state is the second one,
    // so its index is 1 and not 0, the event at 1.5 is written before the one at 0.5, and N gives
    // its type as the number 2 where Go uses a word.
    ASSERT_TRUE(AnimatorController::TryFromText(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "N", "type": 2, "defaultInt": 4}],
      "defaultState": "B",
      "states": [
        {"name": "A", "length": 2, "events": [{"time": 1.5, "function": "Late", "arg": "text"},
                                              {"time": 0.5, "function": "Early", "arg": 0.25}]},
        {"name": "B", "behaviours": [{"type": "Test.NoteBehaviour"}],
         "transitions": [{"destination": "A", "conditions": [{"parameter": "N", "mode": "equals", "threshold": 4}]}]}
      ]
    })",
                                                c, error))
        << error;
    EXPECT_TRUE(c.IsResolved());
    EXPECT_EQ(c.DefaultStateIndex(), 1);
    EXPECT_EQ(c.parameters[1].type, engine::AnimatorParameterType::Int);
    EXPECT_EQ(c.parameters[1].defaultInt, 4);
    // Events are kept in time order, with their arguments.
    ASSERT_EQ(c.states[0].events.size(), 2u);
    EXPECT_EQ(c.states[0].events[0].function, "Early");
    EXPECT_EQ(c.states[0].events[0].arg.value.kind, engine::ArgKind::Float);
    EXPECT_EQ(c.states[0].events[1].arg.value.text, "text");
    // The transition names A and its condition names N; after resolving they hold the positions 0
    // and 1 in the lists of states and parameters.
    EXPECT_EQ(c.states[1].transitions[0].destinationIndex, 0);
    EXPECT_EQ(c.states[1].transitions[0].conditions[0].parameterIndex, 1);
    EXPECT_EQ(c.states[1].behaviours[0].type, "Test.NoteBehaviour");
}

// One refused text. The name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores, as GoogleTest requires.
struct BadController {
    const char* name;
    const char* json;
    const char* error;  // a part of the message
};

// Derives from the controller fixture to get its type registration, so a case fails for the reason
// it names and not for a missing setup.
class BadControllerTest : public AnimatorControllerTest,
                          public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, IsRefusedWithAReasonAndLeavesTheTargetAlone) {
    AnimatorController c;
    // A value set beforehand shows that a failed read writes nothing to the target, not even the
    // parts that were read before the error.
    c.defaultState = "kept";
    std::string error;
    EXPECT_FALSE(AnimatorController::TryFromText(GetParam().json, c, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(c.defaultState, "kept");
    EXPECT_FALSE(c.IsResolved());
}

// Each text breaks one rule and keeps the rest valid, so the expected message can only come from
// that rule. UnknownDestination, for example, has an exit time, or it could be refused as a
// transition that never fires, and UnknownParameter leads back to the existing state A. In
// EventOutsideClip the event at 2 lies beyond a length of 1. A new case should be kept as narrow,
// and its expected text short enough to survive small changes of wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadController{"NotJson", "{states", "not valid JSON"},
        BadController{"NotAnObject", "[]", "is a JSON object"},
        BadController{"NoStates", R"({"states": []})", "no states"},
        BadController{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
        BadController{"UnknownDefault", R"({"defaultState": "Z", "states": [{"name": "A"}]})",
                      "'Z' does not exist"},
        BadController{
            "UnknownDestination",
            R"({"states": [{"name": "A", "transitions": [{"destination": "B", "hasExitTime": true}]}]})",
            "unknown state 'B'"},
        BadController{"UnknownParameter",
                      R"({"states": [{"name": "A", "transitions": [{"destination": "A",
                          "conditions": [{"parameter": "P", "mode": "if"}]}]}]})",
                      "unknown parameter 'P'"},
        BadController{"ModeDoesNotFitType",
                      R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A",
                          "transitions": [{"destination": "A", "conditions": [{"parameter": "F", "mode": "equals"}]}]}]})",
                      "mode its type does not take"},
        BadController{"NeverFires", R"({"states": [{"name": "A", "transitions": [{"destination": "A"}]}]})",
                      "neither a condition nor an exit time"},
        BadController{"EventOutsideClip",
                      R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
                      "outside its clip"},
        BadController{"ZeroLength", R"({"states": [{"name": "A", "length": 0}]})", "length above 0"},
        BadController{"UnregisteredBehaviour",
                      R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
                      "unregistered state behaviour 'Nope'"},
        BadController{"BadParameterType",
                      R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})",
                      "expected a parameter type"},
        BadController{"BadArgument",
                      R"({"states": [{"name": "A", "events": [{"time": 0, "function": "F", "arg": [1]}]}]})",
                      "expected an event argument"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimatorControllerTest, LoadsAsAContentAssetAndResolvesThere) {
    // Assets are added under their full path but loaded without the leading folder and the file
    // extension, so the first file is asked for as Anim/Hero.
    engine::Content& content = engine::Content::Get(world);
    content.AddFile("assets/Anim/Hero.asset.json", R"({"type": "engine.AnimatorController", "fields": {
        "parameters": [{"name": "Jump", "type": "trigger"}],
        "states": [{"name": "Idle", "loop": true,
                    "transitions": [{"destination": "Leap", "conditions": [{"parameter": "Jump", "mode": "if"}]}]},
                   {"name": "Leap", "length": 1.5}]}})");
    content.AddFile("assets/Anim/Broken.asset.json", R"({"type": "engine.AnimatorController", "fields": {
        "states": [{"name": "Idle", "transitions": [{"destination": "Gone", "hasExitTime": true}]}]}})");

    auto* hero = content.LoadAsset<AnimatorController>("Anim/Hero");
    ASSERT_NE(hero, nullptr);
    // Loading resolves the controller by itself; the test makes no separate call for it.
    EXPECT_TRUE(hero->IsResolved());
    EXPECT_EQ(hero->FindState("Leap"), 1);

    auto* broken = content.LoadAsset<AnimatorController>("Anim/Broken");
    // Unlike TryFromText, which returns false, a load with a bad reference still yields an object.
    // Callers have to ask IsResolved, as a null check does not catch this, and the reason goes to
    // the log.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsResolved());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "unknown state 'Gone'"));
}

}  // namespace
