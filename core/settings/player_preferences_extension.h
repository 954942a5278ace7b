#pragma once
// `PlayerPreferencesExtension`: booleans in the preference store, as the integers 1 and 0 (any
// non-zero value reads as true, a missing key as false).

#include <string_view>

namespace Zorbel::Utils {

class PlayerPreferencesExtension {
  public:
    // Stores 1 or 0; returns the value.
    static bool SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);
    // Stores 1 when the key held 0 (or was missing), 0 otherwise; returns the new value.
    static bool ToggleBool(std::string_view key);
};

}  // namespace Zorbel::Utils
