/*
 * Keeps one text-reading function per world and forwards asset reads to it. Both public calls
 * reach it through Source, which adds the world's service on first use, so a read before any set
 * finds an empty function.
 */
#include "engine/graph/common/script_source.h"

#include <utility>

#include "engine/core/world_context.h"

namespace engine {

namespace {

// The script source of one world.
struct ScriptSourceHolder final : WorldService {
    ScriptSource source;
};

ScriptSource* Source() {
    WorldContext* world = WorldContext::CurrentOrLog("The graph and tree asset source");
    return world ? &world->GetOrAddService<ScriptSourceHolder>().source : nullptr;
}

}  // namespace

void SetScriptSource(ScriptSource source) {
    if (ScriptSource* slot = Source()) *slot = std::move(source);
}

bool TryReadScriptText(std::string_view path, std::string& text, std::string& error) {
    const ScriptSource* source = Source();
    // Covers a missing world as well as an empty function, which would throw if called.
    if (!source || !*source) {
        error = "no asset source is set to read '" + std::string(path) + "'";
        return false;
    }
    return (*source)(path, text, error);
}

}  // namespace engine
