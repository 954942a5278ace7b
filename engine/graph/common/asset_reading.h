#pragma once
// Pieces shared by the graph and tree asset readers: creating one task from its stored node, the
// key check of stored objects, and a reference reader that remembers what a first read resolved so
// that later instantiations resolve the same references without the original reader.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/graph/common/blackboard.h"
#include "engine/graph/common/task_registry.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

// Resolves references through `inner` (when given) and records each result; once sealed, answers
// only from the record. Local references ({"ref": ID}) cannot be kept by an asset and are refused.
class RecordedReferences : public ReferenceReader {
  public:
    explicit RecordedReferences(ReferenceReader* inner = nullptr) : inner_(inner) {}

    void Seal() { inner_ = nullptr; }

    Object* FindLocal(std::int64_t id, std::string& error) override;
    DataAsset* FindAsset(std::string_view path, std::string& error) override;
    Template* FindTemplate(std::string_view name, std::string& error) override;

  private:
    ReferenceReader* inner_;
    std::map<std::string, Ref<DataAsset>, std::less<>> assets_;
    std::map<std::string, Ref<Template>, std::less<>> templates_;
};

// The parts of a stored graph or tree read before its tasks: the document, its declared variables
// and the references those resolved.
struct ParsedScript {
    Json document;
    Blackboard variables;
    std::shared_ptr<RecordedReferences> references;
};

// Parses `text` (within the JSON limits) and reads the variables under `variablesKey`, resolving
// references through `references`. The failure text starts with "<kind> '<name>': ".
bool TryParseScript(std::string_view kind, std::string_view name, std::string_view text,
                    std::string_view variablesKey, ReferenceReader* references, ParsedScript& out,
                    std::string& error);

// Fails (naming the key) when `object` has a member outside `allowed`.
bool CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, JsonReadContext& context);

// Reads the optional string member `key` of `object` into `out`.
bool ReadOptionalString(const Json& object, std::string_view key, std::string& out, JsonReadContext& context);

// Creates the task of a stored node {"task": NAME, "params": {...}, ...}: looks the name up,
// applies the parameters against the blackboard and runs the task's Validate hook. Null with the
// failure in the context.
template <class Base>
std::unique_ptr<Base> CreateTask(const TaskRegistry<Base>& registry, const Json& node, Blackboard& blackboard,
                                 JsonReadContext& context) {
    if (!node.is_object()) {
        FailExpected(context, "a task {\"task\": name, \"params\": {...}}", node);
        return nullptr;
    }
    const auto nameIt = node.find("task");
    if (nameIt == node.end() || !nameIt->is_string()) {
        context.Fail("a task needs its registered name in \"task\"");
        return nullptr;
    }
    const std::string& name = nameIt->get_ref<const std::string&>();
    const TaskDescriptor<Base>* descriptor = registry.Find(name);
    if (descriptor == nullptr) {
        context.Fail("unknown task '" + name + "'");
        return nullptr;
    }
    std::unique_ptr<Base> task = descriptor->create();
    task->SetTaskName(name);
    static const Json kNoParams;
    const auto paramsIt = node.find("params");
    JsonPathScope scope(context.path, "params");
    if (!ApplyTaskParams(descriptor->params, descriptor->self(*task),
                         paramsIt == node.end() ? kNoParams : *paramsIt, blackboard, context)) {
        return nullptr;
    }
    std::string error;
    if (!task->Validate(error)) {
        context.Fail(name + ": " + error);
        return nullptr;
    }
    return task;
}

}  // namespace engine
