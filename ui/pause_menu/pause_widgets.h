#pragma once
// Pausing: the pause screen that opens when the app loses focus or goes to the background, and the
// time-scale switches for buttons and scenes. The time scale is the world's and stays in force
// across scene changes until something sets it again.

#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::UI::PauseMenu {

// Shows `m_pauseMenu` and sets the time scale to 0 when the app loses focus or is paused. Regaining
// focus or resuming does nothing: the pause screen's own buttons hide it and restore the time.
class ShowPauseOnGameClose : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_pauseMenu;

    void ShowPause();

    static void Reflect(engine::TypeBuilder<ShowPauseOnGameClose>& t) {
        t.Field("m_pauseMenu", &ShowPauseOnGameClose::m_pauseMenu)
            .Method("ShowPause", &ShowPauseOnGameClose::ShowPause);
    }

  protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
};

// Time-scale calls for buttons and scene events.
class SetTimescale : public engine::Component {
  public:
    void TimeScale1();
    void TimeScale0();

    static void Reflect(engine::TypeBuilder<SetTimescale>& t) {
        t.Method("TimeScale1", &SetTimescale::TimeScale1).Method("TimeScale0", &SetTimescale::TimeScale0);
    }
};

// Sets the time scale to 0 when it starts.
class SetTimescale0 : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SetTimescale0>&) {}

  protected:
    void Start() override;
};

// Sets the time scale to 1 when it starts.
class SetTimescale1 : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SetTimescale1>&) {}

  protected:
    void Start() override;
};

}  // namespace Zorbel::UI::PauseMenu
