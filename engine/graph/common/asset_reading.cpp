/*
 * Turns the stored text of a graph or tree into a parsed document with its variables filled in,
 * and keeps the references resolved on the way so that they can be answered again without the
 * original reader. TryParseScript parses the text, creates the recorder and reads the variables
 * through it; the recorder travels in the result, where later lookups meet its maps first. Sealing
 * has to wait until the first full read is done, because a key that was not recorded by then can
 * no longer be found. The remaining helpers check and read members of stored objects and report
 * failures through the context.
 */
#include "engine/graph/common/asset_reading.h"

#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/io/json_record.h"

namespace engine {

Object* RecordedReferences::FindLocal(std::int64_t id, std::string& error) {
    error = "a graph or tree asset cannot refer to scene objects ({\"ref\": " + std::to_string(id) +
            "}); bind them on the owner";
    return nullptr;
}

namespace {

// The recorded target of `key`, or else the inner reader's answer, recorded.
template <class T, class Find>
T* FindRecorded(std::map<std::string, Ref<T>, std::less<>>& record, std::string_view key,
                std::string_view what, ReferenceReader* inner, Find find, std::string& error) {
    // The record is asked before the inner reader, so a repeated key gives the same object. If
    // that object has since been destroyed the lookup fails here and does not go back to the inner
    // reader.
    if (const auto it = record.find(key); it != record.end()) {
        if (T* found = it->second.Get()) return found;
        error = std::string(what) + " '" + std::string(key) + "' was unloaded";
        return nullptr;
    }
    if (inner == nullptr) {
        error = "no asset database to find " + std::string(what) + " '" + std::string(key) + "'";
        return nullptr;
    }
    Object* answer = find(*inner);
    T* found = dynamic_cast<T*>(answer);
    // A null answer keeps whatever error the inner reader gave. Neither a null nor an object of
    // the wrong kind is recorded, so a later lookup of the key asks the inner reader again.
    if (answer && !found) error = std::string(what) + " '" + std::string(key) + "' is of another kind";
    if (found) record.emplace(std::string(key), Ref<T>(found));
    return found;
}

}  // namespace

DataAsset* RecordedReferences::FindAsset(std::string_view path, std::string& error) {
    return FindRecorded(
        assets_, path, "the asset", inner_, [&](ReferenceReader& r) { return r.FindAsset(path, error); },
        error);
}

Template* RecordedReferences::FindTemplate(std::string_view name, std::string& error) {
    return FindRecorded(
        templates_, name, "the template", inner_,
        [&](ReferenceReader& r) { return r.FindTemplate(name, error); }, error);
}

bool TryParseScript(std::string_view kind, std::string_view name, std::string_view text,
                    std::string_view variablesKey, ReferenceReader* references, ParsedScript& out,
                    std::string& error) {
    const std::string prefix = std::string(kind) + " '" + std::string(name) + "': ";
    // Built in a local and moved out at the end, so a failure leaves `out` untouched.
    ParsedScript parsed;
    std::string parseError;
    if (!TryParseJson(text, parsed.document, parseError)) {
        error = prefix + parseError;
        return false;
    }
    parsed.references = std::make_shared<RecordedReferences>(references);
    // A document that is not an object, or that lacks the variables member, still succeeds with an
    // empty blackboard; its shape is left for the caller to check.
    if (parsed.document.is_object()) {
        if (const auto it = parsed.document.find(variablesKey); it != parsed.document.end()) {
            JsonReadContext context;
            context.user = parsed.references.get();
            JsonPathScope scope(context.path, variablesKey);
            if (!parsed.variables.Read(*it, context)) {
                error = prefix + context.error;
                return false;
            }
        }
    }
    out = std::move(parsed);
    return true;
}

bool CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               JsonReadContext& context) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) {
            // Puts the offending key on the path: with "task" and "params" allowed, a member
            // "parms" fails under its own name.
            JsonPathScope scope(context.path, key);
            return context.Fail("unknown member");
        }
    }
    return true;
}

bool ReadOptionalString(const Json& object, std::string_view key, std::string& out,
                        JsonReadContext& context) {
    const auto it = object.find(key);
    // A missing member counts as success and leaves `out` as it was, so the caller sets the
    // default beforehand.
    if (it == object.end()) return true;
    JsonPathScope scope(context.path, key);
    return JsonCodec<std::string>::Read(*it, out, context);
}

}  // namespace engine
