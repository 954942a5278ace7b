/*
 * Checks the music volume components against an in-memory mixer, and the random clip player
 * against an audio source. The volume tests step the world by hand, flip the music preference and
 * read the level back, where 0 means on and -80 means off. The preferences are shared by the whole
 * process, so the fixture clears them before and after each test.
 */
#include "core/audio/audio_mixer_manager.h"

#include <gtest/gtest.h>

#include "engine/io/preferences.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Audio;
using Zorbel::Utils::ZorbelPreferences;

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        mixer.exposedParameters = {{"MUSIC_VOLUME", 0.0f}, {"SFX_VOLUME", 0.0f}};
    }
    void TearDown() override { engine::Preferences::ResetForTests(); }

    // The object stays inactive until m_mainMixer is set, so the manager never becomes active
    // without its mixer.
    AudioMixerManager& PlaceHolder() {
        auto& o = world.CreateObject("mixer", nullptr, false);
        auto& m = o.AddComponent<AudioMixerManager>();
        m.m_mainMixer.Reset(&mixer);
        o.SetActive(true);
        return m;
    }
    float Music() const {
        // Starts at 1, which matches neither expected level, so a lookup that leaves v untouched
        // fails the test instead of passing as 0.
        float v = 1.0f;
        mixer.GetFloat("MUSIC_VOLUME", v);
        return v;
    }

    // Declared before the world because members are destroyed in reverse order: the components go
    // first, while the mixer they point to still exists.
    engine::AudioMixer mixer;
    engine::testing::TestWorld world;
};

TEST_F(MixerTest, MusicVolumeFollowsTheSettingAndMuteHoldsOnlyUntilAChange) {
    PlaceHolder();
    auto& scene = world.CreateObject("scene");
    scene.AddComponent<SetMusicVolumeFromPreference>();
    scene.AddComponent<MuteMusicInScene>();
    world.Step();
    EXPECT_FLOAT_EQ(Music(), -80.0f);  // muted at start, after the setting was applied
    ZorbelPreferences::SetMusicEnabled(true);
    EXPECT_FLOAT_EQ(Music(), 0.0f);
    ZorbelPreferences::SetMusicEnabled(false);
    EXPECT_FLOAT_EQ(Music(), -80.0f);
    // Brings the level back to 0 first; otherwise the -80 expected below could be left over from
    // the setting rather than come from the new mute.
    ZorbelPreferences::SetMusicEnabled(true);
    // The scene ends: the mute gives the level back to the setting.
    auto& mute = world.CreateObject("muting");
    mute.AddComponent<MuteMusicInScene>();
    world.Step();
    EXPECT_FLOAT_EQ(Music(), -80.0f);
    world.Destroy(&mute);
    world.Step();
    EXPECT_FLOAT_EQ(Music(), 0.0f);
}

TEST_F(MixerTest, AskingBeforeAHolderIsPlacedMakesAnEmptyOneAndTheLaterHolderRemovesItself) {
    AudioMixerManager* early = AudioMixerManager::Instance();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetSceneObject().Name(), "Audio Mixer Manager (Singleton)");
    EXPECT_EQ(early->MainMixer(), nullptr);
    auto& placed = PlaceHolder();
    // The step below destroys the placed manager, which leaves the plain reference dangling. The
    // Ref can still be asked, and tests false once its object is gone.
    engine::Ref<AudioMixerManager> placedRef(&placed);
    world.Step();
    EXPECT_FALSE(placedRef);
    EXPECT_EQ(AudioMixerManager::Instance(), early);
    world.CreateObject("scene").AddComponent<SetMusicVolumeFromPreference>();
    world.Step();
    ZorbelPreferences::SetMusicEnabled(false);  // skipped silently: the instance has no mixer
    EXPECT_FLOAT_EQ(Music(), 0.0f);             // still the parameter's default, not -80
}

TEST_F(MixerTest, RandomPlayersPickFromTheirListAndAnEmptyListLeavesTheSource) {
    auto& o = world.CreateObject("o");
    auto& source = o.AddComponent<engine::AudioSource>();
    auto& player = o.AddComponent<Zorbel::Utils::PlayRandomClip>();
    player.m_audioSource = engine::Ref<engine::AudioSource>(&source);
    engine::AudioClip a("a", 1.0f), b("b", 1.0f);
    // Runs before any clip is assigned, so a null clip and a silent source show that the empty
    // list changed nothing.
    player.PlayFromArray({});
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.clip.Get(), nullptr);
    player.m_clipsToPlay = {engine::AssetRef<engine::AudioClip>(&a), engine::AssetRef<engine::AudioClip>(&b)};
    player.Play();
    // The pick is random, so either clip is accepted.
    EXPECT_TRUE(source.clip.Get() == &a || source.clip.Get() == &b);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
