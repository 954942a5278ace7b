/*
 * Checks boolean helpers on top of the integer preferences: true and false are written as 1 and 0,
 * a non-zero integer reads as true and an absent key reads as false. SetBool and ToggleBool return
 * the new value, so the tests compare both the result and the raw integer. The store is shared by
 * the process, so the fixture resets it around each test.
 */
#include "core/settings/player_preferences_extension.h"

#include <gtest/gtest.h>

#include "engine/io/preferences.h"
#include "engine/testing/test_world.h"

namespace {

using Zorbel::Utils::PlayerPreferencesExtension;
using Prefs = engine::Preferences;

class PlayerPreferencesExtensionTest : public ::testing::Test {
  protected:
    PlayerPreferencesExtensionTest() { Prefs::ResetForTests(); }
    ~PlayerPreferencesExtensionTest() override { Prefs::ResetForTests(); }
    engine::testing::TestWorld world;
};

TEST_F(PlayerPreferencesExtensionTest, BooleansAreStoredAsOneAndZero) {
    EXPECT_TRUE(PlayerPreferencesExtension::SetBool("A", true));
    EXPECT_EQ(Prefs::GetInt("A", -1), 1);
    EXPECT_FALSE(PlayerPreferencesExtension::SetBool("A", false));
    EXPECT_EQ(Prefs::GetInt("A", -1), 0);
    EXPECT_FALSE(PlayerPreferencesExtension::GetBool("missing"));
    // Reading an absent key must not create it.
    EXPECT_FALSE(Prefs::HasKey("missing"));
    Prefs::SetInt("B", -3);
    EXPECT_TRUE(PlayerPreferencesExtension::GetBool("B"));
}

TEST_F(PlayerPreferencesExtensionTest, ToggleStoresTheOppositeOfTheStoredValue) {
    struct Case {
        const char* name;
        // Separates an absent key from a stored 0; both toggle to true.
        bool stored;
        int value;
        bool expected;
    };
    const Case cases[] = {
        {"missing", false, 0, true},
        {"zero", true, 0, true},
        {"one", true, 1, false},
        {"other non-zero", true, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the result of the previous case, so it cannot serve as input for this one.
        Prefs::DeleteKey("T");
        if (c.stored) Prefs::SetInt("T", c.value);
        EXPECT_EQ(PlayerPreferencesExtension::ToggleBool("T"), c.expected);
        EXPECT_EQ(Prefs::GetInt("T", -1), c.expected ? 1 : 0);
    }
}

}  // namespace
