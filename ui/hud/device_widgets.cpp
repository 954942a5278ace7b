/*
 * Keeps the HUD's device widgets in step with the player's device and the saved loadout. Four of
 * them find the device in Start, draw its present state by calling their own handler, then
 * subscribe; SetCharacterIcon does the same with the character data. Each remembers what it
 * subscribed to so that OnDestroy can remove the listener. Health, Prismex and SelectedAlien share
 * their names with Gameplay types, so the Gameplay:: qualifier decides which one is meant.
 */
#include "ui/hud/device_widgets.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/form_driven_components.h"

namespace Zorbel::UI::HUD {

using Gameplay::AlienFormType;

namespace {

// Matches keys to pictures by position and stops at the shorter list, so five keys with three
// pictures give at most three entries. emplace does not overwrite, so the first picture of a
// repeated key wins.
template <class Key>
std::map<Key, SpriteRef> PairUp(const std::vector<Key>& keys, const std::vector<SpriteRef>& pictures) {
    std::map<Key, SpriteRef> map;
    const std::size_t n = std::min(keys.size(), pictures.size());
    for (std::size_t i = 0; i < n; ++i) map.emplace(keys[i], pictures[i]);
    return map;
}

// Gives null both for a null form and for one without the component, which lets callers cover the
// two cases with one check.
const Gameplay::AlienFormInfo* FormInfoOf(const engine::SceneObject* form) {
    return form ? form->GetComponent<Gameplay::AlienFormInfo>() : nullptr;
}

// Does nothing when the object is gone or carries no Image, so callers need not test for either.
void SetFill(const engine::Ref<engine::SceneObject>& object, float fill) {
    if (engine::SceneObject* o = object.Get())
        if (auto* image = o->GetComponent<engine::Image>()) image->SetFillAmount(fill);
}

}  // namespace

// The position in this list matters wherever it serves as the keys for PairUp: a form inserted in
// the middle would shift the pictures of all later forms by one.
std::vector<AlienFormType> DefaultFormOrder() {
    return {AlienFormType::JARN,      AlienFormType::BOULDRON, AlienFormType::CRYSTAK,
            AlienFormType::QUADFIST,  AlienFormType::BRAINLET, AlienFormType::PYRANT,
            AlienFormType::HYDRAX,    AlienFormType::VOLTAGON, AlienFormType::REEKWING,
            AlienFormType::THORNLASH, AlienFormType::ZIPRA};
}

// ---- Health

void Health::Awake() {
    m_backing.clear();
    m_health.clear();
    m_healthBoosted.clear();
    // Every type except JARN maps to the same alien objects, so several keys can lead to one
    // object. OnAlienChanged has to allow for this when it hides and shows them.
    for (AlienFormType type : Globals::AlienFormTypes()) {
        const bool human = type == AlienFormType::JARN;
        m_backing[type] = human ? m_jarnBacking : m_alienBacking;
        m_health[type] = human ? m_jarnHealth : m_alienHealth;
        m_healthBoosted[type] = human ? m_jarnHealthBoosted : m_alienHealthBoosted;
    }
}

void Health::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    // The event reports only later changes, so the form already active is passed in by hand. The
    // handler ignores its second argument, which makes null fine as the previous form.
    OnAlienChanged(device->CurrentAlienObject(), nullptr);
    device->OnAlienChanged.AddListener(this, &Health::OnAlienChanged);
    m_prismex.Reset(device);
}

void Health::OnDestroy() {
    Unsubscribe();
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &Health::OnAlienChanged);
}

void Health::Unsubscribe() {
    // The listener is removed through the held stat and not through the alien object, so this
    // works without asking that object for its health again. Calling it with no stat held is
    // harmless.
    if (m_currentStat) m_currentStat->OnValueChanged().RemoveListener(this, &Health::OnHealthChanged);
    m_currentStat.reset();
}

// The fill amount that stands for full health, which differs between JARN and the other forms. A
// missing form or one without form info falls back to the alien value.
float Health::FullFill() const {
    const auto* info = FormInfoOf(m_currentAlien.Get());
    return info && info->Type() == AlienFormType::JARN ? m_jarnMaxFill : m_alienMaxFill;
}

void Health::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    // The stat held is the previous form's: dropping it by handle also covers a previous object
    // that is already gone.
    Unsubscribe();
    m_currentAlien.Reset(current);
    // Hiding is finished for all maps before anything is shown. As types share objects, hiding and
    // showing in a single pass could switch off the object just activated when a later key leads
    // to it.
    for (const ObjectMap* map : {&m_backing, &m_health, &m_healthBoosted})
        for (const auto& [type, object] : *map)
            if (engine::SceneObject* o = object.Get()) o->SetActive(false);

    auto* health = current ? current->GetComponent<Gameplay::Health>() : nullptr;
    const auto* info = FormInfoOf(current);
    // A form without a health stat or form info leaves the widget blank: its objects are already
    // hidden and no listener remains from the previous form.
    if (!health || !health->Stat() || !info) return;
    m_currentStat = health->Stat();
    m_currentStat->OnValueChanged().AddListener(this, &Health::OnHealthChanged);

    const float full = FullFill();
    for (const ObjectMap* map : {&m_backing, &m_health}) {
        auto it = map->find(info->Type());
        if (it == map->end()) continue;
        if (engine::SceneObject* o = it->second.Get()) o->SetActive(true);
        SetFill(it->second, full);
    }
}

void Health::OnHealthChanged(float value, float) {
    const auto* info = FormInfoOf(m_currentAlien.Get());
    if (!info || !m_currentStat) return;
    auto it = m_health.find(info->Type());
    if (it == m_health.end()) return;
    const float max = m_currentStat->Max();
    // Scales the health share to the form's full fill: with a full fill of 0.8, a value of 30 out
    // of 60 gives 0.4. A maximum of 0 or less empties the bar instead of dividing by zero.
    SetFill(it->second, max > 0.0f ? FullFill() * value / max : 0.0f);
}

// ---- Prismex

void Prismex::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    // There is no earlier charge to report at the start, so the current one fills both arguments;
    // the handler reads only the first.
    OnPrismexChargeChanged(device->PrismexCharge(), device->PrismexCharge());
    device->OnPrismexChargeChanged.AddListener(this, &Prismex::OnPrismexChargeChanged);
    m_prismex.Reset(device);
}

void Prismex::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnPrismexChargeChanged.RemoveListener(this, &Prismex::OnPrismexChargeChanged);
}

void Prismex::OnPrismexChargeChanged(float charge, float) {
    engine::Image* meter = m_prismexMeterFill.Get();
    if (!meter) return;
    // One charge value picks the gradient colour and sets the fill, without any scaling here, so
    // colour and length cannot drift apart.
    meter->color = m_prismexGradient.Evaluate(charge);
    meter->SetFillAmount(charge);
}

// ---- SelectedAlien

void SelectedAlien::Awake() {
    m_portait.Reset(GetComponent<engine::Image>());
    m_spriteDict = PairUp(m_characters, m_characterPortraits);
}

void SelectedAlien::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    OnAlienChanged(device->CurrentAlienObject(), nullptr);
    device->OnAlienChanged.AddListener(this, &SelectedAlien::OnAlienChanged);
    m_prismex.Reset(device);
}

void SelectedAlien::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &SelectedAlien::OnAlienChanged);
}

void SelectedAlien::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    const auto* info = FormInfoOf(current);
    engine::Image* image = m_portait.Get();
    if (!info || !image) return;
    auto it = m_spriteDict.find(info->Type());
    // A form without an entry keeps the portrait shown before, silently, whereas
    // SetSpecialAbilityIcon logs an error in the same case.
    if (it != m_spriteDict.end()) image->sprite.Reset(it->second.Get());
}

// ---- SetSpecialAbilityIcon

void SetSpecialAbilityIcon::Awake() {
    m_specialAbilityIcon.Reset(GetComponent<engine::Image>());
    m_characterToSprite = PairUp(m_characters, m_specialAbilityIcons);
}

void SetSpecialAbilityIcon::Start() {
    Gameplay::Prismex* device = Gameplay::FindPlayerPrismex(GetWorld());
    if (!device) return;
    OnAlienChanged(device->CurrentAlienObject(), nullptr);
    device->OnAlienChanged.AddListener(this, &SetSpecialAbilityIcon::OnAlienChanged);
    m_prismex.Reset(device);
}

void SetSpecialAbilityIcon::OnDestroy() {
    if (Gameplay::Prismex* device = m_prismex.Get())
        device->OnAlienChanged.RemoveListener(this, &SetSpecialAbilityIcon::OnAlienChanged);
}

void SetSpecialAbilityIcon::OnAlienChanged(engine::SceneObject* current, engine::SceneObject*) {
    const auto* info = FormInfoOf(current);
    engine::Image* image = m_specialAbilityIcon.Get();
    // A null form or one without form info is passed over quietly; only a known form that lacks an
    // icon is reported below.
    if (!info || !image) return;
    auto it = m_characterToSprite.find(info->Type());
    // Returning here keeps the icon of the previous form on screen, and the error names the object
    // and the form whose entry has to be added to the two lists.
    if (it == m_characterToSprite.end()) {
        engine::LogError("SetSpecialAbilityIcon on '{}': no ability icon for the form {}",
                         GetSceneObject().Name(), engine::EnumToName(info->Type()));
        return;
    }
    image->sprite.Reset(it->second.Get());
}

// ---- SetCharacterIcon

void SetCharacterIcon::Awake() {
    m_characterPortrait.Reset(GetComponent<engine::Image>());
    m_characterSlot.Reset(GetComponent<Gameplay::CharacterSlotInfo>());
    m_characterData.Reset(GetComponent<Gameplay::InstantiateOrGetCharacterData>());
    m_characterToSprite = PairUp(m_characters, m_characterPortraits);
}

void SetCharacterIcon::Start() {
    Gameplay::InstantiateOrGetCharacterData* finder = m_characterData.Get();
    Gameplay::CharacterSlotInfo* slot = m_characterSlot.Get();
    // Both components are needed: the finder supplies the loadout data and the slot info says
    // which entry of it to show. Without either, nothing is subscribed and OnDestroy has nothing
    // to undo.
    if (!finder || !slot) return;
    Gameplay::CharacterData& data = finder->Data();
    Show(data.GetCharacterInSlot(slot->Slot()));
    data.OnCharacterChanged().AddListener(this, &SetCharacterIcon::OnCharacterChanged);
    // Kept apart from m_characterData so that OnDestroy reaches the very data object that holds
    // the listener, without asking the finder for it again.
    m_subscribedTo.Reset(&data);
}

void SetCharacterIcon::OnDestroy() {
    if (Gameplay::CharacterData* data = m_subscribedTo.Get())
        data->OnCharacterChanged().RemoveListener(this, &SetCharacterIcon::OnCharacterChanged);
}

void SetCharacterIcon::OnCharacterChanged(Gameplay::CharacterSlot slot, Gameplay::SelectedAlien current,
                                          Gameplay::SelectedAlien) {
    Gameplay::CharacterSlotInfo* own = m_characterSlot.Get();
    // The event carries the slot that changed, so a change in another slot must be filtered out or
    // this icon would show that slot's alien.
    if (own && own->Slot() == slot) Show(current);
}

// Used for both the first display and later changes. The key is the loadout's
// Gameplay::SelectedAlien, not the form type that the other icon widgets look up; an alien without
// an entry leaves the picture unchanged.
void SetCharacterIcon::Show(Gameplay::SelectedAlien alien) {
    engine::Image* image = m_characterPortrait.Get();
    auto it = m_characterToSprite.find(alien);
    if (image && it != m_characterToSprite.end()) image->sprite.Reset(it->second.Get());
}

}  // namespace Zorbel::UI::HUD
