/*
 * Connects small menu widgets to game events, preferences, scene objects, build data and the main
 * camera. Each widget finds its own component in Awake. The canvas group and toggle widgets then
 * listen from OnEnable to OnDisable, and the click widget from Start to OnDestroy. The version
 * text and the canvas are set up once and listen to nothing.
 */
#include "ui/widgets/simple_widgets.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/loading/android_components.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/render/camera.h"

namespace Zorbel::UI {

void ManageCanvasGroup::Awake() {
    m_group = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

void ManageCanvasGroup::OnEnable() {
    // The kind is copied before subscribing, so OnDisable removes the listener under the same kind
    // it was added for.
    m_subscribedTo = m_messageToListenFor;
    Globals::EventDispatcher().AddListener(m_subscribedTo, this, &ManageCanvasGroup::OnMessage);
    m_subscribed = true;
}

void ManageCanvasGroup::OnDisable() {
    // The flag makes a disable without a matching enable do nothing.
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(m_subscribedTo, this, &ManageCanvasGroup::OnMessage);
    m_subscribed = false;
}

void ManageCanvasGroup::OnMessage(Events::Message) {
    engine::CanvasGroup* group = m_group.Get();
    if (!group) return;
    group->interactable = m_valueToSet;
    group->blocksRaycasts = m_valueToSet;
}

void PreferenceToggle::Awake() {
    m_toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
}

void PreferenceToggle::OnEnable() {
    engine::Toggle* toggle = m_toggle.Get();
    if (!toggle) return;
    // This runs on every enable, so a preference changed elsewhere while the widget was disabled
    // is picked up again.
    toggle->SetIsOn(Utils::ZorbelPreferences::IsPreferenceEnabled(m_preference));
    toggle->onValueChanged.AddListener(this, &PreferenceToggle::OnValueChanged);
}

void PreferenceToggle::OnDisable() {
    if (engine::Toggle* toggle = m_toggle.Get())
        toggle->onValueChanged.RemoveListener(this, &PreferenceToggle::OnValueChanged);
}

void PreferenceToggle::OnValueChanged(bool value) {
    Utils::ZorbelPreferences::SetPreferenceEnabled(m_preference, value);
}

void SetActiveOnClick::Awake() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
}

void SetActiveOnClick::Start() {
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &SetActiveOnClick::OnClick);
}

void SetActiveOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &SetActiveOnClick::OnClick);
}

void SetActiveOnClick::OnClick() {
    if (engine::SceneObject* object = m_object.Get()) object->SetActive(m_valueToSet);
}

void SetTextWithVersionNumber::Awake() {
    m_text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
}

void SetTextWithVersionNumber::Start() {
    std::string json;
    // A missing resource is only a warning, while one that is present but cannot be parsed is an
    // error. Both return before the text is touched.
    if (!engine::Files::TryLoadTextResource(VERSION_RESOURCE, json)) {
        engine::LogWarning("The text resource \"{}\" is missing; the version text stays as authored",
                           VERSION_RESOURCE);
        return;
    }
    Android::AndroidBuildInfo info;
    std::string error;
    if (!engine::TryFromJson(json, info, error)) {
        engine::LogError(
            "The text resource \"{}\" is not a build record ({}); the version text stays as authored",
            VERSION_RESOURCE, error);
        return;
    }
    if (engine::Text* text = m_text.Get()) text->SetText(info.ToString());
}

void UISetCamera::Awake() {
    m_canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) return;
    // The main camera is looked up once, here. Without one a warning is logged, and the canvas
    // still gets its plane distance and render mode, with an empty camera reference.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) engine::LogWarning("UISetCamera on '{}' found no main camera", GetSceneObject().Name());
    canvas->worldCamera = engine::Ref<engine::Camera>(camera);
    canvas->planeDistance = m_planeDistance;
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
}

}  // namespace Zorbel::UI
