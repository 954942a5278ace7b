/*
 * Reads and writes the game's preferences through their static accessors and checks the stored
 * keys, the change events and the components that follow a setting. The stored values are shared
 * state, so the fixture clears them around each test. In the component tests an object is built
 * inactive, its fields are set, and activation plus one world step lets it apply the current
 * value. Later writes reach it through the change event without another step.
 */
#include "core/settings/zorbel_preferences.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/settings/preference_components.h"
#include "engine/io/preferences.h"
#include "engine/testing/test_world.h"

namespace {

using namespace Zorbel::Utils;

class SettingsTest : public ::testing::Test {
  protected:
    // Cleared on both sides of a test: defaults must be read from a store without keys, and
    // nothing written here may leak into the next test.
    void SetUp() override { engine::Preferences::ResetForTests(); }
    void TearDown() override { engine::Preferences::ResetForTests(); }

    struct Recorder : engine::Lifetime {
        std::vector<bool> seen;
        void On(bool v) { seen.push_back(v); }
    };
    engine::testing::TestWorld world;
};

TEST_F(SettingsTest, FirstReadsWriteTheirDefaults) {
    EXPECT_FALSE(ZorbelPreferences::AutoAttackEnabled());
    // The fallback 7 would come back if the key were missing, so a result of 0 shows that the read
    // above stored its default.
    EXPECT_EQ(engine::Preferences::GetInt("AUTO_ATTACK_ENABLED", 7), 0);
    EXPECT_TRUE(ZorbelPreferences::MusicEnabled());
    EXPECT_EQ(engine::Preferences::GetInt("MUSIC_ENABLED"), 1);
    // This setting has not been read yet in this test, and a key appears only with the first read
    // or write.
    EXPECT_FALSE(engine::Preferences::HasKey("SFX_ENABLED"));
}

TEST_F(SettingsTest, WritesRaiseTheEventAlsoForAnUnchangedValue) {
    Recorder r;
    ZorbelPreferences::AddPreferenceChangedListener(Preferences::MUSIC_ENABLED, &r, &Recorder::On);
    ZorbelPreferences::SetPreferenceEnabled(Preferences::MUSIC_ENABLED, true);
    // The second write repeats the stored value and must still raise the event, hence two entries
    // in the list. The false written after the removal must not become a third.
    ZorbelPreferences::SetPreferenceEnabled(Preferences::MUSIC_ENABLED, true);
    ZorbelPreferences::RemovePreferenceChangedListener(Preferences::MUSIC_ENABLED, &r, &Recorder::On);
    ZorbelPreferences::SetPreferenceEnabled(Preferences::MUSIC_ENABLED, false);
    EXPECT_EQ(r.seen, (std::vector<bool>{true, true}));
}

TEST_F(SettingsTest, ToggleOnAFreshStoreFlipsTheDefault) {
    Recorder r;
    ZorbelPreferences::AddPreferenceChangedListener(Preferences::AR_ENABLED, &r, &Recorder::On);
    // No key exists yet, so the toggle starts from the default, which is on, and stores 0. The
    // fallback 9 below tells a stored 0 from a missing key.
    ZorbelPreferences::TogglePreferenceEnabled(Preferences::AR_ENABLED);
    EXPECT_EQ(engine::Preferences::GetInt("AR_ENABLED", 9), 0);
    EXPECT_EQ(r.seen, (std::vector<bool>{false}));
    ZorbelPreferences::RemovePreferenceChangedListener(Preferences::AR_ENABLED, &r, &Recorder::On);
}

TEST_F(SettingsTest, ValuesOutsideTheEnumerationDoNothing) {
    const auto bad = static_cast<Preferences>(9);
    EXPECT_FALSE(ZorbelPreferences::IsPreferenceEnabled(bad));
    ZorbelPreferences::SetPreferenceEnabled(bad, true);
    EXPECT_EQ(ZorbelPreferences::EventFor(bad), nullptr);
}

TEST_F(SettingsTest, ObjectEnabledByPreferenceShowsItsObjectWhileTheRuleHolds) {
    auto& target = world.CreateObject("target");
    auto& holder = world.CreateObject("holder", nullptr, false);
    auto& c = holder.AddComponent<ObjectEnabledByPreference>();
    c.m_preference = Preferences::SFX_ENABLED;
    // The object is shown while the preference equals this value. Effects start on, so true does
    // not match false and the target is hidden; turning effects off makes them equal and shows it.
    c.m_isEnabledWhen = false;
    c.m_object = engine::Ref<engine::SceneObject>(&target);
    holder.SetActive(true);
    world.Step();
    EXPECT_FALSE(target.ActiveSelf());  // effects are on by default
    ZorbelPreferences::SetSFXEnabled(false);
    EXPECT_TRUE(target.ActiveSelf());
    world.Destroy(&holder);
    world.Step();
    // A holder that was still subscribed would hide the target here, because the preference no
    // longer equals false.
    ZorbelPreferences::SetSFXEnabled(true);
    EXPECT_TRUE(target.ActiveSelf());  // unsubscribed with its destruction
}

TEST_F(SettingsTest, BehaviourEnabledByPreferenceFollowsTheSetting) {
    struct Dummy : engine::Component {};
    auto& o = world.CreateObject("o", nullptr, false);
    auto& dummy = o.AddComponent<Dummy>();
    auto& c = o.AddComponent<BehaviourEnabledByPreference>();
    c.m_preference = Preferences::AUTO_ATTACK_ENABLED;
    c.m_isEnabledWhen = true;
    c.m_behaviour = engine::Ref<engine::Component>(&dummy);
    o.SetActive(true);
    world.Step();
    EXPECT_FALSE(dummy.Enabled());
    ZorbelPreferences::SetAutoAttackEnabled(true);
    EXPECT_TRUE(dummy.Enabled());
}

}  // namespace
