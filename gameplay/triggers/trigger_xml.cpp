/*
 * Converts conditions to and from their stored XML through one shared graph that lists the
 * concrete classes. Writing first walks the condition tree to warn about enemy bits that have no
 * name, then hands the tree to the graph writer. Both directions report failure by returning false
 * and logging the reason, a write as an error and a read as a warning.
 */
#include "gameplay/triggers/trigger_xml.h"

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/logic_triggers.h"
#include "gameplay/triggers/progress_triggers.h"

namespace Zorbel::Triggers {

namespace {

// Joins the values of all named enemy kinds into one mask; if the names stood for 1, 2 and 4, it
// would be 7.
unsigned NamedEntityBits() {
    unsigned bits = 0;
    for (const auto& entry : engine::EnumNames<Gameplay::EntityType>::entries)
        bits |= static_cast<unsigned>(entry.value);
    return bits;
}

// Enemy kinds that no name covers cannot be written; they are dropped from the text, which must
// not fail a whole save.
void WarnAboutUnnamedKinds(const BaseTrigger* trigger) {
    // Covers both a null root and an empty child of a combinator.
    if (!trigger) return;
    const std::vector<std::unique_ptr<BaseTrigger>>* children = nullptr;
    // The combinators share no base that exposes the child list, so each class is tested for;
    // another class with children would need its own test here to have them checked.
    if (const auto* all = dynamic_cast<const AndTrigger*>(trigger)) children = &all->m_triggers;
    if (const auto* any = dynamic_cast<const OrTrigger*>(trigger)) children = &any->m_triggers;
    if (children) {
        for (const auto& child : *children) WarnAboutUnnamedKinds(child.get());
        return;
    }
    if (const auto* specific = dynamic_cast<const SpecificEnemiesDefeatedTrigger*>(trigger)) {
        const unsigned value = static_cast<unsigned>(specific->EnemyTypes());
        // Keeps only the bits outside the mask: with a mask of 7, a value of 9 leaves 8 and is
        // reported, while 5 leaves 0 and is not.
        const unsigned unnamed = value & ~NamedEntityBits();
        if (unnamed != 0) {
            engine::LogWarning(
                "The enemy kinds {} of a condition include bits without a name ({}); they are not "
                "written",
                value, unnamed);
        }
    }
}

}  // namespace

const engine::XmlGraph<BaseTrigger>& TriggerXml::Graph() {
    // Built on the first call and shared afterwards; C++ makes this initialisation happen once
    // even with several threads. A new condition class has to be added to this list, because
    // reading fails on a class the graph does not know.
    static const engine::XmlGraph<BaseTrigger> graph = engine::XmlGraph<BaseTrigger>()
                                                           .Known<TimedTrigger>()
                                                           .Known<TrueTrigger>()
                                                           .Known<SpecificEnemiesDefeatedTrigger>()
                                                           .Known<DefeatEnemiesInWaveTrigger>()
                                                           .Known<TimeAttackTrigger>()
                                                           .Known<PrismexTokenTrigger>()
                                                           .Known<OrTrigger>()
                                                           .Known<EnemiesDefeatedAsAlienTrigger>()
                                                           .Known<EnemiesDefeatedTrigger>()
                                                           .Known<ComboTrigger>()
                                                           .Known<AndTrigger>()
                                                           .Known<FalseTrigger>();
    return graph;
}

bool TriggerXml::TryWrite(const BaseTrigger* trigger, std::string& xml) {
    // Only logs and changes nothing in the condition, so the write goes ahead whatever it finds.
    WarnAboutUnnamedKinds(trigger);
    std::string error;
    if (!engine::TryGraphWrite(Graph(), trigger, xml, error)) {
        engine::LogError("Could not write a condition as XML: {}", error);
        return false;
    }
    return true;
}

bool TriggerXml::TryRead(const std::string& xml, std::unique_ptr<BaseTrigger>& trigger) {
    std::string error;
    if (!engine::TryGraphRead(Graph(), xml, trigger, error)) {
        engine::LogWarning("Could not read a condition from its XML: {}", error);
        return false;
    }
    // Success can still mean a null `trigger`, from a nil root, so callers need to check the
    // pointer as well as the result.
    return true;
}

}  // namespace Zorbel::Triggers
