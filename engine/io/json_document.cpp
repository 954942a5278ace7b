/*
 * Looks up one top-level property of a parsed document. The returned pointer refers into that
 * document, so it must not outlive it or a change to it.
 */
#include "engine/io/json_document.h"

namespace engine {

const Json* FindJsonProperty(const Json& document, std::string_view name, std::string& error) {
    if (!document.is_object()) {
        error = "expected the document to be an object, found " + std::string(JsonKindName(document));
        return nullptr;
    }
    auto it = document.find(name);
    if (it == document.end()) {
        error = "the document has no property \"" + std::string(name) + "\"";
        return nullptr;
    }
    return &*it;
}

}  // namespace engine
