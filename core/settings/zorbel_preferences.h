#pragma once
// The four player settings in the preference store (integers 1 and 0; non-zero reads as on), each
// with a change event raised on every write. A first read of a missing key writes its default.

#include "engine/core/event.h"

namespace Zorbel::Utils {

enum class Preferences { AUTO_ATTACK_ENABLED = 0, AR_ENABLED = 1, MUSIC_ENABLED = 2, SFX_ENABLED = 3 };

class ZorbelPreferences {
  public:
    using PreferenceChangedEvent = engine::Event<bool>;

    static constexpr const char* AUTO_ATTACK_ENABLED = "AUTO_ATTACK_ENABLED";
    static constexpr const char* AR_ENABLED = "AR_ENABLED";
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    static bool AutoAttackEnabled() { return IsPreferenceEnabled(Preferences::AUTO_ATTACK_ENABLED); }
    static void SetAutoAttackEnabled(bool v) { SetPreferenceEnabled(Preferences::AUTO_ATTACK_ENABLED, v); }
    static bool AREnabled() { return IsPreferenceEnabled(Preferences::AR_ENABLED); }
    static void SetAREnabled(bool v) { SetPreferenceEnabled(Preferences::AR_ENABLED, v); }
    static bool MusicEnabled() { return IsPreferenceEnabled(Preferences::MUSIC_ENABLED); }
    static void SetMusicEnabled(bool v) { SetPreferenceEnabled(Preferences::MUSIC_ENABLED, v); }
    static bool SFXEnabled() { return IsPreferenceEnabled(Preferences::SFX_ENABLED); }
    static void SetSFXEnabled(bool v) { SetPreferenceEnabled(Preferences::SFX_ENABLED, v); }

    // A value outside the enumeration reads false and changes nothing.
    static bool IsPreferenceEnabled(Preferences preference);
    static void SetPreferenceEnabled(Preferences preference, bool value);
    static void TogglePreferenceEnabled(Preferences preference);

    template <class Owner>
    static void AddPreferenceChangedListener(Preferences preference, Owner* owner,
                                             void (Owner::*handler)(bool)) {
        if (auto* e = EventFor(preference)) e->AddListener(owner, handler);
    }
    template <class Owner>
    static void RemovePreferenceChangedListener(Preferences preference, Owner* owner,
                                                void (Owner::*handler)(bool)) {
        if (auto* e = EventFor(preference)) e->RemoveListener(owner, handler);
    }
    // The setting's event, or null for a value outside the enumeration.
    static PreferenceChangedEvent* EventFor(Preferences preference);
};

}  // namespace Zorbel::Utils
