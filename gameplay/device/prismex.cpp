/*
 * Moves the hero between form objects and keeps the charge that pays for it. Awake maps form types
 * to child objects; Start builds the pool of forms for failed draws and subscribes to the two
 * transformation events. TransformToAlien pays and stores the target form, but the switch to it
 * waits for OnTransformationExit, so a request finishes only when the exit event arrives.
 */
#include "gameplay/device/prismex.h"

#include <algorithm>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/device/character_slots.h"
#include "gameplay/device/jarn.h"
#include "gameplay/pickups/payouts.h"

namespace Zorbel::Gameplay {

using Events::GameEvents;

// The map must be filled before SetCurrentAlienType looks up the human form in it. With two
// children of one type, the later one takes the entry.
void Prismex::Awake() {
    m_aliens.clear();
    for (AlienFormType type : Globals::AlienFormTypes()) m_aliens[type] = {};
    for (engine::Transform* child : GetTransform().Children()) {
        engine::SceneObject& form = child->GetSceneObject();
        if (auto* info = form.GetComponent<AlienFormInfo>()) m_aliens[info->Type()].Reset(&form);
    }

    m_wasLastTransformationSuccessful = true;
    SetPrismexCharge(1.0f);
    // The current type is JARN by default, so previous and current are the same object and
    // OnAlienChanged stays silent; the call still reads the human form's stats.
    SetCurrentAlienType(AlienFormType::JARN);

    m_targetAlienFormType = AlienFormType::JARN;
    // One effect instance is kept and reused, because the exit handler removes the same pointer
    // that the enter handler added.
    m_invincibleDuringTransformation = std::make_shared<InvulnerableEffect>();
    m_characterData.Reset(GetComponent<InstantiateOrGetCharacterData>());
}

void Prismex::Start() {
    m_randomAlienList.clear();
    for (AlienFormType type : Globals::AlienFormTypes())
        if (type != AlienFormType::JARN) m_randomAlienList.push_back(type);

    if (InstantiateOrGetCharacterData* finder = m_characterData.Get()) {
        CharacterData& loadout = finder->Data();
        for (CharacterSlot slot :
             {CharacterSlot::SLOT_ONE, CharacterSlot::SLOT_TWO, CharacterSlot::SLOT_THREE}) {
            AlienFormType inSlot = AlienFormType::JARN;
            // Slots that yield no alien form leave the pool untouched, and a form held by two
            // slots is simply not found the second time.
            if (!SelectedAlienExtension::TryGetAlienFormType(loadout.GetCharacterInSlot(slot), inSlot))
                continue;
            m_randomAlienList.erase(std::remove(m_randomAlienList.begin(), m_randomAlienList.end(), inSlot),
                                    m_randomAlienList.end());
        }
    }
    m_randomAlienBag = Utils::ShuffleBag<AlienFormType>::Make(m_randomAlienList);

    auto& bus = Globals::EventDispatcher();
    bus.AddListener(GameEvents::PRISMEX_TRANSFORMATION_ENTER, this, &Prismex::OnTransformationEnter);
    bus.AddListener(GameEvents::PRISMEX_TRANSFORMATION_EXIT, this, &Prismex::OnTransformationExit);
    m_subscribed = true;
}

void Prismex::OnDestroy() {
    // A device destroyed before Start ran has no listeners to take off.
    if (!m_subscribed) return;
    auto& bus = Globals::EventDispatcher();
    bus.RemoveListener(GameEvents::PRISMEX_TRANSFORMATION_ENTER, this, &Prismex::OnTransformationEnter);
    bus.RemoveListener(GameEvents::PRISMEX_TRANSFORMATION_EXIT, this, &Prismex::OnTransformationExit);
    m_subscribed = false;
}

void Prismex::Update() {
    // The rate is charge per second: at 0.05 an empty device is full after 20 seconds.
    if (m_prismexRechargeRate)
        SetPrismexCharge(m_prismexCharge + m_prismexRechargeRate->Value() * engine::Time::deltaTime());
}

void Prismex::SetPrismexCharge(float value) {
    const float old = m_prismexCharge;
    m_prismexCharge = engine::Clamp01(value);
    OnPrismexChargeChanged.Invoke(m_prismexCharge, old);
}

void Prismex::CollectPrismexEnergy(const Pickups::PrismexEnergy* energy) {
    if (!energy) return;
    SetPrismexCharge(m_prismexCharge + energy->Value());
    // The bonus goes on top of the already clamped charge: 0.9 plus 0.3 gives 1, and a bonus of
    // 0.1 leaves it at 1.
    if (m_bonusPrismexCharge) SetPrismexCharge(m_prismexCharge + m_bonusPrismexCharge->Value());
}

engine::SceneObject* Prismex::AlienObject(AlienFormType type) const {
    auto it = m_aliens.find(type);
    return it == m_aliens.end() ? nullptr : it->second.Get();
}

void Prismex::SetCurrentAlienType(AlienFormType type) {
    engine::SceneObject* previous = CurrentAlienObject();
    if (previous) previous->SetActive(false);

    m_currentAlienType = type;
    engine::SceneObject* current = AlienObject(type);
    if (current) {
        current->SetActive(true);
        if (auto* stats = current->GetComponent<CharacterStats>()) {
            m_prismexRechargeRate = stats->GetStat(PRISMEX_RECHARGE_RATE_STAT);
            m_bonusPrismexCharge = stats->GetStat(BONUS_PRISMEX_CHARGE_STAT);
        }
    }
    // Raised last, so a listener that asks for the current type or object gets the new one.
    if (current != previous) OnAlienChanged.Invoke(current, previous);
}

void Prismex::TransformToAlien(AlienFormType type) {
    if (m_transformationCost > m_prismexCharge) return;
    // Picked before paying, because the draw is compared with the charge: with charge 0.8 and cost
    // 0.5 it is held against 0.8, not 0.3.
    m_targetAlienFormType = PickAlienForm(type);
    SetPrismexCharge(m_prismexCharge - m_transformationCost);
    // The Jarn component sits on the human form object, so that object is activated before its
    // animation is triggered.
    SetCurrentAlienType(AlienFormType::JARN);
    if (engine::SceneObject* human = AlienObject(AlienFormType::JARN))
        if (auto* jarn = human->GetComponent<Jarn>()) jarn->PlayPrismexAnimation();
}

AlienFormType Prismex::PickAlienForm(AlienFormType asked) {
    if (!m_isRiskRewardMechanicEnabled) return asked;
    const float draw = engine::Random::Value();
    // At charge 0.7 a draw of 0.75 or exactly 0.7 fails and 0.3 succeeds, so a fuller device fails
    // less often.
    if (draw >= m_prismexCharge) {
        m_wasLastTransformationSuccessful = false;
        // The bag is made when the device starts; a request before that keeps the asked form.
        return m_randomAlienBag ? m_randomAlienBag->GetNext() : asked;
    }
    m_wasLastTransformationSuccessful = true;
    return asked;
}

void Prismex::OnTransformationEnter(Events::Message) {
    engine::SceneObject* human = AlienObject(AlienFormType::JARN);
    Health* health = human ? human->GetComponent<Health>() : nullptr;
    if (!health) return;
    // A request made while a transformation plays restarts the animation without its exit event:
    // adding the effect only when it is not on keeps one exit enough to end the invulnerability.
    const auto& effects = health->Effects();
    if (std::find(effects.begin(), effects.end(), m_invincibleDuringTransformation) == effects.end())
        health->AddEffect(m_invincibleDuringTransformation);
}

void Prismex::OnTransformationExit(Events::Message) {
    if (engine::SceneObject* human = AlienObject(AlienFormType::JARN))
        if (auto* health = human->GetComponent<Health>())
            health->RemoveEffect(m_invincibleDuringTransformation);
    SetCurrentAlienType(m_targetAlienFormType);
}

}  // namespace Zorbel::Gameplay
