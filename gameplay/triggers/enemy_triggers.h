#pragma once
// The conditions that count enemies leaving play, reported by the wave manager's trackers (the
// object tagged "WaveManager", looked up when the condition is added).
//
// Adding a condition again first drops the subscription it already has, so a holder that adds it
// twice (a mission tracker on a game reset) does not count each enemy twice.

#include "core/enums.h"
#include "engine/core/lifetime.h"
#include "gameplay/triggers/base_trigger.h"

namespace engine {
class SceneObject;
}
namespace Zorbel::Waves {
class EnemyTracker;
class EnemiesInWaveTracker;
}  // namespace Zorbel::Waves
namespace Zorbel::Gameplay {
class Prismex;
}

namespace Zorbel::Triggers {

class EnemiesDefeatedAsset;
class SpecificEnemiesDefeatedAsset;
class EnemiesDefeatedAsAlienAsset;
class DefeatEnemiesInWaveAsset;

// Counts every enemy that the EnemyTracker reports removed, without a cap.
class EnemiesDefeatedTrigger : public BaseTrigger {
  public:
    EnemiesDefeatedTrigger() = default;
    explicit EnemiesDefeatedTrigger(int numEnemiesToDefeat) : m_numEnemiesToDefeat(numEnemiesToDefeat) {}
    explicit EnemiesDefeatedTrigger(const EnemiesDefeatedAsset& asset);
    ~EnemiesDefeatedTrigger() override;

    TriggerType Type() const override { return TriggerType::ENEMIES_DEFEATED; }
    std::string GetProgressAsString() const override {
        return CountText(m_numEnemiesDefeated, m_numEnemiesToDefeat);
    }
    std::string GetGoalAsString() const override { return CountText(0, m_numEnemiesToDefeat); }
    bool IsSatisfied() const override { return m_numEnemiesDefeated >= m_numEnemiesToDefeat; }
    void Reset() override { m_numEnemiesDefeated = 0; }
    // Listens to the EnemyTracker's OnEnemyRemoved (nothing when there is none).
    void OnAdded() override;
    void OnRemoved() override { Unbind(); }

    // One enemy left play: counts it and raises the progress event.
    virtual void OnEnemyDefeated(engine::SceneObject* enemy);

    int NumEnemiesDefeated() const { return m_numEnemiesDefeated; }
    int NumEnemiesToDefeat() const { return m_numEnemiesToDefeat; }

    static void XmlContract(engine::XmlContract<EnemiesDefeatedTrigger>& c) {
        c.Name("EnemiesDefeatedTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_numEnemiesToDefeat", &EnemiesDefeatedTrigger::m_numEnemiesToDefeat)
            .Member("m_numEnemiesDefeated", &EnemiesDefeatedTrigger::m_numEnemiesDefeated);
    }

  protected:
    void CountDefeat();

    int m_numEnemiesToDefeat = 0;
    int m_numEnemiesDefeated = 0;

  private:
    void Unbind();

    engine::Ref<Waves::EnemyTracker> m_tracker;
};

// Counts the removed enemies whose EntityInfo kind shares a bit with `m_enemyTypes`.
class SpecificEnemiesDefeatedTrigger : public EnemiesDefeatedTrigger {
  public:
    SpecificEnemiesDefeatedTrigger() = default;
    SpecificEnemiesDefeatedTrigger(int numEnemiesToDefeat, Gameplay::EntityType enemyTypes)
        : EnemiesDefeatedTrigger(numEnemiesToDefeat), m_enemyTypes(enemyTypes) {}
    explicit SpecificEnemiesDefeatedTrigger(const SpecificEnemiesDefeatedAsset& asset);

    TriggerType Type() const override { return TriggerType::SPECIFIC_ENEMIES_DEFEATED; }
    void OnEnemyDefeated(engine::SceneObject* enemy) override;

    Gameplay::EntityType EnemyTypes() const { return m_enemyTypes; }

    static void XmlContract(engine::XmlContract<SpecificEnemiesDefeatedTrigger>& c) {
        c.Name("SpecificEnemiesDefeatedTrigger", TRIGGERS_NAMESPACE)
            .Base<EnemiesDefeatedTrigger>()
            .Member("m_enemyTypes", &SpecificEnemiesDefeatedTrigger::m_enemyTypes);
    }

  private:
    Gameplay::EntityType m_enemyTypes = static_cast<Gameplay::EntityType>(0);
};

// Counts the removed enemies while the player's device is in the form `m_alien`.
class EnemiesDefeatedAsAlienTrigger : public EnemiesDefeatedTrigger {
  public:
    EnemiesDefeatedAsAlienTrigger() = default;
    EnemiesDefeatedAsAlienTrigger(int numEnemiesToDefeat, Gameplay::AlienFormType alienFormType)
        : EnemiesDefeatedTrigger(numEnemiesToDefeat), m_alien(alienFormType) {}
    explicit EnemiesDefeatedAsAlienTrigger(const EnemiesDefeatedAsAlienAsset& asset);

    TriggerType Type() const override { return TriggerType::ENEMIES_DEFEATED_AS_ALIEN; }
    // Also keeps the Prismex of the object tagged "MainCamera" (empty when there is none).
    void OnAdded() override;
    void OnEnemyDefeated(engine::SceneObject* enemy) override;

    Gameplay::AlienFormType Alien() const { return m_alien; }

    static void XmlContract(engine::XmlContract<EnemiesDefeatedAsAlienTrigger>& c) {
        c.Name("EnemiesDefeatedAsAlienTrigger", TRIGGERS_NAMESPACE)
            .Base<EnemiesDefeatedTrigger>()
            .Member("m_alien", &EnemiesDefeatedAsAlienTrigger::m_alien);
    }

  private:
    Gameplay::AlienFormType m_alien = Gameplay::AlienFormType::JARN;
    engine::Ref<Gameplay::Prismex> m_prismex;
};

// Holds once the EnemiesInWaveTracker reports the current wave defeated.
class DefeatEnemiesInWaveTrigger : public BaseTrigger {
  public:
    DefeatEnemiesInWaveTrigger() = default;
    explicit DefeatEnemiesInWaveTrigger(const DefeatEnemiesInWaveAsset&) {}
    ~DefeatEnemiesInWaveTrigger() override;

    TriggerType Type() const override { return TriggerType::DEFEAT_ENEMIES_IN_WAVE; }
    std::string GetProgressAsString() const override { return BoolText(m_hasDefeatedEnemiesInWave); }
    std::string GetGoalAsString() const override { return BoolText(m_hasDefeatedEnemiesInWave); }
    bool IsSatisfied() const override { return m_hasDefeatedEnemiesInWave; }
    void Reset() override { m_hasDefeatedEnemiesInWave = false; }
    void OnAdded() override;
    void OnRemoved() override { Unbind(); }

    static void XmlContract(engine::XmlContract<DefeatEnemiesInWaveTrigger>& c) {
        c.Name("DefeatEnemiesInWaveTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_hasDefeatedEnemiesInWave", &DefeatEnemiesInWaveTrigger::m_hasDefeatedEnemiesInWave);
    }

  private:
    void OnWaveDefeated() { m_hasDefeatedEnemiesInWave = true; }
    void Unbind();

    bool m_hasDefeatedEnemiesInWave = false;
    engine::Ref<Waves::EnemiesInWaveTracker> m_tracker;
};

}  // namespace Zorbel::Triggers
