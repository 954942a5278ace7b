/*
 * Connects buttons, an outcome event and an effect to the player's device. The two button widgets
 * pass a form to TransformToAlien on a click, one from a fixed field and the other from its
 * loadout slot. When a transformation exits, the outcome widgets ask the device how it went, while
 * the effect widget listens to the device's own change event. Awake gathers components, Start
 * subscribes and OnDestroy unsubscribes, so a widget that never started has nothing to remove.
 */
#include "ui/hud/transformation_widgets.h"

#include "core/globals.h"
#include "engine/scene/scene_object.h"
#include "gameplay/device/form_driven_components.h"

namespace Zorbel::UI::HUD {

using Events::GameEvents;
using Gameplay::AlienFormType;

void BecomeAlienOnClick::Awake() {
    m_button.Reset(GetComponent<engine::Button>());
}

// m_subscribedTo records the button that really got the listener, which is what OnDestroy relies
// on; it stays empty if Start found no button.
void BecomeAlienOnClick::Start() {
    if (engine::Button* button = m_button.Get()) {
        button->onClick.AddListener(this, &BecomeAlienOnClick::OnClick);
        m_subscribedTo.Reset(button);
    }
}

void BecomeAlienOnClick::OnDestroy() {
    if (engine::Button* button = m_subscribedTo.Get())
        button->onClick.RemoveListener(this, &BecomeAlienOnClick::OnClick);
}

// The device is looked up at each click instead of being held, so the button also works with a
// player object that appeared after Start.
void BecomeAlienOnClick::OnClick() {
    if (Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld()))
        device->TransformToAlien(m_alienForm);
}

void TransformOnClick::Awake() {
    m_button.Reset(GetComponent<engine::Button>());
    m_characterSlotInfo.Reset(GetComponent<Gameplay::CharacterSlotInfo>());
    m_characterData.Reset(GetComponent<Gameplay::InstantiateOrGetCharacterData>());
}

void TransformOnClick::Start() {
    if (engine::Button* button = m_button.Get()) {
        button->onClick.AddListener(this, &TransformOnClick::OnClick);
        m_subscribedTo.Reset(button);
    }
}

void TransformOnClick::OnDestroy() {
    if (engine::Button* button = m_subscribedTo.Get())
        button->onClick.RemoveListener(this, &TransformOnClick::OnClick);
}

// Slot and character data are read at click time, so a loadout changed after Start takes effect on
// the next click.
void TransformOnClick::OnClick() {
    Gameplay::CharacterSlotInfo* slot = m_characterSlotInfo.Get();
    Gameplay::InstantiateOrGetCharacterData* finder = m_characterData.Get();
    if (!slot || !finder) return;
    // JARN is just a starting value; the form is used only once the lookup below has succeeded.
    AlienFormType form = AlienFormType::JARN;
    if (!Gameplay::SelectedAlienExtension::TryGetAlienFormType(
            finder->Data().GetCharacterInSlot(slot->Slot()), form))
        return;
    if (Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld())) device->TransformToAlien(form);
}

void EnableObjectOnTransformationOutcome::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::PRISMEX_TRANSFORMATION_EXIT, this,
                                           &EnableObjectOnTransformationOutcome::OnTransformationExit);
    m_subscribed = true;
}

void EnableObjectOnTransformationOutcome::OnDestroy() {
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::PRISMEX_TRANSFORMATION_EXIT, this,
                                              &EnableObjectOnTransformationOutcome::OnTransformationExit);
    m_subscribed = false;
}

// The message is ignored and the outcome is read from the device, so the device must have recorded
// it before this event is dispatched.
void EnableObjectOnTransformationOutcome::OnTransformationExit(Events::Message) {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    // The two flags must match: after a failed transformation false equals false in the failure
    // widget, which goes on, while the success widget returns.
    if (!device || device->WasLastTransformationSuccessful() != m_enableOnSuccess) return;
    if (engine::SceneObject* object = m_objectToEnable.Get()) object->SetActive(true);
}

// The list is taken once, so particle systems added below the object later are not played.
// Clearing it first keeps a repeated call from listing a system twice.
void ManageTransformationVFX::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
    m_particleSystems.clear();
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>())
        m_particleSystems.emplace_back(system);
}

// The device is sought only here; if there is none at this moment, the effect stays unsubscribed
// for the widget's lifetime.
void ManageTransformationVFX::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    device->OnAlienChanged.AddListener(this, &ManageTransformationVFX::OnAlienChanged);
    m_prismex.Reset(device);
}

void ManageTransformationVFX::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &ManageTransformationVFX::OnAlienChanged);
}

// Neither form is looked at, so the same effect plays whatever the change. Each reference is
// resolved again because a system may have gone since Awake.
void ManageTransformationVFX::OnAlienChanged(engine::SceneObject*, engine::SceneObject*) {
    for (const auto& system : m_particleSystems)
        if (engine::ParticleSystem* s = system.Get()) s->Play();
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(SHOULD_TRANSFORM_TRIGGER);
}

}  // namespace Zorbel::UI::HUD
