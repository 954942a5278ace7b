/*
 * Applies a device capability to one target per component, at enable time and with no per-frame
 * work. Two switches act on a target named by a reflected reference, which may be another object.
 * The two interactable ones act on the Selectable that RequiredComponents asks for on their own
 * object.
 */
#pragma once
// Switches that follow what the device has. Each gyroscope switch, when enabled, sets its target to
// (the device has a gyroscope) == `m_valueToSet`; `SetInteractableIfCameraPresent` makes its control
// interactable exactly when the device has a rear camera.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::Controls {

class SetActiveIfGyroSupported : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_objectToSetActive;
    // A pair of these with opposite values can show one object on devices with a gyroscope and
    // another on devices without.
    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<SetActiveIfGyroSupported>& t) {
        t.Field("m_objectToSetActive", &SetActiveIfGyroSupported::m_objectToSetActive)
            .Field("m_valueToSet", &SetActiveIfGyroSupported::m_valueToSet);
    }

  protected:
    void OnEnable() override;
};

class SetEnabledIfGyroSupported : public engine::Component {
  public:
    // Typed as the base component, so the switch is not tied to one kind of target.
    engine::Ref<engine::Component> m_behaviourToEnable;
    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<SetEnabledIfGyroSupported>& t) {
        t.Field("m_behaviourToEnable", &SetEnabledIfGyroSupported::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledIfGyroSupported::m_valueToSet);
    }

  protected:
    void OnEnable() override;
};

class SetInteractableIfGyroSupported : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable>;

    bool m_valueToSet = true;

    static void Reflect(engine::TypeBuilder<SetInteractableIfGyroSupported>& t) {
        t.Field("m_valueToSet", &SetInteractableIfGyroSupported::m_valueToSet);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    // Left out of Reflect because it is not a setting: Awake fills it and OnEnable reads it.
    engine::Ref<engine::Selectable> m_selectable;
};

}  // namespace Zorbel::Controls

namespace Zorbel::Utils {

// Has no value to invert, unlike the gyroscope switches.
class SetInteractableIfCameraPresent : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable>;

    static void Reflect(engine::TypeBuilder<SetInteractableIfCameraPresent>&) {}

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::Selectable> m_selectable;
};

}  // namespace Zorbel::Utils
