#pragma once
// The widgets of a level button, each beside the button's LevelDataContainer. When enabled, the
// four "...IfLevelUnlocked" widgets ask the save record whether the button's level is unlocked and
// switch a component, a canvas group's opacity, an object or the control; they do not follow
// later save changes. `SetLevelRating` lays out the level's stars once, filled ones first.

#include "engine/content/template.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/selectable.h"
#include "gameplay/level/level_data_container.h"

namespace Zorbel::UI::LocationSelection {

using Levels::LevelDataContainer;

class SetBehaviourEnabledIfLevelUnlocked : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviourToEnable;

    static void Reflect(engine::TypeBuilder<SetBehaviourEnabledIfLevelUnlocked>& t) {
        t.Field("m_behaviourToEnable", &SetBehaviourEnabledIfLevelUnlocked::m_behaviourToEnable);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<LevelDataContainer> m_levelDataContainer;
};

class SetCanvasGroupAlphaIfLevelUnlocked : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::CanvasGroup>;

    float m_unlockedAlphaValue = 1.0f;
    float m_lockedAlphaValue = 0.5f;

    static void Reflect(engine::TypeBuilder<SetCanvasGroupAlphaIfLevelUnlocked>& t) {
        t.Field("m_unlockedAlphaValue", &SetCanvasGroupAlphaIfLevelUnlocked::m_unlockedAlphaValue)
            .Field("m_lockedAlphaValue", &SetCanvasGroupAlphaIfLevelUnlocked::m_lockedAlphaValue);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<LevelDataContainer> m_levelDataContainer;
};

class SetObjectActiveIfLevelUnlocked : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_objectToEnable;

    static void Reflect(engine::TypeBuilder<SetObjectActiveIfLevelUnlocked>& t) {
        t.Field("m_objectToEnable", &SetObjectActiveIfLevelUnlocked::m_objectToEnable);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<LevelDataContainer> m_levelDataContainer;
};

class SetInteractableIfLevelUnlocked : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable>;

    static void Reflect(engine::TypeBuilder<SetInteractableIfLevelUnlocked>&) {}

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<LevelDataContainer> m_levelDataContainer;
};

// When it starts: r filled stars, then 3 - r empty ones, as children at this object's world pose,
// with r the saved rating of the level (0 to 3; a stored value outside is clamped).
class SetLevelRating : public engine::Component {
  public:
    engine::TemplateRef<> m_filledStarTemplate;
    engine::TemplateRef<> m_emptyStarTemplate;
    engine::Ref<LevelDataContainer> m_levelDataContainer;

    static void Reflect(engine::TypeBuilder<SetLevelRating>& t) {
        t.Field("m_filledStarTemplate", &SetLevelRating::m_filledStarTemplate)
            .Field("m_emptyStarTemplate", &SetLevelRating::m_emptyStarTemplate)
            .Field("m_levelDataContainer", &SetLevelRating::m_levelDataContainer);
    }

  protected:
    void Start() override;
};

}  // namespace Zorbel::UI::LocationSelection
