/*
 * Keeps the loadout screen in step with the stored loadout: what is enabled, what can be clicked,
 * which portrait shows, and what a click puts in. Widgets fetch their sibling components on
 * waking; on start, those that follow the loadout subscribe and show the current state once, since
 * events report only later changes. A click writes to CharacterData, whose change event updates
 * the other widgets, so they need not know each other. The level name stands apart and is read
 * once at start.
 */
#include "ui/alien_select/loadout_widgets.h"

#include <algorithm>
#include <array>

#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "gameplay/device/character_slots.h"

namespace Zorbel::UI::AlienSelect {

using Gameplay::AlienFormType;
using Gameplay::AlienFormTypeExtension;
using Gameplay::SelectedAlienExtension;

namespace {

constexpr std::array<Gameplay::CharacterSlot, 3> kGameplaySlots = {Gameplay::CharacterSlot::SLOT_ONE,
                                                                   Gameplay::CharacterSlot::SLOT_TWO,
                                                                   Gameplay::CharacterSlot::SLOT_THREE};

// Whether the loadout choice is of the form (NONE is of no form, not of the hero's).
bool IsOfForm(SelectedAlien alien, AlienFormType form) {
    AlienFormType type = AlienFormType::JARN;
    return SelectedAlienExtension::TryGetAlienFormType(alien, type) && type == form;
}

}  // namespace

// ---- EnableIfSelectedCharacter ----------------------------------------------------------------

void EnableIfSelectedCharacter::Awake() {
    m_alienFormInfo.Reset(GetComponent<AlienFormInfo>());
    m_characterData.Reset(GetComponent<InstantiateOrGetCharacterData>());
}

void EnableIfSelectedCharacter::Start() {
    if (CharacterSlotManager* manager = m_slotManager.Get())
        manager->OnActiveSlotChanged().AddListener(this, &EnableIfSelectedCharacter::OnActiveSlotChanged);
    if (InstantiateOrGetCharacterData* finder = m_characterData.Get()) {
        CharacterData& data = finder->Data();
        data.OnCharacterChanged().AddListener(this, &EnableIfSelectedCharacter::OnCharacterChanged);
        // Remembers the object actually subscribed to, so OnDestroy can unsubscribe without asking
        // the finder again. It stays empty when there is no finder, and Apply then does nothing.
        m_listenedData.Reset(&data);
    }
    Apply();
}

void EnableIfSelectedCharacter::OnDestroy() {
    if (CharacterSlotManager* manager = m_slotManager.Get())
        manager->OnActiveSlotChanged().RemoveListener(this, &EnableIfSelectedCharacter::OnActiveSlotChanged);
    if (CharacterData* data = m_listenedData.Get())
        data->OnCharacterChanged().RemoveListener(this, &EnableIfSelectedCharacter::OnCharacterChanged);
}

void EnableIfSelectedCharacter::OnActiveSlotChanged(CharacterSlot, CharacterSlot) {
    Apply();
}

void EnableIfSelectedCharacter::OnCharacterChanged(Gameplay::CharacterSlot, SelectedAlien, SelectedAlien) {
    Apply();
}

// Both events lead here and their arguments are ignored: the result depends on the active slot and
// on its alien, so both are read afresh. If any part is missing, the behaviour keeps its state.
void EnableIfSelectedCharacter::Apply() {
    engine::Component* behaviour = m_behaviour.Get();
    const CharacterSlotManager* manager = m_slotManager.Get();
    const AlienFormInfo* form = m_alienFormInfo.Get();
    const CharacterData* data = m_listenedData.Get();
    if (!behaviour || !manager || !form || !data) return;
    Gameplay::CharacterSlot slot = Gameplay::CharacterSlot::SLOT_ONE;
    // With no active slot the conversion fails and the behaviour is switched off. The conversion
    // must come first, as slot would otherwise name SLOT_ONE and that slot's alien would be
    // compared.
    const bool selected = CharacterSlotExtension::TryGetGameplaySlot(manager->ActiveSlot(), slot) &&
                          IsOfForm(data->GetCharacterInSlot(slot), form->Type());
    behaviour->SetEnabled(selected);
}

// ---- InteractableIfNotSelected ----------------------------------------------------------------

void InteractableIfNotSelected::Awake() {
    m_selectable.Reset(GetComponent<engine::Selectable>());
    m_characterData.Reset(GetComponent<InstantiateOrGetCharacterData>());
    m_alienFormInfo.Reset(GetComponent<AlienFormInfo>());
}

void InteractableIfNotSelected::Start() {
    if (InstantiateOrGetCharacterData* finder = m_characterData.Get()) {
        CharacterData& data = finder->Data();
        data.OnCharacterChanged().AddListener(this, &InteractableIfNotSelected::OnCharacterChanged);
        m_listenedData.Reset(&data);
    }
    Apply();
}

void InteractableIfNotSelected::OnDestroy() {
    if (CharacterData* data = m_listenedData.Get())
        data->OnCharacterChanged().RemoveListener(this, &InteractableIfNotSelected::OnCharacterChanged);
}

void InteractableIfNotSelected::OnCharacterChanged(Gameplay::CharacterSlot, SelectedAlien, SelectedAlien) {
    Apply();
}

void InteractableIfNotSelected::Apply() {
    engine::Selectable* selectable = m_selectable.Get();
    const AlienFormInfo* form = m_alienFormInfo.Get();
    const CharacterData* data = m_listenedData.Get();
    if (!selectable || !form || !data) return;
    bool inLoadout = false;
    // One match in the three slots is enough to block the control. With BOULDRON, NONE and ZIPRA
    // stored, a control for HYDRAX stays on and one for BOULDRON's form goes off; the empty slot
    // matches no form.
    for (Gameplay::CharacterSlot slot : kGameplaySlots)
        inLoadout = inLoadout || IsOfForm(data->GetCharacterInSlot(slot), form->Type());
    selectable->interactable = !inLoadout;
}

// ---- SelectCharacterOnClick -------------------------------------------------------------------

void SelectCharacterOnClick::Awake() {
    m_characterData.Reset(GetComponent<InstantiateOrGetCharacterData>());
    m_alienFormInfo.Reset(GetComponent<AlienFormInfo>());
    m_button.Reset(GetComponent<engine::Button>());
}

void SelectCharacterOnClick::Start() {
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &SelectCharacterOnClick::OnClick);
}

void SelectCharacterOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &SelectCharacterOnClick::OnClick);
}

void SelectCharacterOnClick::OnClick() {
    InstantiateOrGetCharacterData* finder = m_characterData.Get();
    const AlienFormInfo* info = m_alienFormInfo.Get();
    const CharacterSlotManager* manager = m_slotManager.Get();
    if (!finder || !info || !manager) return;
    const AlienFormType form = info->Type();
    // Checked before the loadout is touched, so clicking a locked form changes no slot.
    if (!Globals::SaveData().GetIsCharacterUnlocked(form)) {
        engine::LogInfo("SelectCharacterOnClick on '{}': the form is locked and is not put into the loadout",
                        GetSceneObject().Name());
        return;
    }
    CharacterData& data = finder->Data();
    // A click with no active slot changes nothing: hasActiveSlot guards both writes below, so the
    // initial SLOT_ONE is not used then.
    Gameplay::CharacterSlot activeSlot = Gameplay::CharacterSlot::SLOT_ONE;
    const bool hasActiveSlot = CharacterSlotExtension::TryGetGameplaySlot(manager->ActiveSlot(), activeSlot);

    // The alien leaves the slot it sits in for the active slot's alien.
    for (Gameplay::CharacterSlot slot : kGameplaySlots) {
        // With SLOT_ONE active and BOULDRON, NONE, HYDRAX stored, clicking HYDRAX first copies
        // BOULDRON into SLOT_THREE, then the write after the loop puts HYDRAX into SLOT_ONE. The
        // order matters, because that last write overwrites the alien being moved. If the active
        // slot was empty, the old slot becomes empty; if the alien already sits in the active
        // slot, it is written over itself.
        if (!IsOfForm(data.GetCharacterInSlot(slot), form)) continue;
        if (hasActiveSlot) data.SetCharacterInSlot(slot, data.GetCharacterInSlot(activeSlot));
        break;
    }
    // A form with no loadout choice fails the conversion, and then NONE is not written to the
    // slot.
    SelectedAlien alien = SelectedAlien::NONE;
    if (hasActiveSlot && AlienFormTypeExtension::TryGetSelectedAlien(form, alien))
        data.SetCharacterInSlot(activeSlot, alien);
}

// ---- SetCharacterPortrait ---------------------------------------------------------------------

SetCharacterPortrait::SetCharacterPortrait() {
    // Relies on the enum running without gaps from 0 to ZIPRA; an alien numbered after ZIPRA would
    // not be listed. The portraits start as empty references, one for each listed alien.
    for (int i = 0; i <= static_cast<int>(SelectedAlien::ZIPRA); ++i)
        m_characters.push_back(static_cast<SelectedAlien>(i));
    m_characterPortraits.resize(m_characters.size());
}

void SetCharacterPortrait::Awake() {
    m_characterSlotInfo.Reset(GetComponent<CharacterSlotInfo>());
    m_image.Reset(GetComponent<engine::Image>());
    m_characterData.Reset(GetComponent<InstantiateOrGetCharacterData>());
    m_characterToSprite.clear();
    // The lists are paired by index and the surplus of the longer one is ignored: 5 aliens with 3
    // portraits give 3 pairs.
    const std::size_t pairs = std::min(m_characters.size(), m_characterPortraits.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (!m_characterToSprite.emplace(m_characters[i], m_characterPortraits[i]).second)
            engine::LogWarning(
                "SetCharacterPortrait on '{}': alien {} is listed twice; the first portrait is kept",
                GetSceneObject().Name(), static_cast<int>(m_characters[i]));
    }
}

void SetCharacterPortrait::Start() {
    InstantiateOrGetCharacterData* finder = m_characterData.Get();
    const CharacterSlotInfo* info = m_characterSlotInfo.Get();
    if (!finder || !info) return;
    CharacterData& data = finder->Data();
    data.OnCharacterChanged().AddListener(this, &SetCharacterPortrait::OnCharacterChanged);
    m_listenedData.Reset(&data);
    Gameplay::CharacterSlot slot = Gameplay::CharacterSlot::SLOT_ONE;
    // A slot of NONE shows nothing at start, so the image keeps the sprite it was given.
    if (CharacterSlotExtension::TryGetGameplaySlot(info->Slot(), slot)) Show(data.GetCharacterInSlot(slot));
}

void SetCharacterPortrait::OnDestroy() {
    if (CharacterData* data = m_listenedData.Get())
        data->OnCharacterChanged().RemoveListener(this, &SetCharacterPortrait::OnCharacterChanged);
}

void SetCharacterPortrait::OnCharacterChanged(Gameplay::CharacterSlot slot, SelectedAlien current,
                                              SelectedAlien) {
    const CharacterSlotInfo* info = m_characterSlotInfo.Get();
    CharacterSlot uiSlot = CharacterSlot::NONE;
    // The event reports whichever slot changed, so only one that maps to this object's slot is
    // shown. The new alien comes with the event, so the data is not read again.
    if (info && Gameplay::CharacterSlotExtension::TryGetUISlot(slot, uiSlot) && uiSlot == info->Slot())
        Show(current);
}

void SetCharacterPortrait::Show(SelectedAlien alien) {
    engine::Image* image = m_image.Get();
    auto it = m_characterToSprite.find(alien);
    // An alien without an entry leaves the previous sprite in place; an entry whose reference is
    // empty clears it.
    if (!image || it == m_characterToSprite.end()) return;
    image->sprite.Reset(it->second.Get());
}

// ---- SetTextFromLevelData ---------------------------------------------------------------------

void SetTextFromLevelData::Awake() {
    m_text.Reset(GetComponent<engine::Text>());
    m_defaultData.Reset(GetComponent<Levels::LevelDataContainer>());
}

void SetTextFromLevelData::Start() {
    Levels::LevelDataContainer* container = nullptr;
    if (engine::SceneObject* tagged = GetWorld().FindWithTag(Levels::LEVEL_DATA_TAG))
        container = tagged->GetComponent<Levels::LevelDataContainer>();
    // The tagged object's container comes first; the one on this object serves when there is no
    // tagged object or it has no container. A container that holds no level is not replaced by the
    // other.
    if (!container) container = m_defaultData.Get();
    engine::Text* text = m_text.Get();
    const Levels::LevelData* level = container ? container->Data() : nullptr;
    if (!text) return;
    if (!level) {
        engine::LogWarning("SetTextFromLevelData on '{}' found no level; the text is left as it is",
                           GetSceneObject().Name());
        return;
    }
    text->SetText(level->Name());
}

}  // namespace Zorbel::UI::AlienSelect
