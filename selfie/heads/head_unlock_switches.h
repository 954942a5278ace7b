#pragma once
// Switches that set an object's active flag, a component's enabled flag or a control's
// interactable flag at start to (the head is unlocked == `m_valueToSet`). The unlock flag is read
// once, from the save record, at start.

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::SelfieMode {

// True when the head's unlock flag equals `valueToSet`.
bool HeadUnlockedIs(SelfieModeHeads head, bool valueToSet);

class SetActiveIfHeadUnlocked : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_objectToActivate;
    bool m_valueToSet = false;
    SelfieModeHeads m_selfieModeHead = SelfieModeHeads::BOULDRON;

    static void Reflect(engine::TypeBuilder<SetActiveIfHeadUnlocked>& t) {
        t.Field("m_objectToActivate", &SetActiveIfHeadUnlocked::m_objectToActivate)
            .Field("m_valueToSet", &SetActiveIfHeadUnlocked::m_valueToSet)
            .Field("m_selfieModeHead", &SetActiveIfHeadUnlocked::m_selfieModeHead);
    }

  protected:
    void Start() override;
};

class SetEnabledIfHeadUnlocked : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviourToEnable;
    bool m_valueToSet = false;
    SelfieModeHeads m_selfieModeHead = SelfieModeHeads::BOULDRON;

    static void Reflect(engine::TypeBuilder<SetEnabledIfHeadUnlocked>& t) {
        t.Field("m_behaviourToEnable", &SetEnabledIfHeadUnlocked::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledIfHeadUnlocked::m_valueToSet)
            .Field("m_selfieModeHead", &SetEnabledIfHeadUnlocked::m_selfieModeHead);
    }

  protected:
    void Start() override;
};

class SetInteractableIfHeadUnlocked : public engine::Component {
  public:
    bool m_valueToSet = false;
    SelfieModeHeads m_selfieModeHead = SelfieModeHeads::BOULDRON;

    static void Reflect(engine::TypeBuilder<SetInteractableIfHeadUnlocked>& t) {
        t.Field("m_valueToSet", &SetInteractableIfHeadUnlocked::m_valueToSet)
            .Field("m_selfieModeHead", &SetInteractableIfHeadUnlocked::m_selfieModeHead);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Selectable> m_selectable;  // the control on the same object
};

}  // namespace Zorbel::SelfieMode
