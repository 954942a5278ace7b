#pragma once
// `SetPortraitInteractable`: whether a loadout slot's portrait can be pressed. It can when the
// slot holds an alien, that alien is not the active form, the device can pay for a transformation,
// and the portrait is not cooling down. Leaving the slot's form starts a cooldown that grows with
// the damage the form took: (1 − health ÷ maximum) × `m_maximumCooldownDuration` seconds of scaled
// time, so it holds while the game is paused.

#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/selectable.h"
#include "gameplay/device/character_data.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/prismex.h"

namespace Zorbel::UI::HUD {

class SetPortraitInteractable : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Selectable, Gameplay::CharacterSlotInfo,
                                                Gameplay::InstantiateOrGetCharacterData>;

    float m_maximumCooldownDuration = 0.0f;  // seconds

    bool IsOnCooldown() const { return m_isOnCooldown; }
    float CurrentCooldownDuration() const { return m_currentCooldownDuration; }

    static void Reflect(engine::TypeBuilder<SetPortraitInteractable>& t) {
        t.Field("m_maximumCooldownDuration", &SetPortraitInteractable::m_maximumCooldownDuration);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool ShouldBeInteractable() const;
    // The form of the alien in this portrait's slot; false for an empty slot.
    bool TryGetSlotForm(Gameplay::AlienFormType& form) const;
    void Refresh();
    void OnPrismexChargeChanged(float charge, float old);
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);

    bool m_isOnCooldown = false;
    float m_elapsedTime = 0.0f;
    float m_currentCooldownDuration = 0.0f;
    engine::Ref<Gameplay::Prismex> m_prismex;
    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<Gameplay::CharacterSlotInfo> m_characterSlotInfo;
    engine::Ref<Gameplay::InstantiateOrGetCharacterData> m_characterData;
};

}  // namespace Zorbel::UI::HUD
