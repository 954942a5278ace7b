#pragma once
// `DisplayBroadcastManager`: shows one line of text at a time, faded in real time.
//
// `DisplayMessage(message, duration)` stops everything running on the display (an earlier message
// and its fades) and starts the new message's sequence: fade the text out from whatever opacity
// shows, set the text (an empty message ends here, leaving the display empty), fade in, hold for
// `duration` real seconds (`displayTime` when 0), fade out. A fade moves the opacity by the unscaled
// frame time / `fadeTime` each frame until it reaches its end; a `fadeTime` of 0 or less reaches it
// in the first step.

#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "kit/quillon/singleton.h"

class DisplayBroadcastManager : public Quillon::Singleton<DisplayBroadcastManager> {
  public:
    static void Reflect(engine::TypeBuilder<DisplayBroadcastManager>& t) {
        t.Field("displayText", &DisplayBroadcastManager::displayText)
            .Field("displayTextCanvasGroup", &DisplayBroadcastManager::displayTextCanvasGroup)
            .Field("displayTime", &DisplayBroadcastManager::displayTime)
            .Field("fadeTime", &DisplayBroadcastManager::fadeTime);
    }

    // Without a broadcast display in the scene it warns and does nothing.
    static void DisplayMessage(const std::string& message, float duration);

    engine::Ref<engine::Text> displayText;
    engine::Ref<engine::CanvasGroup> displayTextCanvasGroup;
    float displayTime = 0.0f;
    float fadeTime = 0.0f;
    // The fade routine last started.
    engine::RoutineHandle fadeAlpha;
    // The hold time of the current message.
    float duration = 0.0f;

  protected:
    void Awake() override;

  private:
    // Run on this component, so they end with it.
    engine::Routine DisplaySequence(std::string message, float holdTime);
    engine::Routine FadeTextIn();
    engine::Routine FadeTextOut();
};
