// Condition XML: object-graph XML read into a tree of conditions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/xml_graph.h"
#include "gameplay/triggers/trigger_xml.h"
#include "tests/fuzz/fuzz_check.h"

// Returns 0 on each path that finishes; a broken property aborts inside Check instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Zorbel::Triggers::BaseTrigger;
    using Zorbel::Triggers::TriggerXml;
    const std::string input = fuzz::Text(data, size);
    const auto& graph = TriggerXml::Graph();

    std::unique_ptr<BaseTrigger> read;
    std::string error;
    if (!engine::TryGraphRead(graph, input, read, error)) {
        fuzz::Check(!error.empty(), "a failed read says why");
        return 0;
    }
    std::string first;
    // A tree that was read but can't be written is accepted, and the input ends here. From the
    // next read on, each failure breaks a property.
    if (!engine::TryGraphWrite(graph, read.get(), first, error)) return 0;
    std::unique_ptr<BaseTrigger> again;
    fuzz::Check(engine::TryGraphRead(graph, first, again, error), "what was written reads back", error);
    std::string second;
    fuzz::Check(engine::TryGraphWrite(graph, again.get(), second, error), "what was read back writes", error);
    // `first` is already in the writer's own form, so a second round trip must reproduce it
    // exactly, which can't be asked of the raw input.
    fuzz::Check(second == first, "writing what was read back gives the same text", first + "\n" + second);
    return 0;
}
