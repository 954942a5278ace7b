/*
 * Checks components that open links, change scenes and play sounds, by reading what the engine
 * recorded: opened URLs, log entries, the active scene and the number of one-shot sounds on each
 * source. The sound fixture builds a manager with a chosen number of sources plus a separate main
 * one, and the static AudioManager calls then reach it without a reference. Routines for repeated
 * and delayed sounds are put in routine slots and advanced by stepping the world, with game time
 * stopped to show that they wait in real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "kit/behaviours/link_behaviours.h"
#include "kit/behaviours/sound_behaviours.h"
#include "kit/routines/routine_manager.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

// An exact binary fraction, so 0.375 s is 3 frames and half a second is 4.
constexpr float kDt = 0.125f;

class LinkBehavioursTest : public KitTest {};

TEST_F(LinkBehavioursTest, OpenUrlPointsOnlyTheHostAtStagingWhenTheSwitchIsOn) {
    // Missing stands for an empty reference to the switch component, which has to behave like Off.
    enum class Switch { On, Off, Missing };
    struct Case {
        const char* url;
        Switch sw;
        const char* opened;
    };
    // Within the host every "www" is replaced, even inside a word, so wwwshop becomes stagingshop.
    // User info before the @, port, path, query and fragment stay as they are, and a URL without a
    // scheme is still recognised as starting with its host.
    const Case cases[] = {
        {"https://www.example.com/shop", Switch::On, "https://staging.example.com/shop"},
        {"https://www.example.com/www/page?q=www#www", Switch::On,
         "https://staging.example.com/www/page?q=www#www"},
        {"http://www.wwwshop.com", Switch::On, "http://staging.stagingshop.com"},
        {"https://user.www@www.example.com:8080/www", Switch::On,
         "https://user.www@staging.example.com:8080/www"},
        {"www.example.com/www", Switch::On, "staging.example.com/www"},
        {"https://example.com/www", Switch::On, "https://example.com/www"},
        {"https://www.example.com/www", Switch::Off, "https://www.example.com/www"},
        {"https://www.example.com/www", Switch::Missing, "https://www.example.com/www"},
    };
    engine::SceneObject& object = world.CreateObject("links");
    auto& opener = object.AddComponent<OpenURL>();
    auto& staging = object.AddComponent<IsStaging>();
    auto& opened = engine::Device::Get(world).application.openedUrls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        staging.staging = c.sw == Switch::On;
        opener.staging =
            c.sw == Switch::Missing ? engine::Ref<IsStaging>() : engine::Ref<IsStaging>(&staging);
        opener.openURL(c.url);
        // Has to stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.opened);
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, c.opened));
    }
    // One entry for each case shows that no call opened a URL twice.
    EXPECT_EQ(opened.size(), std::size(cases));
}

TEST_F(LinkBehavioursTest, ChangeSceneLabelsItsButtonAndLoadsTheScene) {
    auto& scenes = engine::SceneManager::Get(world);
    scenes.AddScene("scenes/Arena.scene.json", R"({"objects": []})");
    engine::SceneObject& button = world.CreateObject("button");
    engine::SceneObject& label = world.CreateObject("label", &button.GetTransform());
    auto& text = label.AddComponent<engine::Text>();
    auto& change = button.AddComponent<ChangeScene>();
    change.TargetScene = "Arena";
    // The label takes its text in this step, after TargetScene was assigned.
    world.Step(kDt);
    EXPECT_EQ(text.text, "Arena");
    change.SwitchScene();
    world.Step(kDt);
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Arena");

    auto& bare = world.CreateObject("bare").AddComponent<ChangeScene>();
    bare.TargetScene = "Arena";
    world.Step(kDt);  // no text below: nothing to label
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

class SoundBehavioursTest : public KitTest {
  protected:
    engine::AudioClip clip{"beep", 100.0f};
    std::vector<engine::AudioSource*> sources;
    engine::AudioSource* main = nullptr;

    AudioManager& MakeManager(int sourceCount, float volume = 0.5f) {
        // Built inactive so that the manager wakes with its sources, main source and volume
        // already in place; on activation it passes the volume on to the sources.
        engine::SceneObject& object = world.CreateObject("audio", nullptr, false);
        auto& manager = object.AddComponent<AudioManager>();
        for (int i = 0; i < sourceCount; ++i) {
            auto& s = object.AddComponent<engine::AudioSource>();
            s.playOnAwake = false;
            // Stored in the same order as in the manager's list, so an index in Playing() is also
            // the manager's source index.
            sources.push_back(&s);
            manager.audioSources.emplace_back(&s);
        }
        // Left out of both lists, so PlayAudio does not cycle onto it and Playing() does not count
        // it.
        main = &object.AddComponent<engine::AudioSource>();
        main->playOnAwake = false;
        manager.mainAudioSource = *main;
        manager.volume = volume;
        object.SetActive(true);
        return manager;
    }
    std::vector<int> Playing() const {
        std::vector<int> out;
        for (auto* s : sources) out.push_back(s->OneShotsPlaying());
        return out;
    }
};

TEST_F(SoundBehavioursTest, PlayAudioCyclesThroughTheSourcesAtTheManagersVolume) {
    MakeManager(3);
    for (auto* s : sources) EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    // Each call moves on by one source; the fourth call wraps to the first, which then has two
    // sounds at once.
    const std::vector<std::vector<int>> after = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 1, 1}};
    for (const auto& expected : after) {
        AudioManager::PlayAudio(&clip, 1.5f);
        EXPECT_EQ(Playing(), expected);
    }
    EXPECT_FLOAT_EQ(sources[0]->pitch, 1.5f);
    AudioManager::PlayAudio(nullptr);
    EXPECT_EQ(Playing(), (std::vector<int>{2, 1, 1})) << "no clip plays nothing";
}

TEST_F(SoundBehavioursTest, PlayAudioMainRestartsTheMainSource) {
    auto& manager = MakeManager(1, 0.25f);
    AudioManager::PlayAudioMain(&clip, 0.5f);
    AudioManager::PlayAudioMain(&clip, 0.75f);
    EXPECT_EQ(main->OneShotsPlaying(), 1) << "stopped before each sound";
    EXPECT_FLOAT_EQ(main->pitch, 0.75f);
    EXPECT_FLOAT_EQ(main->volume(), 0.25f);
    EXPECT_EQ(Playing(), (std::vector<int>{0}));
    manager.mainAudioSource.Reset();
    AudioManager::PlayAudioMain(&clip);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "no main audio source"));
}

TEST_F(SoundBehavioursTest, WithoutAManagerOrSourcesNothingPlays) {
    AudioManager::PlayAudio(&clip);
    AudioManager::PlayAudioMain(&clip);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "no sound manager"), 2u);
    // A manager with an empty source list gives the same warning as having no manager, raising the
    // count from 2 to 3.
    MakeManager(0);
    AudioManager::PlayAudio(&clip);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "no sound manager"), 3u);
}

TEST_F(SoundBehavioursTest, RepeatedAndDelayedPlayersWaitRealSecondsInASlot) {
    MakeManager(2);
    RoutineManager::Item repeated;
    // The first repeat plays as soon as the routine is put in the slot, before any step, and takes
    // source 0.
    repeated.SetValue(AudioManager::PlayAudioRepeated(&clip, 3, 0.5f));
    EXPECT_EQ(Playing(), (std::vector<int>{1, 0}));
    RoutineManager::Item delayed;
    delayed.SetValue(AudioManager::PlayAudioDelayed(&clip, 1.0f));
    RoutineManager::Item none;
    none.SetValue(AudioManager::PlayAudioRepeated(&clip, 0, 0.5f));
    // Stopping game time leaves real time as the only thing that can end the waits. The repeats
    // are due at 0, 0.5 and 1.0 s and the delayed sound at 1.0 s, so 0.375 s shows one sound, 0.75
    // s two, and the end four spread over two sources.
    engine::Time::SetTimeScale(0.0f);
    world.StepSeconds(0.375f, kDt);
    EXPECT_EQ(Playing(), (std::vector<int>{1, 0})) << "nothing before the first half second, even paused";
    world.StepSeconds(0.375f, kDt);
    EXPECT_EQ(Playing(), (std::vector<int>{1, 1})) << "the second repeat, not yet the delayed sound";
    world.StepSeconds(3.0f, kDt);
    EXPECT_EQ(Playing(), (std::vector<int>{2, 2}))
        << "three repeats and the delayed sound; none for zero repeats";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SoundBehavioursTest, DelayedPlayerOutsideASlotGoesOnAfterOneFrame) {
    MakeManager(1);
    // Started directly on the driver instead of in a slot, the 10 s wait is not kept: the sound is
    // playing after two frames, 0.25 s, and one warning is logged.
    driver.StartRoutine(AudioManager::PlayAudioDelayed(&clip, 10.0f));
    world.StepFrames(2, kDt);
    EXPECT_EQ(Playing(), (std::vector<int>{1}));
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 1u);
}

TEST_F(SoundBehavioursTest, RandomAudioPlaysAClipOfItsListOnItsOwnSource) {
    // A fixed seed makes the picks repeatable.
    engine::Random::InitState(3);
    engine::AudioClip other{"boop", 100.0f};
    engine::SceneObject& object = world.CreateObject("random", nullptr, false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& player = object.AddComponent<RandomAudioManager>();
    // The player finds the source on its own object by the time activation ends, so the source is
    // added first.
    object.SetActive(true);
    EXPECT_EQ(player.audioSource.Get(), &source);
    player.PlayRandom();
    EXPECT_EQ(source.OneShotsPlaying(), 0) << "an empty list plays nothing";
    player.audioClips = {&clip, &other};
    // Both clips play on the same source, so the total is 5 whichever clips are picked.
    for (int i = 0; i < 5; ++i) player.PlayRandom();
    EXPECT_EQ(source.OneShotsPlaying(), 5);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
