/*
 * Maps booleans onto the store's integers; none of these calls flushes the store, so that is left
 * to the caller.
 */
#include "core/settings/player_preferences_extension.h"

#include "engine/io/preferences.h"

namespace Zorbel::Utils {

bool PlayerPreferencesExtension::SetBool(std::string_view key, bool value) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
    return value;
}

bool PlayerPreferencesExtension::GetBool(std::string_view key) {
    return engine::Preferences::GetInt(key, 0) != 0;
}

bool PlayerPreferencesExtension::ToggleBool(std::string_view key) {
    // A stored 5 counts as true, so toggling it stores 0.
    const bool value = engine::Preferences::GetInt(key, 0) == 0;
    engine::Preferences::SetInt(key, value ? 1 : 0);
    return value;
}

}  // namespace Zorbel::Utils
