/*
 * Keeps four on/off settings in the engine's preference store and tells listeners about changes.
 * The enumeration value selects both a table row, which holds the store key and default, and an
 * event in one shared set. Reads go through the table to the store; writes go to the store first
 * and then to the event.
 */
#include "core/settings/zorbel_preferences.h"

#include "engine/io/preferences.h"

namespace Zorbel::Utils {

namespace {

struct Setting {
    const char* key;
    int defaultValue;
};

// Rows are indexed by the enumeration's number, so their order must match it: 3 picks the effects
// row, while -1 or 4 gives null.
const Setting* SettingFor(Preferences p) {
    static const Setting kSettings[] = {
        {ZorbelPreferences::AUTO_ATTACK_ENABLED, 0},
        {ZorbelPreferences::AR_ENABLED, 1},
        {ZorbelPreferences::MUSIC_ENABLED, 1},
        {ZorbelPreferences::SFX_ENABLED, 1},
    };
    const int i = static_cast<int>(p);
    return (i >= 0 && i < 4) ? &kSettings[i] : nullptr;
}

// Made on first use in the order AR, auto-attack, music, effects; they live for the process.
struct Events {
    ZorbelPreferences::PreferenceChangedEvent ar, autoAttack, music, sfx;
};
Events& AllEvents() {
    static Events events;
    return events;
}

}  // namespace

ZorbelPreferences::PreferenceChangedEvent* ZorbelPreferences::EventFor(Preferences preference) {
    Events& e = AllEvents();
    switch (preference) {
        case Preferences::AUTO_ATTACK_ENABLED:
            return &e.autoAttack;
        case Preferences::AR_ENABLED:
            return &e.ar;
        case Preferences::MUSIC_ENABLED:
            return &e.music;
        case Preferences::SFX_ENABLED:
            return &e.sfx;
    }
    return nullptr;
}

bool ZorbelPreferences::IsPreferenceEnabled(Preferences preference) {
    const Setting* s = SettingFor(preference);
    if (!s) return false;
    // Storing the default here raises no event; only SetPreferenceEnabled does.
    if (!engine::Preferences::HasKey(s->key)) engine::Preferences::SetInt(s->key, s->defaultValue);
    return engine::Preferences::GetInt(s->key) != 0;
}

void ZorbelPreferences::SetPreferenceEnabled(Preferences preference, bool value) {
    const Setting* s = SettingFor(preference);
    if (!s) return;
    engine::Preferences::SetInt(s->key, value ? 1 : 0);
    // The event cannot be null, since SettingFor has already accepted the value. The store is
    // written first, so a handler that reads the setting back gets the new value.
    EventFor(preference)->Invoke(value);
}

void ZorbelPreferences::TogglePreferenceEnabled(Preferences preference) {
    if (!SettingFor(preference)) return;
    // With no AR key stored, the read writes 1 and returns true, then 0 is stored and listeners
    // receive false.
    SetPreferenceEnabled(preference, !IsPreferenceEnabled(preference));
}

}  // namespace Zorbel::Utils
