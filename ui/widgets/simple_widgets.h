#pragma once
// Small menu widgets: a canvas group switched by a game event, a toggle bound to a player setting,
// a button that switches an object, the version label and the canvas that follows the main camera.

#include <string>

#include "core/events/game_events.h"
#include "core/settings/zorbel_preferences.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/text.h"

namespace Zorbel::UI {

// While enabled, sets its canvas group's interactable and ray-cast blocking flags (not the alpha)
// to `m_valueToSet` on every bus event of the chosen kind.
class ManageCanvasGroup : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::CanvasGroup>;

    bool m_valueToSet = false;
    Events::GameEvents m_messageToListenFor = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;

    static void Reflect(engine::TypeBuilder<ManageCanvasGroup>& t) {
        t.Field("m_valueToSet", &ManageCanvasGroup::m_valueToSet)
            .Field("m_messageToListenFor", &ManageCanvasGroup::m_messageToListenFor);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMessage(Events::Message message);

    engine::Ref<engine::CanvasGroup> m_group;
    // The kind listened to since OnEnable (the field may change while enabled).
    Events::GameEvents m_subscribedTo = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
    bool m_subscribed = false;
};

// Shows a player setting on its toggle and writes the player's changes. The stored value is put
// on the toggle before the toggle is listened to, so showing it writes nothing back.
class PreferenceToggle : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Toggle>;

    Utils::Preferences m_preference = Utils::Preferences::AUTO_ATTACK_ENABLED;

    static void Reflect(engine::TypeBuilder<PreferenceToggle>& t) {
        t.Field("m_preference", &PreferenceToggle::m_preference);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnValueChanged(bool value);

    engine::Ref<engine::Toggle> m_toggle;
};

// Sets `m_object` active to `m_valueToSet` when its button is clicked.
class SetActiveOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;

    engine::Ref<engine::SceneObject> m_object;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetActiveOnClick>& t) {
        t.Field("m_object", &SetActiveOnClick::m_object)
            .Field("m_valueToSet", &SetActiveOnClick::m_valueToSet);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
};

// When it starts, shows the build record of the text resource "version" in its text; a missing or
// unreadable resource leaves the authored text.
class SetTextWithVersionNumber : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Text>;

    static constexpr const char* VERSION_RESOURCE = "version";

    static void Reflect(engine::TypeBuilder<SetTextWithVersionNumber>&) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Text> m_text;
};

// When created, has its canvas drawn `m_planeDistance` in front of the main camera.
class UISetCamera : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Canvas>;

    float m_planeDistance = 0.0f;

    static void Reflect(engine::TypeBuilder<UISetCamera>& t) {
        t.Field("m_planeDistance", &UISetCamera::m_planeDistance);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Canvas> m_canvas;
};

}  // namespace Zorbel::UI
