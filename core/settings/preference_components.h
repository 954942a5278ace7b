#pragma once
// Components that switch a component or an object by a player setting.

#include "core/settings/zorbel_preferences.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Utils {

// Shared rule: subscribe when created, apply at start and on every change, unsubscribe when
// destroyed. The target takes the truth of: setting == m_isEnabledWhen.
class PreferenceDrivenComponent : public engine::Component {
  public:
    Preferences m_preference = Preferences::AUTO_ATTACK_ENABLED;
    bool m_isEnabledWhen = false;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void Apply(bool targetState) = 0;

  private:
    void OnPreferenceChanged(bool value) { Apply(value == m_isEnabledWhen); }
};

class BehaviourEnabledByPreference : public PreferenceDrivenComponent {
  public:
    engine::Ref<engine::Component> m_behaviour;

    static void Reflect(engine::TypeBuilder<BehaviourEnabledByPreference>& t) {
        t.Field("m_behaviour", &BehaviourEnabledByPreference::m_behaviour)
            .Field("m_preference", &BehaviourEnabledByPreference::m_preference)
            .Field("m_isEnabledWhen", &BehaviourEnabledByPreference::m_isEnabledWhen);
    }

  protected:
    void Apply(bool targetState) override {
        if (auto* b = m_behaviour.Get()) b->SetEnabled(targetState);
    }
};

class ObjectEnabledByPreference : public PreferenceDrivenComponent {
  public:
    engine::Ref<engine::SceneObject> m_object;

    static void Reflect(engine::TypeBuilder<ObjectEnabledByPreference>& t) {
        t.Field("m_preference", &ObjectEnabledByPreference::m_preference)
            .Field("m_isEnabledWhen", &ObjectEnabledByPreference::m_isEnabledWhen)
            .Field("m_object", &ObjectEnabledByPreference::m_object);
    }

  protected:
    void Apply(bool targetState) override {
        if (auto* o = m_object.Get()) o->SetActive(targetState);
    }
};

}  // namespace Zorbel::Utils
