#pragma once
// Widgets that switch an object, a component, a control or an alpha value by the loadout (when
// they start) or by whether an alien form is unlocked (when they start and on every save change).
// With `m_valueToSet` false a widget shows the opposite: a lock badge is active only while its
// alien is locked.

#include "core/enums.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/selectable.h"
#include "ui/widgets/save_data_widget.h"

namespace Zorbel::UI {

// Loadout-slot family: when it starts, finds the loadout on the object tagged "CharacterData"
// (without it, does nothing) and applies (the slot holds an alien) == m_valueToSet.
class CharacterInSlotWidget : public engine::Component {
  public:
    bool m_valueToSet = false;
    Gameplay::CharacterSlot m_slotToCheck = Gameplay::CharacterSlot::SLOT_ONE;

  protected:
    void Start() override;
    virtual void Apply(bool value) = 0;
};

class SetActiveIfCharacterInSlot : public CharacterInSlotWidget {
  public:
    engine::Ref<engine::SceneObject> m_objectToActive;

    static void Reflect(engine::TypeBuilder<SetActiveIfCharacterInSlot>& t) {
        t.Field("m_objectToActive", &SetActiveIfCharacterInSlot::m_objectToActive)
            .Field("m_valueToSet", &SetActiveIfCharacterInSlot::m_valueToSet)
            .Field("m_slotToCheck", &SetActiveIfCharacterInSlot::m_slotToCheck);
    }

  protected:
    void Apply(bool value) override;
};

class SetEnabledIfCharacterInSlot : public CharacterInSlotWidget {
  public:
    engine::Ref<engine::Component> m_behaviourToEnable;

    static void Reflect(engine::TypeBuilder<SetEnabledIfCharacterInSlot>& t) {
        t.Field("m_behaviourToEnable", &SetEnabledIfCharacterInSlot::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledIfCharacterInSlot::m_valueToSet)
            .Field("m_slotToCheck", &SetEnabledIfCharacterInSlot::m_slotToCheck);
    }

  protected:
    void Apply(bool value) override;
};

// Works on the first control (button, toggle, ...) of its own object.
class SetInteractableIfCharacterInSlot : public CharacterInSlotWidget {
  public:
    static void Reflect(engine::TypeBuilder<SetInteractableIfCharacterInSlot>& t) {
        t.Field("m_valueToSet", &SetInteractableIfCharacterInSlot::m_valueToSet)
            .Field("m_slotToCheck", &SetInteractableIfCharacterInSlot::m_slotToCheck);
    }

  protected:
    void Awake() override;
    void Apply(bool value) override;

  private:
    engine::Ref<engine::Selectable> m_selectable;
};

// Unlocked-alien family: on start and on every save change, with unlocked =
// GetIsCharacterUnlocked(m_alienFormType) of the (changed) record.
class CharacterUnlockedWidget : public SaveDataWidget {
  public:
    Gameplay::AlienFormType m_alienFormType = Gameplay::AlienFormType::JARN;

  protected:
    void OnSaveDataModified(Save::SaveData& data) override {
        ApplyUnlocked(data.GetIsCharacterUnlocked(m_alienFormType));
    }
    virtual void ApplyUnlocked(bool unlocked) = 0;
};

class SetActiveIfCharacterUnlocked : public CharacterUnlockedWidget {
  public:
    engine::Ref<engine::SceneObject> m_objectToSetActive;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetActiveIfCharacterUnlocked>& t) {
        t.Field("m_objectToSetActive", &SetActiveIfCharacterUnlocked::m_objectToSetActive)
            .Field("m_alienFormType", &SetActiveIfCharacterUnlocked::m_alienFormType)
            .Field("m_valueToSet", &SetActiveIfCharacterUnlocked::m_valueToSet);
    }

  protected:
    void ApplyUnlocked(bool unlocked) override;
};

class SetEnabledIfCharacterUnlocked : public CharacterUnlockedWidget {
  public:
    engine::Ref<engine::Component> m_behaviour;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetEnabledIfCharacterUnlocked>& t) {
        t.Field("m_behaviour", &SetEnabledIfCharacterUnlocked::m_behaviour)
            .Field("m_alienFormType", &SetEnabledIfCharacterUnlocked::m_alienFormType)
            .Field("m_valueToSet", &SetEnabledIfCharacterUnlocked::m_valueToSet);
    }

  protected:
    void ApplyUnlocked(bool unlocked) override;
};

// Works on the first control (button, toggle, ...) of its own object.
class SetInteractableIfCharacterUnlocked : public CharacterUnlockedWidget {
  public:
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetInteractableIfCharacterUnlocked>& t) {
        t.Field("m_alienFormType", &SetInteractableIfCharacterUnlocked::m_alienFormType)
            .Field("m_valueToSet", &SetInteractableIfCharacterUnlocked::m_valueToSet);
    }

  protected:
    void Awake() override;
    void ApplyUnlocked(bool unlocked) override;

  private:
    engine::Ref<engine::Selectable> m_selectable;
};

// Own canvas group alpha: `m_unlockedAlphaValue` while unlocked, else `m_lockedAlphaValue`.
class SetAlphaIfCharacterUnlocked : public CharacterUnlockedWidget {
  public:
    using RequiredComponents = engine::Requires<engine::CanvasGroup>;

    float m_unlockedAlphaValue = 0.0f;
    float m_lockedAlphaValue = 0.0f;

    static void Reflect(engine::TypeBuilder<SetAlphaIfCharacterUnlocked>& t) {
        t.Field("m_unlockedAlphaValue", &SetAlphaIfCharacterUnlocked::m_unlockedAlphaValue)
            .Field("m_lockedAlphaValue", &SetAlphaIfCharacterUnlocked::m_lockedAlphaValue)
            .Field("m_alienFormType", &SetAlphaIfCharacterUnlocked::m_alienFormType);
    }

  protected:
    void Awake() override;
    void ApplyUnlocked(bool unlocked) override;

  private:
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
};

}  // namespace Zorbel::UI
