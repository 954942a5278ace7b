/*
 * Both payout components have the same shape: an amount comes from reflection, SetValue or
 * Initialize, and the spawn hooks decide when the collectible's end is heard. The token payout
 * also follows the player's form, since its stats belong to the form and not to the pickup. That
 * gives it a second listener with a longer life than the first.
 */
#pragma once
// What a collectible pays when it arrives: `PrismexEnergy` charges the player's device,
// `PrismexTokens` pays tokens into the saved balance through the active form's token stats.
// Both follow their collectible's end from each spawn to the next despawn.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/combat/stat.h"
#include "gameplay/pickups/collectible.h"
#include "gameplay/pickups/loot_table.h"

namespace Zorbel::Gameplay {
class Prismex;
}

namespace Zorbel::Pickups {

class PrismexEnergy : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    float Value() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    // Copies only the charge and does not check the entry's type; it returns this so that calls
    // can be chained.
    PrismexEnergy* Initialize(const Pickup& pickup);

    void OnSpawned();
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<PrismexEnergy>& t) {
        // The spawn hooks are not overrides and are listed by name, so these strings must stay as
        // they are if a method is renamed.
        t.Field("m_value", &PrismexEnergy::m_value)
            .Method("OnSpawned", &PrismexEnergy::OnSpawned)
            .Method("OnDespawned", &PrismexEnergy::OnDespawned);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnCollectionEnd(Collectible* collectible);

    float m_value = 0.0f;
    // Empty until Start has run, and afterwards too if no player Prismex was found; an arrival
    // then charges nothing.
    engine::Ref<Gameplay::Prismex> m_prismex;
    engine::Ref<Collectible> m_collectible;
};

class PrismexTokens : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Collectible>;

    static constexpr const char* PRISMEX_TOKEN_MULTIPLIER_STAT = "PRISMEX_TOKEN_MULTIPLIER";
    static constexpr const char* BONUS_PRISMEX_TOKENS_STAT = "BONUS_PRISMEX_TOKENS";

    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    PrismexTokens* Initialize(const Pickup& pickup);

    void OnSpawned();
    void OnDespawned();

    static void Reflect(engine::TypeBuilder<PrismexTokens>& t) {
        t.Field("m_value", &PrismexTokens::m_value)
            .Method("OnSpawned", &PrismexTokens::OnSpawned)
            .Method("OnDespawned", &PrismexTokens::OnDespawned);
    }

  protected:
    void Awake() override;
    void Start() override;
    // Drops the form listener, which lasts from Start to destruction and so is not touched by
    // OnDespawned.
    void OnDestroy() override;

  private:
    void OnCollectionEnd(Collectible* collectible);
    void OnAlienChanged(engine::SceneObject* current, engine::SceneObject* previous);
    void ReadStats(engine::SceneObject* form);

    // Token count before the multiplier and the bonus are applied.
    int m_value = 0;
    engine::Ref<Collectible> m_collectible;
    engine::Ref<Gameplay::Prismex> m_prismex;
    // Asked for its value at payout time, not when the form is read; payment needs both this and
    // the bonus.
    Gameplay::StatRef m_prismexTokenMultiplier;
    Gameplay::StatRef m_bonusPrismexTokens;
};

}  // namespace Zorbel::Pickups
