/*
 * Checks how the combo counter turns the player's combo count into text, style, particle burst,
 * sound and fade. The fixture builds the chain in order, tracker, then meter, then counter, and
 * steps the world once before a test begins. Tests push a count in through the meter, or a kill
 * through the tracker, and read the outcome from the text, the canvas group, the particles and the
 * audio device's record. A new count shows at once, without a step, while the fade needs the clock
 * to advance.
 */
#include "ui/hud/combo_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "gameplay/enemies/combo_meter.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "tests/ui/hud/hud_fixture.h"

namespace {

using namespace hud_test;

// The player's combo meter fed by the wave manager's tracker, and the counter with three styles
// (sizes 10, 20 and 30, each with its own colour and clip) on a step of 5.
class ComboUITest : public HudTest {
  protected:
    void SetUp() override {
        // Registers the component types, so it has to run before any object is made.
        HudTest::SetUp();
        auto& manager = world.CreateObject("wave manager");
        manager.SetTag("WaveManager");
        tracker = &manager.AddComponent<Zorbel::Waves::EnemyTracker>();

        // Kept inactive until the meter has its expiration time, so that it wakes with 2 seconds
        // already set.
        auto& playerObject = world.CreateObject("Player", nullptr, false);
        playerObject.SetTag("MainCamera");
        meter = &playerObject.AddComponent<Zorbel::Gameplay::ComboMeter>();
        meter->m_expirationTimeInSeconds = 2.0f;
        playerObject.SetActive(true);

        auto& effects = world.CreateObject("effects", nullptr, false);
        particles = &effects.AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->loop = false;
        particles->duration = 0.1f;
        particles->startLifetime = 0.1f;
        audio = &effects.AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        effects.SetActive(true);

        auto& object = MakeElement("combo");
        combo = &object.AddComponent<ComboUI>();
        combo->m_stepSize = 5;
        combo->m_particles.Reset(particles);
        combo->m_audioSource.Reset(audio);
        // A new counter comes with styles of its own; left in place, they would sit before the
        // three added here and shift their indexes.
        combo->stepValues.clear();
        for (int i = 0; i < 3; ++i) {
            ComboUIElements style;
            style.fontSize = 10 * (i + 1);
            style.fontColor = colours[i];
            // Burst colours run opposite to text colours: style 0 has red text and a blue burst,
            // style 2 the reverse, and style 1 is green in both.
            style.particleColor = colours[2 - i];
            style.soundClip.Reset(&clips[i]);
            combo->stepValues.push_back(style);
        }
        combo->stepValues[0].soundClip.Reset();
        // Text and CanvasGroup are not added here: both come along with ComboUI.
        text = object.GetComponent<engine::Text>();
        group = object.GetComponent<engine::CanvasGroup>();
        object.SetActive(true);
        world.Step();
    }

    // Matches plays by clip name, so the clips need distinct names. The total keeps growing
    // through a test.
    int Plays(int clip) {
        return static_cast<int>(
            engine::AudioDevice::Get(world).Count(engine::AudioAction::Play, clips[clip].Name()));
    }

    Zorbel::Waves::EnemyTracker* tracker = nullptr;
    Zorbel::Gameplay::ComboMeter* meter = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::AudioSource* audio = nullptr;
    ComboUI* combo = nullptr;
    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Color colours[3] = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};
    engine::AudioClip clips[3] = {{"first", 1.0f}, {"second", 1.0f}, {"third", 1.0f}};
};

// The style index is the count divided by the step: 4 / 5 gives style 0 and 5 / 5 gives style 1.
TEST_F(ComboUITest, EveryStepTakesTheNextStyleWithItsBurstAndSound) {
    meter->SetComboValue(4);
    EXPECT_EQ(text->text, "x 4");
    // The first style's 10 plus the 4 counts since the last step. At 5 that extra is back to zero,
    // leaving the second style's plain 20.
    EXPECT_EQ(text->fontSize, 14) << "counts between steps keep the style";
    EXPECT_FALSE(particles->IsPlaying());

    meter->SetComboValue(5);
    EXPECT_EQ(text->text, "x 5");
    EXPECT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->color, colours[1]);
    EXPECT_EQ(particles->startColor, colours[1]);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_EQ(Plays(1), 1);
}

TEST_F(ComboUITest, CountsPastTheLastStyleRepeatItWithItsBurstAndSound) {
    struct Step {
        int count;
        int style;
        // A running total over the rows, not the plays of one row.
        int thirdClipPlays;
    };
    // 10 / 5 is the last index, 2; 15 and 25 give 3 and 5 and are held at 2. Jumping from 15 to 25
    // passes over 20 but still plays once.
    for (const Step& s : {Step{10, 2, 1}, Step{15, 2, 2}, Step{25, 2, 3}}) {
        SCOPED_TRACE(s.count);
        // Ends the burst of the previous row, so that IsPlaying shows a new one for this count.
        particles->Stop();
        particles->Clear();
        meter->SetComboValue(s.count);
        EXPECT_EQ(text->text, "x " + std::to_string(s.count));
        EXPECT_EQ(text->fontSize, combo->stepValues[s.style].fontSize);
        EXPECT_TRUE(particles->IsPlaying());
        EXPECT_EQ(Plays(2), s.thirdClipPlays);
    }
}

TEST_F(ComboUITest, AResetEmptiesTheTextInTheFirstStyle) {
    meter->SetComboValue(10);
    ASSERT_EQ(text->fontSize, 30);
    meter->SetComboValue(0);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(text->fontSize, 10);
    EXPECT_EQ(text->color, colours[0]);
    EXPECT_EQ(Plays(0), 0) << "a reset plays nothing";
}

// Registering and removing one enemy makes one kill, which takes the combo to 1 and starts the
// fade at full alpha.
TEST_F(ComboUITest, AlphaFallsOverTheExpirationTime) {
    auto& enemy = world.CreateObject("enemy");
    tracker->Register(&enemy);
    tracker->Remove(&enemy);
    ASSERT_EQ(meter->ComboValue(), 1);
    const float killedAt = engine::Time::time();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    world.StepSeconds(1.0f, 0.25f);
    // After 1 of the 2 seconds, alpha is 1 - 1 / 2 = 0.5.
    EXPECT_NEAR(group->alpha(), 1.0f - (engine::Time::time() - killedAt) / 2.0f, 1e-5f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    // 2.5 seconds in total is past the expiration, so the combo itself ends and the text empties.
    world.StepSeconds(1.5f, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(meter->ComboValue(), 0);
    EXPECT_EQ(text->text, "");
}

// With a zero time there is nothing to divide the elapsed time by, and the counter settles on
// invisible.
TEST_F(ComboUITest, NoExpirationTimeGivesNoAlpha) {
    meter->m_expirationTimeInSeconds = 0.0f;
    meter->SetComboValue(3);
    world.Step();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(ComboUITest, UnusableStylesAreReportedOnceAndTheCountStillShows) {
    struct Case {
        const char* name;
        int stepSize;
        bool withStyles;
    };
    for (const Case& c :
         {Case{"step size 0", 0, true}, Case{"negative step", -5, true}, Case{"no styles", 5, false}}) {
        SCOPED_TRACE(c.name);
        // The fixture's own counter hears the same meter, but its styles are usable, so the one
        // error counted below belongs to the new widget.
        world.Logs().Clear();
        auto& object = MakeElement(c.name);
        auto& other = object.AddComponent<ComboUI>();
        other.m_stepSize = c.stepSize;
        if (!c.withStyles) other.stepValues.clear();
        object.SetActive(true);
        world.Step();
        for (int count : {5, 10, 0, 5}) meter->SetComboValue(count);
        EXPECT_EQ(object.GetComponent<engine::Text>()->text, "x 5");
        EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "ComboUI"), 1u);
        // Removes this widget at once, so that it does not react to the counts of the next case.
        engine::DestroyImmediate(&object);
    }
}

}  // namespace
