#pragma once
// HUD widgets around the device's transformations: the portrait buttons that start one, the
// objects shown after its outcome, and the effect played on every form change. They find the
// device on the player object (tagged "MainCamera"); without it they do nothing. The device itself
// refuses a transformation it cannot afford, so the buttons do not check.

#include <vector>

#include "core/enums.h"
#include "core/events/game_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::UI::HUD {

// On a click of its button: transforms into `m_alienForm`.
class BecomeAlienOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;

    Gameplay::AlienFormType m_alienForm = Gameplay::AlienFormType::JARN;

    static void Reflect(engine::TypeBuilder<BecomeAlienOnClick>& t) {
        t.Field("m_alienForm", &BecomeAlienOnClick::m_alienForm);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Button> m_subscribedTo;
};

// On a click of its button: transforms into the form of the loadout choice in its slot; a slot
// holding no alien does nothing.
class TransformOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button, Gameplay::CharacterSlotInfo,
                                                Gameplay::InstantiateOrGetCharacterData>;

    static void Reflect(engine::TypeBuilder<TransformOnClick>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<Gameplay::CharacterSlotInfo> m_characterSlotInfo;
    engine::Ref<Gameplay::InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<engine::Button> m_subscribedTo;
};

// From start to destruction, on PRISMEX_TRANSFORMATION_EXIT: activates `m_objectToEnable` when the
// last transformation had this widget's outcome. It never deactivates it.
class EnableObjectOnTransformationOutcome : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_objectToEnable;

  protected:
    explicit EnableObjectOnTransformationOutcome(bool successful) : m_enableOnSuccess(successful) {}
    void Start() override;
    void OnDestroy() override;

  private:
    void OnTransformationExit(Events::Message msg);

    bool m_enableOnSuccess;
    bool m_subscribed = false;
};

class EnableObjectOnTransformationFailure : public EnableObjectOnTransformationOutcome {
  public:
    EnableObjectOnTransformationFailure() : EnableObjectOnTransformationOutcome(false) {}
    static void Reflect(engine::TypeBuilder<EnableObjectOnTransformationFailure>& t) {
        t.Field("m_objectToEnable", &EnableObjectOnTransformationFailure::m_objectToEnable);
    }
};

class EnableObjectOnTransformationSuccessful : public EnableObjectOnTransformationOutcome {
  public:
    EnableObjectOnTransformationSuccessful() : EnableObjectOnTransformationOutcome(true) {}
    static void Reflect(engine::TypeBuilder<EnableObjectOnTransformationSuccessful>& t) {
        t.Field("m_objectToEnable", &EnableObjectOnTransformationSuccessful::m_objectToEnable);
    }
};

// On each form change: plays the particle systems that were active on its object and below when
// it was created, in that order, then sets the animator trigger "ShouldTransform".
class ManageTransformationVFX : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;
    static constexpr const char* SHOULD_TRANSFORM_TRIGGER = "ShouldTransform";

    static void Reflect(engine::TypeBuilder<ManageTransformationVFX>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    engine::Ref<engine::Animator> m_animator;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particleSystems;
    engine::Ref<Gameplay::Prismex> m_prismex;
};

}  // namespace Zorbel::UI::HUD
