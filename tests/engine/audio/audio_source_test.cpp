/*
 * Drives AudioSource components in a simulated world and checks two things: what a source reports
 * about itself (time, playing state, one-shot count) and what AudioDevice recorded for it. The
 * source tests build their source through the fixture and assign a clip; those about duration then
 * step the world and compare the elapsed seconds with the clip's length. The last test needs no
 * world: it sets, reads and clears exposed parameters on a bare AudioMixer.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/clock.h"
#include "engine/testing/test_world.h"

namespace {

using engine::AudioAction;
using engine::AudioClip;
using engine::AudioSource;

class AudioSourceTest : public ::testing::Test {
  protected:
    // The object is created inactive so that `playOnAwake` is already set when SetActive(true)
    // enables the component. On an active object the flag would come too late for the first
    // enable. No clip is assigned here, so even with the flag set nothing plays yet.
    AudioSource& MakeSource(bool playOnAwake = false) {
        engine::SceneObject& object = world.CreateObject("Speaker", nullptr, false);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.playOnAwake = playOnAwake;
        object.SetActive(true);
        return source;
    }

    engine::testing::TestWorld world;
    // Initialised from `world`, so it must stay declared after it; members are built in
    // declaration order.
    engine::AudioDevice& device = engine::AudioDevice::Get(world);
    AudioClip tick{"Tick", 1.0f};
    AudioClip boom{"Boom", 0.5f};
    AudioClip chime{"Chime", 0.3f};
};

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.Play();
    world.StepSeconds(0.6f);
    EXPECT_NEAR(source.time(), 0.6f, 1e-3f);

    source.Play();
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(source.isPlaying()) << "1.2 s after the first start, but only 0.6 s after the restart";
    // 0.6 + 0.5 = 1.1 s since the restart, which is past the 1.0 s length of Tick.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device.Count(AudioAction::Play, "Tick"), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.loop = true;
    source.Play();
    source.PlayOneShot(&boom);
    source.PlayOneShot(&chime, 0.5f);
    EXPECT_EQ(source.OneShotsPlaying(), 2);

    source.Play();
    EXPECT_EQ(source.OneShotsPlaying(), 2) << "restarting the clip leaves the one-shots sounding";

    world.StepSeconds(0.4f);
    EXPECT_EQ(source.OneShotsPlaying(), 1) << "the chime ended at 0.3 s";
    // 0.4 + 0.2 = 0.6 s, which is past the 0.5 s of Boom, the longer of the two one-shots.
    world.StepSeconds(0.2f);
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    EXPECT_TRUE(source.isPlaying()) << "the looping clip goes on";

    ASSERT_EQ(device.Count(AudioAction::PlayOneShot), 2u);
    // Records are in call order: 0 is the first Play, 1 the boom, 2 the chime started with scale
    // 0.5, and 3 the restart.
    EXPECT_FLOAT_EQ(device.Records()[2].volume, 0.5f) << "the one-shot's volume scale is recorded";
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.Play();
    source.PlayOneShot(&boom);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    // One call to Stop gives one record, although it ended both a clip and a one-shot.
    EXPECT_EQ(device.Count(AudioAction::Stop), 1u);
}

TEST_F(AudioSourceTest, ThePitchScalesHowLongAClipSounds) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.pitch = 2.0f;
    source.Play();
    // At pitch 2 the 1.0 s clip lasts 0.5 s: 0.4 s is still inside it, and the further 0.2 s
    // reaches 0.6 s.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(source.isPlaying());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SoundKeepsRealTimeWhileTheGameIsPaused) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&boom);
    engine::Time::SetTimeScale(0.0f);
    source.Play();
    // Boom lasts 0.5 s, so it can end within this step only if the zero time scale does not hold
    // it back.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsItAndEnablingPlaysOnAwake) {
    AudioSource& source = MakeSource(true);
    source.clip.Reset(&tick);
    EXPECT_FALSE(source.isPlaying()) << "there was no clip when it was enabled";

    source.GetSceneObject().SetActive(false);
    source.GetSceneObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // The component's own switch counts as an enable just as the object's does, and it starts the
    // clip again.
    source.SetEnabled(false);
    source.SetEnabled(true);
    // One Play from reactivating the object and one from re-enabling the component. The first
    // activation had no clip and left no record.
    EXPECT_EQ(device.Count(AudioAction::Play), 2u);
    source.playOnAwake = false;
    source.GetSceneObject().SetActive(false);
    source.GetSceneObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(&boom);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device.Records().size(), 0u);
    // One warning for each refused call, Play and PlayOneShot, and neither reaches the device.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "cannot play"), 2u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndRecordedWithTheOutputGroup) {
    engine::AudioMixerGroup music;
    music.SetName("Music");
    AudioSource& source = MakeSource();
    source.clip.Reset(&tick);
    source.outputAudioMixerGroup.Reset(&music);
    source.SetVolume(1.5f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.volume(), 0.0f);
    // A value inside the 0 to 1 range, so the record below must show it unchanged.
    source.SetVolume(0.25f);

    source.Play();
    ASSERT_EQ(device.Records().size(), 1u);
    const engine::AudioRecord& r = device.Records().front();
    EXPECT_EQ(r.object, "Speaker");
    EXPECT_EQ(r.clip, "Tick");
    EXPECT_EQ(r.group, "Music");
    EXPECT_FLOAT_EQ(r.volume, 0.25f);
    EXPECT_EQ(r.source.Get(), &source);
}

TEST(AudioMixerTest, ExposedParametersAreSetAndReadInDecibels) {
    engine::AudioMixer mixer;
    mixer.exposedParameters = {{"MUSIC_VOLUME", 0.0f}, {"SFX_VOLUME", -5.0f}};
    // A value that no parameter holds, so a read that leaves it untouched can be told from one
    // that wrote.
    float value = 123.0f;

    EXPECT_TRUE(mixer.GetFloat("SFX_VOLUME", value));
    EXPECT_EQ(value, -5.0f) << "the stored default";
    EXPECT_TRUE(mixer.SetFloat("MUSIC_VOLUME", -80.0f));
    EXPECT_TRUE(mixer.GetFloat("MUSIC_VOLUME", value));
    EXPECT_EQ(value, -80.0f);
    // Clearing drops the -80 set above and brings back the 0.0 from `exposedParameters`; the
    // parameter itself stays readable.
    EXPECT_TRUE(mixer.ClearFloat("MUSIC_VOLUME"));
    EXPECT_TRUE(mixer.GetFloat("MUSIC_VOLUME", value));
    EXPECT_EQ(value, 0.0f);

    value = 123.0f;
    EXPECT_FALSE(mixer.SetFloat("VOICE_VOLUME", -10.0f));
    EXPECT_FALSE(mixer.GetFloat("VOICE_VOLUME", value));
    EXPECT_EQ(value, 123.0f) << "an unknown name leaves the output alone";
}

}  // namespace
