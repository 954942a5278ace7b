#pragma once
// The constant conditions and the two combinators. AND and OR forward the protocol calls to every
// child in order and skip empty children (a nil item read from XML).

#include <memory>
#include <utility>
#include <vector>

#include "gameplay/triggers/base_trigger.h"

namespace Zorbel::Triggers {

class FalseAsset;
class TrueAsset;
class AndAsset;
class OrAsset;

class FalseTrigger : public BaseTrigger {
  public:
    static constexpr const char* FALSE = "false";

    FalseTrigger() = default;
    explicit FalseTrigger(const FalseAsset&) {}

    TriggerType Type() const override { return TriggerType::FALSE; }
    std::string GetProgressAsString() const override { return FALSE; }
    std::string GetGoalAsString() const override { return FALSE; }
    bool IsSatisfied() const override { return false; }
    void Reset() override {}

    static void XmlContract(engine::XmlContract<FalseTrigger>& c) {
        c.Name("FalseTrigger", TRIGGERS_NAMESPACE).Base<BaseTrigger>();
    }
};

class TrueTrigger : public BaseTrigger {
  public:
    static constexpr const char* TRUE = "true";

    TrueTrigger() = default;
    explicit TrueTrigger(const TrueAsset&) {}

    TriggerType Type() const override { return TriggerType::TRUE; }
    std::string GetProgressAsString() const override { return TRUE; }
    std::string GetGoalAsString() const override { return TRUE; }
    bool IsSatisfied() const override { return true; }
    void Reset() override {}

    static void XmlContract(engine::XmlContract<TrueTrigger>& c) {
        c.Name("TrueTrigger", TRIGGERS_NAMESPACE).Base<BaseTrigger>();
    }
};

class AndTrigger : public BaseTrigger {
  public:
    std::vector<std::unique_ptr<BaseTrigger>> m_triggers;

    AndTrigger() = default;
    explicit AndTrigger(std::vector<std::unique_ptr<BaseTrigger>> triggers)
        : m_triggers(std::move(triggers)) {}
    explicit AndTrigger(const AndAsset& asset);

    TriggerType Type() const override { return TriggerType::AND; }
    // The children's texts joined by " && ".
    std::string GetProgressAsString() const override;
    std::string GetGoalAsString() const override;
    // Every child holds, checked in order up to the first that does not; true without children.
    bool IsSatisfied() const override;
    void Reset() override;
    void OnAdded() override;
    void OnUpdated() override;
    void OnRemoved() override;

    static void XmlContract(engine::XmlContract<AndTrigger>& c) {
        c.Name("AndTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_triggers", &AndTrigger::m_triggers);
    }
};

class OrTrigger : public BaseTrigger {
  public:
    std::vector<std::unique_ptr<BaseTrigger>> m_triggers;

    OrTrigger() = default;
    explicit OrTrigger(std::vector<std::unique_ptr<BaseTrigger>> triggers)
        : m_triggers(std::move(triggers)) {}
    explicit OrTrigger(const OrAsset& asset);

    TriggerType Type() const override { return TriggerType::OR; }
    // The children's texts joined by " || ".
    std::string GetProgressAsString() const override;
    std::string GetGoalAsString() const override;
    // Some child holds, checked in order up to the first that does; false without children.
    bool IsSatisfied() const override;
    void Reset() override;
    void OnAdded() override;
    void OnUpdated() override;
    void OnRemoved() override;

    static void XmlContract(engine::XmlContract<OrTrigger>& c) {
        c.Name("OrTrigger", TRIGGERS_NAMESPACE)
            .Base<BaseTrigger>()
            .Member("m_triggers", &OrTrigger::m_triggers);
    }
};

}  // namespace Zorbel::Triggers
