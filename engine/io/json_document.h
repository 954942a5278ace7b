#pragma once
// Reads one top-level property of a JSON document as a typed value (a record, a list of records...),
// e.g. the "items" array of a downloaded document.
//
//     std::vector<Entry> entries;
//     if (!engine::TryReadProperty(text, "items", entries, error)) { ... }
//
// The document must be an object holding the property. `out` is overwritten as TryFromJson does:
// in a copy, committed only on success. The limits of TryParseJson apply.

#include <string>
#include <string_view>

#include "engine/io/json_record.h"

namespace engine {

// The property `name` of a parsed document; null with the failure in `error` when the document is
// not an object or lacks the property.
const Json* FindJsonProperty(const Json& document, std::string_view name, std::string& error);

template <class T>
bool TryReadProperty(const std::string& documentText, std::string_view propertyName, T& out,
                     std::string& error) {
    Json document;
    if (!TryParseJson(documentText, document, error)) return false;
    const Json* property = FindJsonProperty(document, propertyName, error);
    if (property == nullptr) return false;
    JsonReadContext context;
    JsonPathScope scope(context.path, propertyName);
    if (ReadJson(*property, out, context)) return true;
    error = context.error;
    return false;
}

}  // namespace engine
