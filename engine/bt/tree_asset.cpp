/*
 * Turns the JSON text of a behaviour tree into a checked asset, and the asset into task trees.
 * TryLoad parses the text and builds one trial tree, so that mistakes in tasks or parameters
 * surface at load; Instantiate later repeats the same build for a caller's variables. Build checks
 * the document and BuildNode descends from the root, with the context carrying the JSON path and
 * the first reason for refusal back up.
 */
#include "engine/bt/tree_asset.h"

#include <utility>

#include "engine/graph/common/script_source.h"

namespace engine {

std::unique_ptr<BtTask> BehaviorTreeAsset::BuildNode(const Json& node, Blackboard& variables,
                                                     JsonReadContext& context) const {
    if (node.is_object() && !CheckKeys(node, {"task", "params", "children"}, context)) return nullptr;
    // A null registry means the global one. The asset keeps only a raw pointer, so a registry
    // passed in must outlive the asset.
    const BtTaskRegistry& registry = registry_ ? *registry_ : BtTaskRegistry::Global();
    std::unique_ptr<BtTask> task = CreateTask(registry, node, variables, context);
    if (!task) return nullptr;
    auto* parent = dynamic_cast<BtParentTask*>(task.get());
    const auto childrenIt = node.find("children");
    if (!parent) {
        // The mere presence of the key is refused on a leaf, even with an empty array.
        if (childrenIt != node.end()) {
            context.Fail("'" + task->TaskName() + "' takes no children");
            return nullptr;
        }
        return task;
    }
    // Opened before the checks below, so that their errors already point at "children".
    JsonPathScope scope(context.path, "children");
    if (childrenIt == node.end() || !childrenIt->is_array()) {
        context.Fail("'" + task->TaskName() + "' needs a \"children\" array");
        return nullptr;
    }
    const Json& children = *childrenIt;
    if (children.size() < parent->MinChildren() || children.size() > parent->MaxChildren()) {
        // The wording depends only on the maximum: a decorator given 2 children reports "exactly
        // one child, not 2", a sequence given none "at least one child, not 0".
        const std::string wanted = parent->MaxChildren() == 1 ? "exactly one child" : "at least one child";
        context.Fail("'" + task->TaskName() + "' takes " + wanted + ", not " +
                     std::to_string(children.size()));
        return nullptr;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        JsonPathScope childScope(context.path, i);
        std::unique_ptr<BtTask> child = BuildNode(children[i], variables, context);
        // The failing call has already filled the context. Returning drops the task together with
        // the children attached so far.
        if (!child) return nullptr;
        parent->children.push_back(std::move(child));
    }
    return task;
}

std::unique_ptr<BtTask> BehaviorTreeAsset::Build(Blackboard& variables, JsonReadContext& context) const {
    const Json& doc = parsed_.document;
    if (!doc.is_object()) {
        FailExpected(context, "a tree object", doc);
        return nullptr;
    }
    if (!CheckKeys(doc, {"variables", "root"}, context)) return nullptr;
    const auto rootIt = doc.find("root");
    if (rootIt == doc.end()) {
        context.Fail("a tree needs a \"root\" task");
        return nullptr;
    }
    JsonPathScope scope(context.path, "root");
    return BuildNode(*rootIt, variables, context);
}

std::unique_ptr<BtTask> BehaviorTreeAsset::Instantiate(Blackboard& variables, std::string& error) const {
    JsonReadContext context;
    // Hands the asset's references to the parameter readers through the context's user pointer.
    context.user = parsed_.references.get();
    std::unique_ptr<BtTask> root = Build(variables, context);
    if (!root) error = "tree '" + name_ + "': " + context.error;
    return root;
}

bool BehaviorTreeAsset::TryLoad(std::string_view name, std::string_view text,
                                std::shared_ptr<const BehaviorTreeAsset>& out, std::string& error,
                                ReferenceReader* references, const BtTaskRegistry* registry) {
    // The name and registry must be set before the trial build, which uses both. The caller's out
    // is assigned only at the end, so a failed load leaves it as it was.
    auto asset = std::make_shared<BehaviorTreeAsset>();
    asset->name_ = std::string(name);
    asset->registry_ = registry;
    if (!TryParseScript("tree", name, text, "variables", references, asset->parsed_, error)) return false;
    // The trial binds to a copy, which keeps the initial variables out of its reach; the trial
    // tree itself is discarded at once.
    Blackboard trial = asset->parsed_.variables;
    if (!asset->Instantiate(trial, error)) return false;
    // Sealing waits until the trial build has gone through the same references object.
    asset->parsed_.references->Seal();
    out = std::move(asset);
    return true;
}

bool TryLoadBehaviorTreeAsset(std::string_view name, std::string_view text,
                              std::shared_ptr<const BehaviorTreeAsset>& out, std::string& error,
                              ReferenceReader* references, const BtTaskRegistry* registry) {
    return BehaviorTreeAsset::TryLoad(name, text, out, error, references, registry);
}

// The path also serves as the asset's name in errors, and with no registry passed the global one
// applies.
bool TryLoadBehaviorTreeAssetAt(std::string_view path, std::shared_ptr<const BehaviorTreeAsset>& out,
                                std::string& error, ReferenceReader* references) {
    std::string text;
    if (!TryReadScriptText(path, text, error)) return false;
    return TryLoadBehaviorTreeAsset(path, text, out, error, references);
}

}  // namespace engine
