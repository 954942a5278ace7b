#pragma once
// Switches that set an object's active flag, a component's enabled flag or a control's
// interactable flag at start to (the filter is unlocked == `m_valueToSet`). The unlock flag is read
// once, from the save record, at start.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::SelfieMode {

// True when the filter's unlock flag equals `valueToSet`.
bool FilterUnlockedIs(SelfieModeFilters filter, bool valueToSet);

class SetActiveIfFilterUnlocked : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_objectToActivate;
    bool m_valueToSet = false;
    SelfieModeFilters m_filter = SelfieModeFilters::FILTER_ONE;

    static void Reflect(engine::TypeBuilder<SetActiveIfFilterUnlocked>& t) {
        t.Field("m_objectToActivate", &SetActiveIfFilterUnlocked::m_objectToActivate)
            .Field("m_valueToSet", &SetActiveIfFilterUnlocked::m_valueToSet)
            .Field("m_filter", &SetActiveIfFilterUnlocked::m_filter);
    }

  protected:
    void Start() override;
};

class SetEnabledIfFilterUnlocked : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviourToEnable;
    bool m_valueToSet = false;
    SelfieModeFilters m_filter = SelfieModeFilters::FILTER_ONE;

    static void Reflect(engine::TypeBuilder<SetEnabledIfFilterUnlocked>& t) {
        t.Field("m_behaviourToEnable", &SetEnabledIfFilterUnlocked::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledIfFilterUnlocked::m_valueToSet)
            .Field("m_filter", &SetEnabledIfFilterUnlocked::m_filter);
    }

  protected:
    void Start() override;
};

class SetInteractableIfFilterUnlocked : public engine::Component {
  public:
    bool m_valueToSet = false;
    SelfieModeFilters m_filter = SelfieModeFilters::FILTER_ONE;

    static void Reflect(engine::TypeBuilder<SetInteractableIfFilterUnlocked>& t) {
        t.Field("m_valueToSet", &SetInteractableIfFilterUnlocked::m_valueToSet)
            .Field("m_filter", &SetInteractableIfFilterUnlocked::m_filter);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Selectable> m_selectable;  // the control on the same object
};

}  // namespace Zorbel::SelfieMode
