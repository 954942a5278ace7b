/*
 * Checks two results-screen widgets that react to dispatched game events: one counts a text up to
 * the tokens a level earned, the other hands the level's rating to an animator. For the count-up,
 * the balance is saved, a game-over event ends the level, and a second event starts the count,
 * which then advances as the world is stepped. A widget needs one step after it is made, since
 * that step makes it listen. The shared `completions` counter and the audio device's log record
 * how often counting ended and ticked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/event_dispatcher.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_results.h"
#include "progression/rewards/rewards.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/results/results_widgets.h"

namespace {

using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::UI::Results::CountUpCurrency;
using Zorbel::UI::Results::SetNumStars;

void Dispatch(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

class CountUpCurrencyTest : public ui_screen_test::ScreenTest {
  protected:
    // The level's outcome: the balance went from `start` to `stop`.
    void MakeGameState(int start, int stop) {
        // The difference between the two saved balances is what the level earned: 505 - 500 gives
        // the 5 the tests expect. `start` has to be saved before Reset and `stop` before the
        // event, or the outcome would be measured from the wrong balance.
        engine::SceneObject& object = world.CreateObject("Game State");
        object.SetTag(Zorbel::Gameplay::GAME_STATE_TAG);
        auto& state = object.AddComponent<Zorbel::Gameplay::GameState>();
        Save().SetNumPrismexTokens(start);
        state.Reset();
        world.Step();  // Start: it listens for the end of the level
        Save().SetNumPrismexTokens(stop);
        Dispatch(GameEvents::GAME_OVER_SUCCESS);
    }

    CountUpCurrency& MakeCountUp(float duration) {
        // Built inactive so that the clip, text and duration are all in place before activation
        // wakes the components.
        engine::SceneObject& object = MakeElement("Earned", {540, 960}, nullptr, false);
        text = &object.AddComponent<engine::Text>();
        text->SetText("authored");
        if (!tick) {
            tick = static_cast<engine::AudioClip*>(
                &Files().AddAsset("Audio/Tick", std::make_unique<engine::AudioClip>("Tick", 0.1f)));
        }
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip.Reset(tick);
        source.playOnAwake = false;
        auto& countUp = object.AddComponent<CountUpCurrency>();
        countUp.m_countUpDuration = duration;
        countUp.m_textMesh.Reset(text);
        // Each widget made adds to the same counter, so a test that makes several has to zero it
        // and destroy the old widget.
        countUp.m_onCountUpComplete.AddListener([this] { ++completions; });
        object.SetActive(true);
        world.Step();  // Start: it listens for the count-up event
        return countUp;
    }

    // The count is cumulative, so a later case must compare against an earlier reading instead of
    // zero.
    std::size_t Ticks() { return engine::AudioDevice::Get(world).Count(engine::AudioAction::Play, "Tick"); }

    engine::AudioClip* tick = nullptr;
    engine::Text* text = nullptr;
    int completions = 0;
};

TEST_F(CountUpCurrencyTest, CountsUpOnScaledTimeAndCompletesOnceOnTheFrameShowingTheTotal) {
    MakeGameState(500, 505);
    MakeCountUp(1.0f);
    Dispatch(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION);

    std::vector<std::string> shown;
    std::vector<int> completionsSeen;
    for (int frame = 0; frame < 4; ++frame) {
        world.Step(0.25f);
        shown.push_back(text->text);
        completionsSeen.push_back(completions);
    }
    // 1.25 -> 1, 2.5 -> 2 (halves go to the even neighbour), 3.75 -> 4, 5.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(completionsSeen, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(Ticks(), 4u) << "the tick restarts on every counting frame";

    world.StepFrames(5, 0.25f);
    EXPECT_EQ(text->text, "5");
    EXPECT_EQ(completions, 1) << "counting stopped at completion";
    EXPECT_EQ(Ticks(), 4u);
}

TEST_F(CountUpCurrencyTest, NothingEarnedCompletesAtOnceAndLeavesTheText) {
    struct Case {
        const char* name;
        bool withGameState;
        int start;
        int stop;
    };
    const Case cases[] = {
        {"no level outcome", false, 0, 0},
        {"no tokens earned", true, 500, 500},
        {"tokens lost", true, 500, 490},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's game state would otherwise stay in the world under the same tag,
        // with a stale outcome.
        if (engine::SceneObject* old = world.FindWithTag(Zorbel::Gameplay::GAME_STATE_TAG))
            world.DestroyImmediate(old);
        if (c.withGameState) MakeGameState(c.start, c.stop);
        completions = 0;
        CountUpCurrency& countUp = MakeCountUp(1.0f);
        const std::size_t ticksBefore = Ticks();
        Dispatch(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION);
        // Checked before any step: with nothing to count, completion comes from within the
        // dispatch itself.
        EXPECT_EQ(completions, 1);
        world.StepFrames(6, 0.25f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(text->text, "authored");
        EXPECT_EQ(Ticks(), ticksBefore);
        // A surviving widget would answer the next case's event too and raise the shared counter a
        // second time.
        world.DestroyImmediate(countUp.GetSceneObjectPtr());
    }
}

TEST_F(CountUpCurrencyTest, TimeScaleZeroHoldsTheCount) {
    MakeGameState(500, 505);
    MakeCountUp(1.0f);
    Dispatch(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION);
    world.StepFrames(2, 0.25f);
    ASSERT_EQ(text->text, "2");

    engine::Time::SetTimeScale(0.0f);
    // Eight frames of 0.25 would be 2 seconds, well past the remaining half, if the count ran on
    // unscaled time.
    world.StepFrames(8, 0.25f);
    EXPECT_EQ(text->text, "2");
    EXPECT_EQ(completions, 0);

    engine::Time::SetTimeScale(1.0f);
    // Half the duration had passed before the pause, so two more frames complete it: 0.5 + 0.25 +
    // 0.25 = 1.
    world.StepFrames(2, 0.25f);
    EXPECT_EQ(text->text, "5");
    EXPECT_EQ(completions, 1);
}

TEST_F(CountUpCurrencyTest, ZeroDurationShowsTheTotalOnTheFirstFrame) {
    MakeGameState(500, 505);
    MakeCountUp(0.0f);
    Dispatch(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION);
    // A duration of 0 leaves no time to divide by, yet the first frame has to show the finite
    // total and complete.
    world.Step(0.25f);
    EXPECT_EQ(text->text, "5");
    EXPECT_EQ(completions, 1);
}

class SetNumStarsTest : public ui_screen_test::ScreenTest {
  protected:
    SetNumStarsTest() {
        Files().AddFile("assets/Anim/Stars.asset.json", R"({"type": "engine.AnimatorController", "fields": {
            "parameters": [{"name": "NumStars", "type": "int"}], "states": [{"name": "Idle"}]}})");
        engine::SceneObject& object = world.CreateObject("Stars", nullptr, false);
        object.AddComponent<SetNumStars>();
        // No animator is added by hand; the lookup relies on SetNumStars having brought one along
        // with it.
        animator = object.GetComponent<engine::Animator>();
        animator->SetController(Files().LoadAsset<engine::AnimatorController>("Anim/Stars"));
        object.SetActive(true);
        world.Step();
    }

    engine::Animator* animator = nullptr;
};

TEST_F(SetNumStarsTest, RewardsClaimedSetsTheStarsOfTheResults) {
    Dispatch(GameEvents::REWARDS_CLAIMED);  // no "Results" object yet: nothing changes
    EXPECT_EQ(animator->GetInteger("NumStars"), 0);

    engine::SceneObject& results = world.CreateObject("Results");
    results.SetTag(Zorbel::Rewards::RESULTS_TAG);
    auto& rating = results.AddComponent<Zorbel::Levels::IntermediateLevelRating>();
    rating.IncrementRating();
    rating.IncrementRating();
    Dispatch(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION);
    EXPECT_EQ(animator->GetInteger("NumStars"), 0) << "only the rewards event sets the stars";
    Dispatch(GameEvents::REWARDS_CLAIMED);
    EXPECT_EQ(animator->GetInteger("NumStars"), 2);
}

}  // namespace
