/*
 * Ties a target to one setting; listening starts before the first Apply, so no change in between
 * is missed.
 */
#include "core/settings/preference_components.h"

namespace Zorbel::Utils {

void PreferenceDrivenComponent::Awake() {
    ZorbelPreferences::AddPreferenceChangedListener(m_preference, this,
                                                    &PreferenceDrivenComponent::OnPreferenceChanged);
}

void PreferenceDrivenComponent::Start() {
    Apply(ZorbelPreferences::IsPreferenceEnabled(m_preference) == m_isEnabledWhen);
}

void PreferenceDrivenComponent::OnDestroy() {
    // Must name the same preference, object and method as Awake, so m_preference has to stay
    // unchanged in between.
    ZorbelPreferences::RemovePreferenceChangedListener(m_preference, this,
                                                       &PreferenceDrivenComponent::OnPreferenceChanged);
}

}  // namespace Zorbel::Utils
