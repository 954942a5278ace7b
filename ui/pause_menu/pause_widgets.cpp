/*
 * Stops and restores the scaled game clock; losing focus and being paused both lead to ShowPause.
 */
#include "ui/pause_menu/pause_widgets.h"

#include "engine/core/clock.h"

namespace Zorbel::UI::PauseMenu {

// If both events arrive, the second call sets the same state again. Without a menu the time still
// stops.
void ShowPauseOnGameClose::ShowPause() {
    if (engine::SceneObject* menu = m_pauseMenu.Get()) menu->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
}

void ShowPauseOnGameClose::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ShowPause();
}

void ShowPauseOnGameClose::OnApplicationPause(bool paused) {
    if (paused) ShowPause();
}

void SetTimescale::TimeScale1() {
    engine::Time::SetTimeScale(1.0f);
}

void SetTimescale::TimeScale0() {
    engine::Time::SetTimeScale(0.0f);
}

void SetTimescale0::Start() {
    engine::Time::SetTimeScale(0.0f);
}

void SetTimescale1::Start() {
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace Zorbel::UI::PauseMenu
