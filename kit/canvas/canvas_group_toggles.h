#pragma once
// Canvas groups shown and hidden from UI controls.
//
// `CanvasGroupToggleMatcher` keeps a group matching a toggle: shown while the toggle is on. When
// created it takes its object's group if none is set and matches the toggle once; while enabled it
// follows the toggle's changes. With `isInteractive` it also switches the group's flags, fading over
// `fadeDuration` (0: at once).
//
// `CanvasGroupToggler` shows, hides or flips its object's group (taken when it starts), always at
// once.

#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/toggle.h"

class CanvasGroupToggleMatcher : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CanvasGroupToggleMatcher>& t) {
        t.Field("toggleToMatch", &CanvasGroupToggleMatcher::toggleToMatch)
            .Field("canvasGroup", &CanvasGroupToggleMatcher::canvasGroup)
            .Field("isInteractive", &CanvasGroupToggleMatcher::isInteractive)
            .Field("fadeDuration", &CanvasGroupToggleMatcher::fadeDuration)
            .Method("Show", &CanvasGroupToggleMatcher::Show)
            .Method("Hide", &CanvasGroupToggleMatcher::Hide)
            .Method("MatchToggle", &CanvasGroupToggleMatcher::MatchToggle);
    }

    void Show();
    void Hide();
    void MatchToggle(bool on);

    engine::Ref<engine::Toggle> toggleToMatch;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isInteractive = false;
    float fadeDuration = 0.0f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroupToggler : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CanvasGroupToggler>& t) {
        t.Field("isInteractive", &CanvasGroupToggler::isInteractive)
            .Field("toggleGroups", &CanvasGroupToggler::toggleGroups)
            .Method("Show", &CanvasGroupToggler::Show)
            .Method("Hide", &CanvasGroupToggler::Hide)
            .Method("Toggle", &CanvasGroupToggler::Toggle);
    }

    void Show();
    void Hide();
    // Hides the group when its opacity is not 0, shows it otherwise.
    void Toggle();
    // Whether any of `toggleGroups` has an opacity above 0.
    bool OtherGroupVisible() const;

    // Taken from the same object when it starts.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isInteractive = false;
    std::vector<engine::Ref<engine::CanvasGroup>> toggleGroups;

  protected:
    void Start() override;

  private:
    engine::CanvasGroup* Group();
};
