/*
 * Shows broadcast messages one at a time on a single shared display. The static DisplayMessage
 * finds the instance and replaces its running routines with one DisplaySequence, which in turn
 * starts each fade as its own routine and waits for it. Because the fades work from the group's
 * current opacity, an interrupted message fades out from where it stood.
 */
#include "kit/canvas/display_broadcast_manager.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"

void DisplayBroadcastManager::Awake() {
    if (displayText) displayText->SetText("");
    if (displayTextCanvasGroup) displayTextCanvasGroup->SetAlpha(0.0f);
}

void DisplayBroadcastManager::DisplayMessage(const std::string& message, float duration) {
    DisplayBroadcastManager* display = instance();
    if (!display) {
        engine::LogWarning(
            "DisplayBroadcastManager: no broadcast display in the scene; the message '{}' is not shown",
            message);
        return;
    }
    // This must come before the new start, or it would stop the new sequence as well.
    display->StopAllRoutines();
    display->StartRoutine(display->DisplaySequence(message, duration));
}

// The message is taken by value because the coroutine outlives the call that supplied the string.
engine::Routine DisplayBroadcastManager::DisplaySequence(std::string message, float holdTime) {
    fadeAlpha = StartRoutine(FadeTextOut());
    // The old text must be invisible before it is replaced; if it already is, the fade ends
    // without waiting a frame.
    co_await fadeAlpha;
    if (displayText) displayText->SetText(message);
    duration = holdTime;
    if (message.empty()) co_return;
    fadeAlpha = StartRoutine(FadeTextIn());
    co_await fadeAlpha;
    co_await engine::WaitForSecondsRealtime(duration != 0.0f ? duration : displayTime);
    fadeAlpha = StartRoutine(FadeTextOut());
    co_await fadeAlpha;
}

engine::Routine DisplayBroadcastManager::FadeTextIn() {
    if (!(fadeTime > 0.0f)) {
        if (displayTextCanvasGroup) displayTextCanvasGroup->SetAlpha(1.0f);
        co_return;
    }
    while (displayTextCanvasGroup && displayTextCanvasGroup->alpha() < 1.0f) {
        // With a `fadeTime` of 0.5 and a frame of 0.02 seconds, each step adds 0.04, about 25
        // frames from 0 to 1.
        displayTextCanvasGroup->SetAlpha(displayTextCanvasGroup->alpha() +
                                         engine::Time::unscaledDeltaTime() / fadeTime);
        co_await engine::NextFrame();
    }
}

engine::Routine DisplayBroadcastManager::FadeTextOut() {
    if (!(fadeTime > 0.0f)) {
        if (displayTextCanvasGroup) displayTextCanvasGroup->SetAlpha(0.0f);
        co_return;
    }
    while (displayTextCanvasGroup && displayTextCanvasGroup->alpha() > 0.0f) {
        displayTextCanvasGroup->SetAlpha(displayTextCanvasGroup->alpha() -
                                         engine::Time::unscaledDeltaTime() / fadeTime);
        co_await engine::NextFrame();
    }
}
