#include "engine/graph/common/script_source.h"

#include <utility>

namespace engine {

namespace {

ScriptSource& Source() {
    static ScriptSource source;
    return source;
}

}  // namespace

void SetScriptSource(ScriptSource source) {
    Source() = std::move(source);
}

bool TryReadScriptText(std::string_view path, std::string& text, std::string& error) {
    const ScriptSource& source = Source();
    if (!source) {
        error = "no asset source is set to read '" + std::string(path) + "'";
        return false;
    }
    return source(path, text, error);
}

}  // namespace engine
