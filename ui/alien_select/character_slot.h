#pragma once
// The loadout screen's slots: its slot numbering (`CharacterSlot`, NONE and SLOT_ONE to
// SLOT_THREE), the mapping onto the loadout's slots, the slot a widget stands for
// (`CharacterSlotInfo`), the one slot being filled (`CharacterSlotManager`), and a switch that
// follows it (`EnableIfActiveSlot`).

#include "core/enums.h"
#include "engine/core/event.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::UI::AlienSelect {

using CharacterSlot = AlienSelectCharacterSlot;

class CharacterSlotExtension {
  public:
    // SLOT_ONE to SLOT_THREE give the loadout slots SLOT_ONE to SLOT_THREE and true; anything else
    // gives SLOT_ONE and false.
    static bool TryGetGameplaySlot(CharacterSlot uiSlot, Gameplay::CharacterSlot& gameplaySlot);
};

// (current, previous).
using CharacterSlotEvent = engine::Event<CharacterSlot, CharacterSlot>;

class CharacterSlotInfo : public engine::Component {
  public:
    // The associated CharacterSlot
    CharacterSlot m_slot = CharacterSlot::NONE;

    CharacterSlot Slot() const { return m_slot; }

    static void Reflect(engine::TypeBuilder<CharacterSlotInfo>& t) {
        t.Field("m_slot", &CharacterSlotInfo::m_slot);
    }
};

class CharacterSlotManager : public engine::Component {
  public:
    // The currently active CharacterSlot
    CharacterSlot m_activeSlot = CharacterSlot::NONE;

    CharacterSlot ActiveSlot() const { return m_activeSlot; }
    // Stores the slot and raises OnActiveSlotChanged(new, previous), also when it is unchanged.
    void SetActiveSlot(CharacterSlot slot);
    CharacterSlotEvent& OnActiveSlotChanged() { return m_onActiveSlotChanged; }

    void Clear() { SetActiveSlot(CharacterSlot::NONE); }
    void ActivateSlotOne() { SetActiveSlot(CharacterSlot::SLOT_ONE); }
    void ActivateSlotTwo() { SetActiveSlot(CharacterSlot::SLOT_TWO); }
    void ActivateSlotThree() { SetActiveSlot(CharacterSlot::SLOT_THREE); }

    static void Reflect(engine::TypeBuilder<CharacterSlotManager>& t) {
        t.Field("m_activeSlot", &CharacterSlotManager::m_activeSlot)
            .Method("Clear", &CharacterSlotManager::Clear)
            .Method("ActivateSlotOne", &CharacterSlotManager::ActivateSlotOne)
            .Method("ActivateSlotTwo", &CharacterSlotManager::ActivateSlotTwo)
            .Method("ActivateSlotThree", &CharacterSlotManager::ActivateSlotThree);
    }

  protected:
    // No slot is active when the screen opens.
    void Awake() override { m_activeSlot = CharacterSlot::NONE; }

  private:
    CharacterSlotEvent m_onActiveSlotChanged;
};

// Enables `m_behaviour` exactly while the manager's active slot is this object's slot.
class EnableIfActiveSlot : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<CharacterSlotInfo>;

    engine::Ref<engine::Component> m_behaviour;
    engine::Ref<CharacterSlotManager> m_manager;

    static void Reflect(engine::TypeBuilder<EnableIfActiveSlot>& t) {
        t.Field("m_behaviour", &EnableIfActiveSlot::m_behaviour)
            .Field("m_manager", &EnableIfActiveSlot::m_manager);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnActiveSlotChanged(CharacterSlot current, CharacterSlot previous);
    void Apply(CharacterSlot active);

    engine::Ref<CharacterSlotInfo> m_characterSlotInfo;
};

}  // namespace Zorbel::UI::AlienSelect
