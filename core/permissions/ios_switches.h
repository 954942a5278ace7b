/*
 * Three of the components act at the moment they are enabled: OnEnable resolves a reflected
 * reference, and if it yields a target, writes the negated flag to it. Nothing reverses that write
 * on disabling, so the target keeps its state until other code changes it. Two more components are
 * empty, and a plain value class joins three build strings, fixed at construction, into one label.
 */
#pragma once
// Switches that set their target to the opposite of `m_valueToSet` when enabled (this is not an
// iOS build), the iOS-only components that do nothing here, and the iOS build record.

#include <string>
#include <utility>

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/selectable.h"

namespace Zorbel::iOS {

// Works on a whole scene object. With the default false the target is activated; with true it is
// deactivated.
class SetActiveIfiOS : public engine::Component {
  public:
    // Resolved again at each enabling; while it yields nothing, the component does nothing.
    engine::Ref<engine::SceneObject> m_objectToEnable;
    bool m_valueToSet = false;

    // The reflected names are string literals, so renaming a member leaves its reflected name
    // unchanged unless the literal is edited too.
    static void Reflect(engine::TypeBuilder<SetActiveIfiOS>& t) {
        t.Field("m_objectToEnable", &SetActiveIfiOS::m_objectToEnable)
            .Field("m_valueToSet", &SetActiveIfiOS::m_valueToSet);
    }

  protected:
    void OnEnable() override {
        if (engine::SceneObject* target = m_objectToEnable.Get()) target->SetActive(!m_valueToSet);
    }
};

// Switches a single component on or off and leaves the object that carries it active.
class SetEnabledIfiOS : public engine::Component {
  public:
    engine::Ref<engine::Component> m_behaviourToEnable;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetEnabledIfiOS>& t) {
        t.Field("m_behaviourToEnable", &SetEnabledIfiOS::m_behaviourToEnable)
            .Field("m_valueToSet", &SetEnabledIfiOS::m_valueToSet);
    }

  protected:
    void OnEnable() override {
        if (engine::Component* target = m_behaviourToEnable.Get()) target->SetEnabled(!m_valueToSet);
    }
};

// Writes the control's `interactable` field directly, where the other two switches call a setter.
class SetInteractableIfiOS : public engine::Component {
  public:
    engine::Ref<engine::Selectable> m_selectableToEnable;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<SetInteractableIfiOS>& t) {
        t.Field("m_selectableToEnable", &SetInteractableIfiOS::m_selectableToEnable)
            .Field("m_valueToSet", &SetInteractableIfiOS::m_valueToSet);
    }

  protected:
    void OnEnable() override {
        if (engine::Selectable* target = m_selectableToEnable.Get()) target->interactable = !m_valueToSet;
    }
};

// Has no members, but RegisterPermissionTypes names it, so removing the class breaks that
// function.
class NativePermissions : public engine::Component {};

class PlayShutterSound : public engine::Component {};

class iOSBuildInfo {
  public:
    // The strings are taken by value and moved into place, so temporaries passed in are not
    // copied.
    iOSBuildInfo(std::string bundleVersion, std::string buildNumber, std::string buildResolution)
        : m_bundleVersion(std::move(bundleVersion)),
          m_buildNumber(std::move(buildNumber)),
          m_buildResolution(std::move(buildResolution)) {}

    // The reference points into this object and must not be used after the object is gone.
    const std::string& BundleVersion() const { return m_bundleVersion; }
    const std::string& BuildNumber() const { return m_buildNumber; }
    const std::string& BuildResolution() const { return m_buildResolution; }
    // "v.{version}.{build number}.{resolution}"
    std::string ToString() const {
        // "1.2", "34" and "1920x1080" give "v.1.2.34.1920x1080"; an empty part leaves two dots
        // side by side.
        return "v." + m_bundleVersion + "." + m_buildNumber + "." + m_buildResolution;
    }

  private:
    std::string m_bundleVersion;
    std::string m_buildNumber;
    std::string m_buildResolution;
};

}  // namespace Zorbel::iOS
