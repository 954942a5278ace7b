/*
 * Checks that a message types in and off one character at a time, by running a simulated world in
 * fixed steps and recording what the text showed. MakeTyper sets up the components on an inactive
 * object, and the tests that use it then activate the object to start the typing. The driver's
 * late-update hook appends to shown and sounds together, so the two lists line up by index. The
 * last test calls the UTF-8 helpers directly, without a world.
 */
#include "kit/behaviours/typer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;
using Texts = std::vector<std::string>;

constexpr float kDt = 0.125f;

class TyperTest : public KitTest {
  protected:
    engine::AudioClip clip{"tick", 100.0f};
    engine::SceneObject& object = world.CreateObject("menu", nullptr, false);
    engine::Text& text = object.AddComponent<engine::Text>();
    engine::AudioSource* source = nullptr;
    Typer* typer = nullptr;
    // Every shown text when it changes, and the one-shots sounding by then.
    Texts shown;
    std::vector<int> sounds;

    Typer& MakeTyper(const std::string& msg, bool withSource = true) {
        if (withSource) {
            source = &object.AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
        }
        text.SetText("placeholder");
        typer = &object.AddComponent<Typer>();
        typer->msg = msg;
        typer->startDelay = 0.25f;
        typer->typeDelay = 0.25f;
        typer->typeSound = &clip;
        driver.onLateUpdate = [this] {
            // A text that stays the same over several frames is recorded once, so shown lists
            // changes and does not depend on the frame rate.
            if (!shown.empty() && shown.back() == text.text) return;
            shown.push_back(text.text);
            sounds.push_back(source ? source->OneShotsPlaying() : 0);
        };
        return *typer;
    }
};

TEST_F(TyperTest, TypesInCharacterByCharacterWithASoundEach) {
    struct Case {
        const char* msg;
        Texts expected;
    };
    // The second message is 6 bytes but 3 characters (1, 2 and 3 bytes long), so it must take as
    // many steps as "abc" and never show half a character.
    const Case cases[] = {
        {"abc", {"placeholder", "", "a", "ab", "abc"}},
        {"a\xC3\xB1\xE2\x82\xAC", {"placeholder", "", "a", "a\xC3\xB1", "a\xC3\xB1\xE2\x82\xAC"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        MakeTyper(c.msg);
        object.SetActive(true);
        world.StepSeconds(3.0f, kDt);
        EXPECT_EQ(shown, c.expected);
        // The empty text already comes with a sound, hence 1 at index 1. Earlier one-shots are
        // still counted as playing, so the numbers add up.
        EXPECT_EQ(sounds, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(text.text, c.msg) << "the last step shows the whole message";
        // The text component is reused by the next case, but MakeTyper adds a new typer and
        // source, so the old ones have to go first.
        engine::DestroyImmediate(typer);
        engine::DestroyImmediate(source);
        object.SetActive(false);
        shown.clear();
        sounds.clear();
    }
}

TEST_F(TyperTest, ManagerAlternatesTypingOffSilentlyAndBackIn) {
    MakeTyper("abc");
    auto& manager = object.AddComponent<TyperManager>();
    object.SetActive(true);
    ASSERT_EQ(manager.typer.Get(), typer);
    world.StepSeconds(3.0f, kDt);

    manager.BeginMenu();  // menu off: types in again
    EXPECT_TRUE(manager.menuOn);
    world.StepSeconds(3.0f, kDt);
    manager.BeginMenu();
    EXPECT_FALSE(manager.menuOn);
    world.StepSeconds(3.0f, kDt);
    EXPECT_EQ(shown, (Texts{"placeholder", "", "a", "ab", "abc", "", "a", "ab", "abc", "ab", "a", ""}));
    // Two type-ins of four sounds each make 8, and the three typing-off steps leave that count
    // alone.
    EXPECT_EQ(sounds.back(), 8) << "typing off plays nothing";
}

TEST_F(TyperTest, BeginMenuDuringTypeInStopsIt) {
    MakeTyper("abc");
    auto& manager = object.AddComponent<TyperManager>();
    manager.menuOn = true;
    object.SetActive(true);
    while (text.text != "a") world.Step(kDt);
    manager.BeginMenu();
    world.StepSeconds(3.0f, kDt);
    // Typing off starts from the whole message, not from the "a" reached so far, so "abc" follows
    // "a" directly.
    EXPECT_EQ(shown, (Texts{"placeholder", "", "a", "abc", "ab", "a", ""}));
    EXPECT_EQ(sounds.back(), 2);
}

TEST_F(TyperTest, WithoutAnAudioSourceItTypesAndLogsOneError) {
    MakeTyper("abc", false);
    object.SetActive(true);
    world.StepSeconds(3.0f, kDt);
    EXPECT_EQ(text.text, "abc");
    // Typing "abc" takes four steps that would each play a sound, yet the missing source is
    // reported once.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "no audio source"), 1u);
}

TEST_F(TyperTest, ManagerWithoutATyperLogsAnError) {
    auto& manager = world.CreateObject("empty").AddComponent<TyperManager>();
    manager.BeginMenu();
    EXPECT_FALSE(manager.menuOn);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "no typer"));
}

TEST(TyperCharactersTest, CountsAndCutsUtf8ByCharacter) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("a\xC3\xB1\xE2\x82\xAC"), 3u);
    EXPECT_EQ(FirstCharacters("a\xC3\xB1\xE2\x82\xAC", 2), "a\xC3\xB1");
    EXPECT_EQ(FirstCharacters("abc", 0), "");
    // A count beyond the length, 7 of 3 here, returns the whole string.
    EXPECT_EQ(FirstCharacters("abc", 7), "abc");
}

}  // namespace
