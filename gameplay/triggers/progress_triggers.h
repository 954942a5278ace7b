#pragma once
// The conditions on the highest combo, on tokens collected and on time passed. The combo and token
// kinds listen (to the player's ComboMeter, to the save record) between OnAdded and OnRemoved and
// drop their subscription when destroyed; the time kinds advance by the frame's scaled delta time
// in OnUpdated.

#include <memory>

#include "engine/core/lifetime.h"
#include "gameplay/triggers/base_trigger.h"

namespace Zorbel::Gameplay {
class ComboMeter;
}
namespace Zorbel::Save {
class SaveData;
}

namespace Zorbel::Triggers {

class ComboTriggerAsset;
class TimedAsset;
class TimeAttackAsset;
class PrismexTokenAsset;

// Holds once the combo of the player (the object tagged "MainCamera") has reached the target.
class ComboTrigger : public BaseTrigger {
  public:
    ComboTrigger() = default;
    explicit ComboTrigger(int targetComboValue) : m_targetComboValue(targetComboValue) {}
    explicit ComboTrigger(const ComboTriggerAsset& asset);
    ~ComboTrigger() override;

    TriggerType Type() const override { return TriggerType::COMBO; }
    std::string GetProgressAsString() const override {
        return CountText(m_highestComboValue, m_targetComboValue);
    }
    std::string GetGoalAsString() const override { return CountText(0, m_targetComboValue); }
    bool IsSatisfied() const override { return m_highestComboValue >= m_targetComboValue; }
    void Reset() override { m_highestComboValue = 0; }
    void OnAdded() override;
    void OnRemoved() override { Unbind(); }

    int HighestComboValue() const { return m_highestComboValue; }
    int TargetComboValue() const { return m_targetComboValue; }

    static void XmlContract(engine::XmlContract<ComboTrigger>& c) {
        c.Name("ComboTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_targetComboValue", &ComboTrigger::m_targetComboValue)
            .Member("m_highestComboValue", &ComboTrigger::m_highestComboValue);
    }

  private:
    void OnComboValueChanged(int newValue, int oldValue);
    void Unbind();

    int m_targetComboValue = 0;
    int m_highestComboValue = 0;
    engine::Ref<Gameplay::ComboMeter> m_comboMeter;
};

// Holds once `m_duration` seconds of scaled time have passed.
class TimedTrigger : public BaseTrigger {
  public:
    TimedTrigger() = default;
    explicit TimedTrigger(float duration) : m_duration(duration) {}
    explicit TimedTrigger(const TimedAsset& asset);

    TriggerType Type() const override { return TriggerType::TIMED; }
    std::string GetProgressAsString() const override { return TimeSpanText(m_elapsedTime); }
    std::string GetGoalAsString() const override { return TimeSpanText(m_duration); }
    bool IsSatisfied() const override { return m_duration <= m_elapsedTime; }
    void Reset() override { m_elapsedTime = 0.0f; }
    void OnUpdated() override;

    float Duration() const { return m_duration; }
    float ElapsedTime() const { return m_elapsedTime; }

    static void XmlContract(engine::XmlContract<TimedTrigger>& c) {
        c.Name("TimedTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_duration", &TimedTrigger::m_duration)
            .Member("m_elapsedTime", &TimedTrigger::m_elapsedTime);
    }

  private:
    float m_duration = 0.0f;
    float m_elapsedTime = 0.0f;
};

// Holds from the start until more than `m_duration` seconds of scaled time have passed.
class TimeAttackTrigger : public BaseTrigger {
  public:
    TimeAttackTrigger() = default;
    explicit TimeAttackTrigger(float duration) : m_duration(duration) {}
    explicit TimeAttackTrigger(const TimeAttackAsset& asset);

    TriggerType Type() const override { return TriggerType::TIME_ATTACK; }
    std::string GetProgressAsString() const override { return TimeSpanText(m_elapsedTime); }
    std::string GetGoalAsString() const override { return TimeSpanText(m_duration); }
    bool IsSatisfied() const override { return m_elapsedTime <= m_duration; }
    void Reset() override { m_elapsedTime = 0.0f; }
    void OnUpdated() override;

    float Duration() const { return m_duration; }
    float ElapsedTime() const { return m_elapsedTime; }

    static void XmlContract(engine::XmlContract<TimeAttackTrigger>& c) {
        c.Name("TimeAttackTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_duration", &TimeAttackTrigger::m_duration)
            .Member("m_elapsedTime", &TimeAttackTrigger::m_elapsedTime);
    }

  private:
    float m_duration = 0.0f;
    float m_elapsedTime = 0.0f;
};

// Counts the tokens that the save record's balance gains while the condition is added; spending
// never lowers the count, and a later gain counts from the lowered balance.
class PrismexTokenTrigger : public BaseTrigger {
  public:
    PrismexTokenTrigger() = default;
    explicit PrismexTokenTrigger(int targetPrismexTokens) : m_targetPrismexTokens(targetPrismexTokens) {}
    explicit PrismexTokenTrigger(const PrismexTokenAsset& asset);
    ~PrismexTokenTrigger() override;

    TriggerType Type() const override { return TriggerType::PRISMEX_TOKEN; }
    std::string GetProgressAsString() const override {
        return CountText(m_numPrismexTokens, m_targetPrismexTokens);
    }
    std::string GetGoalAsString() const override { return CountText(0, m_targetPrismexTokens); }
    bool IsSatisfied() const override { return m_numPrismexTokens >= m_targetPrismexTokens; }
    // The count goes back to 0; the balance it counts from stays.
    void Reset() override { m_numPrismexTokens = 0; }
    // Takes the current balance as the one to count from and listens to the current record.
    void OnAdded() override;
    void OnRemoved() override { Unbind(); }

    int NumPrismexTokens() const { return m_numPrismexTokens; }
    int TargetPrismexTokens() const { return m_targetPrismexTokens; }

    static void XmlContract(engine::XmlContract<PrismexTokenTrigger>& c) {
        c.Name("PrismexTokenTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_targetPrismexTokens", &PrismexTokenTrigger::m_targetPrismexTokens)
            .Member("m_numPrismexTokens", &PrismexTokenTrigger::m_numPrismexTokens);
    }

  private:
    void OnSaveDataModified(Save::SaveData& data);
    void Unbind();

    int m_targetPrismexTokens = 0;
    int m_numPrismexTokens = 0;
    int m_previousNumPrismexTokens = 0;
    // Weak: a record may own the mission that owns this condition.
    std::weak_ptr<Save::SaveData> m_saveData;
};

}  // namespace Zorbel::Triggers
