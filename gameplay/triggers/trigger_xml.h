#pragma once
// The stored XML form of a condition: the object graph under `BaseTrigger` in the contract
// namespace of Zorbel.Triggers, one line, no declaration, the class named by i:type:
//
//     <BaseTrigger xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:type="ComboTrigger"
//      xmlns="http://schemas.datacontract.org/2004/07/Zorbel.Triggers"><m_highestComboValue>2
//      </m_highestComboValue><m_targetComboValue>5</m_targetComboValue></BaseTrigger>
//
// A null condition is a nil root. Only the stored fields are written; the rest restart at their
// defaults when read back.

#include <memory>
#include <string>

#include "engine/io/xml_graph.h"
#include "gameplay/triggers/base_trigger.h"

namespace Zorbel::Triggers {

class TriggerXml {
  public:
    // The twelve condition classes under BaseTrigger.
    static const engine::XmlGraph<BaseTrigger>& Graph();

    // Writes `trigger` (null for the nil root) into `xml`. Enemy kinds without a name are left out
    // of the text with a warning. On failure `xml` is untouched and an error is logged.
    static bool TryWrite(const BaseTrigger* trigger, std::string& xml);
    // Reads a condition (null for the nil root). Another root or namespace, an unknown class, an
    // empty or malformed text fail with a warning and leave `trigger` untouched.
    static bool TryRead(const std::string& xml, std::unique_ptr<BaseTrigger>& trigger);
};

}  // namespace Zorbel::Triggers
