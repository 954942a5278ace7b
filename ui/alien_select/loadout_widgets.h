#pragma once
// The widgets of the loadout screen, each on an alien's button or a slot's picture: the highlight
// of the alien in the active slot, the availability of an alien not yet in the loadout, the click
// that puts an alien into the active slot (swapping it out of another slot), a slot's portrait,
// and the name of the chosen level. They read and change the persistent loadout (CharacterData)
// and follow its change event.

#include <map>
#include <vector>

#include "core/enums.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/textures/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/device/character_data.h"
#include "gameplay/level/level_data_container.h"
#include "ui/alien_select/character_slot.h"

namespace Zorbel::UI::AlienSelect {

using Gameplay::AlienFormInfo;
using Gameplay::CharacterData;
using Gameplay::InstantiateOrGetCharacterData;
using Gameplay::SelectedAlien;

// Enables `m_behaviour` exactly while the active slot holds this object's alien.
class EnableIfSelectedCharacter : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<AlienFormInfo, InstantiateOrGetCharacterData>;

    engine::Ref<CharacterSlotManager> m_slotManager;
    engine::Ref<engine::Component> m_behaviour;

    static void Reflect(engine::TypeBuilder<EnableIfSelectedCharacter>& t) {
        t.Field("m_slotManager", &EnableIfSelectedCharacter::m_slotManager)
            .Field("m_behaviour", &EnableIfSelectedCharacter::m_behaviour);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnActiveSlotChanged(CharacterSlot current, CharacterSlot previous);
    void OnCharacterChanged(Gameplay::CharacterSlot slot, SelectedAlien current, SelectedAlien previous);
    void Apply();

    engine::Ref<AlienFormInfo> m_alienFormInfo;
    engine::Ref<InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<CharacterData> m_listenedData;
};

// Makes its control interactable exactly while no loadout slot holds this object's alien.
class InteractableIfNotSelected : public engine::Component {
  public:
    using RequiredComponents =
        engine::Requires<engine::Selectable, InstantiateOrGetCharacterData, AlienFormInfo>;

    static void Reflect(engine::TypeBuilder<InteractableIfNotSelected>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnCharacterChanged(Gameplay::CharacterSlot slot, SelectedAlien current, SelectedAlien previous);
    void Apply();

    engine::Ref<engine::Selectable> m_selectable;
    engine::Ref<InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<AlienFormInfo> m_alienFormInfo;
    engine::Ref<CharacterData> m_listenedData;
};

// On click, puts this object's alien into the active slot; when the alien already sits in another
// slot, that slot takes the active slot's alien (a swap). A form that the save holds locked is
// refused, whatever made the button interactable.
class SelectCharacterOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetCharacterData, AlienFormInfo, engine::Button>;

    engine::Ref<CharacterSlotManager> m_slotManager;

    static void Reflect(engine::TypeBuilder<SelectCharacterOnClick>& t) {
        t.Field("m_slotManager", &SelectCharacterOnClick::m_slotManager);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<AlienFormInfo> m_alienFormInfo;
    engine::Ref<engine::Button> m_button;
};

// Shows the portrait of the alien in this object's slot, from the table that pairs `m_characters`
// with `m_characterPortraits` (up to the shorter length; of two entries for one alien the first is
// kept). An alien without an entry leaves the picture as it is.
class SetCharacterPortrait : public engine::Component {
  public:
    using RequiredComponents =
        engine::Requires<CharacterSlotInfo, engine::Image, InstantiateOrGetCharacterData>;

    SetCharacterPortrait();

    std::vector<SelectedAlien> m_characters;
    std::vector<engine::AssetRef<engine::Sprite>> m_characterPortraits;

    static void Reflect(engine::TypeBuilder<SetCharacterPortrait>& t) {
        t.Field("m_characters", &SetCharacterPortrait::m_characters)
            .Field("m_characterPortraits", &SetCharacterPortrait::m_characterPortraits);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnCharacterChanged(Gameplay::CharacterSlot slot, SelectedAlien current, SelectedAlien previous);
    void Show(SelectedAlien alien);

    std::map<SelectedAlien, engine::AssetRef<engine::Sprite>> m_characterToSprite;
    engine::Ref<CharacterSlotInfo> m_characterSlotInfo;
    engine::Ref<engine::Image> m_image;
    engine::Ref<InstantiateOrGetCharacterData> m_characterData;
    engine::Ref<CharacterData> m_listenedData;
};

// Shows the name of the chosen level: the level of the container on the object tagged
// "LevelData", or, without one, of the container on this object.
class SetTextFromLevelData : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Text, Levels::LevelDataContainer>;

    static void Reflect(engine::TypeBuilder<SetTextFromLevelData>&) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Text> m_text;
    engine::Ref<Levels::LevelDataContainer> m_defaultData;
};

}  // namespace Zorbel::UI::AlienSelect
