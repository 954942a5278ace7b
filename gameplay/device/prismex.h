#pragma once
// `Prismex`: the hero's wrist device on the player object. Its direct children are the form
// objects (the human form and the aliens, each marked with AlienFormInfo); exactly one is active.
// It keeps a charge in [0, 1] that refills at the active form's rate, and transforms the hero:
//
//   TransformToAlien(type)  pays the cost, picks the form (the risk-reward draw may swap it for
//                           an alien outside the loadout), switches to the human form and plays its
//                           device animation;
//   event 11 (enter)        the human form becomes invulnerable;
//   event 12 (exit)         the invulnerability ends and the picked form becomes active.
//
// Events 11 and 12 come from the human form's animator, through the state behaviours that
// dispatch them on entering and leaving its transformation state.

#include <map>
#include <memory>
#include <vector>

#include "core/enums.h"
#include "core/events/game_events.h"
#include "core/utils/shuffle_bag.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/health_effects.h"
#include "gameplay/combat/stat.h"
#include "gameplay/device/character_data.h"

namespace Zorbel::Pickups {
class PrismexEnergy;
}

namespace Zorbel::Gameplay {

class Prismex : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetCharacterData>;
    // (current form object, previous form object); either may be null.
    using AlienChangeEvent = engine::Event<engine::SceneObject*, engine::SceneObject*>;
    // (new charge, old charge).
    using PrismexEvent = engine::Event<float, float>;

    static constexpr const char* PRISMEX_RECHARGE_RATE_STAT = "PRISMEX_RECHARGE_RATE";
    static constexpr const char* BONUS_PRISMEX_CHARGE_STAT = "BONUS_PRISMEX_CHARGE";

    float m_transformationCost = 0.0f;
    bool m_isRiskRewardMechanicEnabled = false;

    AlienChangeEvent OnAlienChanged;
    PrismexEvent OnPrismexChargeChanged;

    // Starts a transformation; ignored when the charge does not cover the cost.
    void TransformToAlien(AlienFormType type);
    bool CanAffordTransformation() const { return m_transformationCost <= m_prismexCharge; }

    float PrismexCharge() const { return m_prismexCharge; }
    // Clamps to [0, 1], stores, then raises OnPrismexChargeChanged(new, old), also when unchanged.
    void SetPrismexCharge(float value);

    // Adds the pickup's charge, then the active form's bonus charge when it has one (each through
    // SetPrismexCharge, so each clamps and raises its own change event).
    void CollectPrismexEnergy(const Pickups::PrismexEnergy* energy);

    AlienFormType CurrentAlienType() const { return m_currentAlienType; }
    // Deactivates the current form object, activates the new one (its health refills) and reads
    // its recharge and bonus stats; raises OnAlienChanged when the object differs.
    void SetCurrentAlienType(AlienFormType type);
    // The active form object (null when the current form has no child).
    engine::SceneObject* CurrentAlienObject() const { return AlienObject(m_currentAlienType); }
    void ChangeToJarn() { SetCurrentAlienType(AlienFormType::JARN); }

    bool WasLastTransformationSuccessful() const { return m_wasLastTransformationSuccessful; }
    // The form the running (or last) transformation activates at its end.
    AlienFormType TargetAlienFormType() const { return m_targetAlienFormType; }
    // The form object of a type (null when the device has no child of that type).
    engine::SceneObject* AlienObject(AlienFormType type) const;
    const std::shared_ptr<InvulnerableEffect>& InvincibleDuringTransformation() const {
        return m_invincibleDuringTransformation;
    }

    static void Reflect(engine::TypeBuilder<Prismex>& t) {
        t.Field("m_transformationCost", &Prismex::m_transformationCost)
            .Field("m_isRiskRewardMechanicEnabled", &Prismex::m_isRiskRewardMechanicEnabled)
            .Method("ChangeToJarn", &Prismex::ChangeToJarn);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    AlienFormType PickAlienForm(AlienFormType asked);
    void OnTransformationEnter(Events::Message msg);
    void OnTransformationExit(Events::Message msg);

    std::map<AlienFormType, engine::Ref<engine::SceneObject>> m_aliens;
    float m_prismexCharge = 0.0f;
    StatRef m_prismexRechargeRate;
    StatRef m_bonusPrismexCharge;
    AlienFormType m_currentAlienType = AlienFormType::JARN;
    AlienFormType m_targetAlienFormType = AlienFormType::JARN;
    std::shared_ptr<InvulnerableEffect> m_invincibleDuringTransformation;
    std::vector<AlienFormType> m_randomAlienList;  // the failure pool that the bag reorders
    std::unique_ptr<Utils::ShuffleBag<AlienFormType>> m_randomAlienBag;
    engine::Ref<InstantiateOrGetCharacterData> m_characterData;
    bool m_wasLastTransformationSuccessful = true;
    bool m_subscribed = false;
};

}  // namespace Zorbel::Gameplay
