#pragma once
// `OrvStartUpScreen`: one logo screen of the start-up sequence, on a full-screen UI image. It holds
// how the screen fades and whether it has been shown; `OrvStartUpScreenManager` shows it.

#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class OrvStartUpScreen : public engine::Component {
  public:
    bool tapToSkip = true;  // not read: every screen can be skipped
    bool fadeOut = true;    // fades in and out; otherwise the screen shows and goes at once
    float fadeTime = 1.0f;  // seconds of each fade
    engine::Color fadeColor = engine::Color::Black();
    bool shown = false;  // set when the manager has shown the screen

    static void Reflect(engine::TypeBuilder<OrvStartUpScreen>& t) {
        t.Field("tapToSkip", &OrvStartUpScreen::tapToSkip)
            .Field("fadeOut", &OrvStartUpScreen::fadeOut)
            .Field("fadeTime", &OrvStartUpScreen::fadeTime)
            .Field("fadeColor", &OrvStartUpScreen::fadeColor)
            .Field("shown", &OrvStartUpScreen::shown);
    }

  protected:
    // Hides the screen until the manager shows it. A screen authored inactive first starts when the
    // manager activates it, so a screen already shown stays visible.
    void Start() override;
};
