/*
 * Turns the JSON of a state graph into a runnable StateMachine. TryLoad parses the text, keeps the
 * document and runs Build once against a copy of the declared variables; Instantiate runs the same
 * Build again for an owner's blackboard, so both apply the same checks. Build works from the
 * outside in: states, then their actions and transitions, then the conditions of each transition.
 * A failure travels up as false, with its message in the JsonReadContext, and the two entry points
 * put the graph's name in front of it.
 */
#include "engine/graph/graph_asset.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/graph/common/script_source.h"

namespace engine {

namespace {

// Pairs a word of the file format with its enumerator. The view does not own its text, which works
// for the tables below because they point at string literals.
template <class E>
struct Word {
    std::string_view text;
    E value;
};

// Reads the optional member `key` as one of `words` (keeping `out` when absent).
template <class E, std::size_t N>
bool ReadWord(const Json& object, std::string_view key, const Word<E> (&words)[N], E& out,
              JsonReadContext& context) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    JsonPathScope scope(context.path, key);
    std::string text;
    if (!JsonCodec<std::string>::Read(*it, text, context)) return false;
    // Collects the words tried so far. When the loop ends without a match it holds the whole
    // table, giving a message such as 'loop' is not one of sequential, parallel.
    std::string choices;
    for (const Word<E>& w : words) {
        if (w.text == text) {
            out = w.value;
            return true;
        }
        choices += (choices.empty() ? "" : ", ") + std::string(w.text);
    }
    return context.Fail("'" + text + "' is not one of " + choices);
}

constexpr Word<ListMode> kListModes[] = {{"sequential", ListMode::Sequential},
                                         {"parallel", ListMode::Parallel}};
constexpr Word<TransitionMode> kTransitionModes[] = {{"tick", TransitionMode::EveryTick},
                                                     {"success", TransitionMode::OnSuccess},
                                                     {"failure", TransitionMode::OnFailure},
                                                     {"finish", TransitionMode::OnFinish}};
constexpr Word<ConditionMatch> kMatches[] = {{"all", ConditionMatch::All}, {"any", ConditionMatch::Any}};

// Null has two meanings, told apart by `ok`: true when the member is absent, false when it is
// present but not an array. Callers can therefore return `ok` directly when they get null.
// Otherwise the result points into `object` and is valid as long as that JSON is.
const Json* OptionalArray(const Json& object, std::string_view key, JsonReadContext& context, bool& ok) {
    ok = true;
    const auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
        JsonPathScope scope(context.path, key);
        ok = FailExpected(context, "an array", *it);
        return nullptr;
    }
    return &*it;
}

// Reads the optional array `key` of task nodes, each a T, into `out`; `extra` reads a node's
// members beyond "task" and "params" (listed in `extraKeys`).
template <class T, class Extra>
bool ReadTaskList(const Json& owner, std::string_view key, std::initializer_list<std::string_view> keys,
                  std::string_view kind, const GraphTaskRegistry& registry, Blackboard& blackboard,
                  JsonReadContext& context, std::vector<std::unique_ptr<T>>& out, Extra extra) {
    bool ok = true;
    const Json* nodes = OptionalArray(owner, key, context, ok);
    if (!nodes) return ok;
    JsonPathScope listScope(context.path, key);
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        JsonPathScope scope(context.path, i);
        const Json& node = (*nodes)[i];
        // `keys` has to list the members read by `extra` too, or a node using them would be
        // refused here before `extra` sees it.
        if (node.is_object() && !CheckKeys(node, keys, context)) return false;
        std::unique_ptr<GraphTask> task = CreateTask(registry, node, blackboard, context);
        if (!task) return false;
        // The registry creates tasks as plain GraphTask, so actions and conditions come out of the
        // same call. The cast is what stops a condition from being listed among a state's actions,
        // or the reverse.
        auto* typed = dynamic_cast<T*>(task.get());
        if (!typed) return context.Fail("'" + task->TaskName() + "' is not " + std::string(kind));
        // Runs while `task` still owns the object, so returning on failure here deletes it.
        if (!extra(node, *typed)) return false;
        // Ownership moves from the base pointer to a unique_ptr of the derived type. Both point at
        // the same object, so without the release it would be deleted twice.
        task.release();
        out.emplace_back(typed);
    }
    return true;
}

// Needs the names of all states to be in `machine` already, since the target is stored as an
// index.
bool ReadTransition(const Json& tj, const StateMachine& machine, const GraphTaskRegistry& registry,
                    Blackboard& blackboard, JsonReadContext& context, FsmTransition& transition) {
    if (!tj.is_object()) return FailExpected(context, "a transition object", tj);
    if (!CheckKeys(tj, {"to", "when", "match", "conditions"}, context)) return false;
    std::string to;
    if (!ReadOptionalString(tj, "to", to, context)) return false;
    // IndexOf reports an unknown name as StateCount(): with three states, known names give 0 to 2
    // and 3 means not found. A missing "to" leaves the name empty and fails the same way, because
    // Build refuses states with empty names.
    transition.target = machine.IndexOf(to);
    if (transition.target == machine.StateCount()) {
        return context.Fail("the transition goes to '" + to + "', which is not a state of the graph");
    }
    if (!ReadWord(tj, "when", kTransitionModes, transition.mode, context)) return false;
    if (!ReadWord(tj, "match", kMatches, transition.conditions.match, context)) return false;
    // Reads the one member a condition has beyond a plain task; when it is absent the condition
    // keeps the value it was constructed with.
    auto readInvert = [&context](const Json& node, ConditionTask& condition) {
        const auto it = node.find("invert");
        if (it == node.end()) return true;
        JsonPathScope scope(context.path, "invert");
        return JsonCodec<bool>::Read(*it, condition.invert, context);
    };
    return ReadTaskList(tj, "conditions", {"task", "params", "invert"}, "a condition task", registry,
                        blackboard, context, transition.conditions.conditions, readInvert);
}

// Expects `s` to be an object, which the first pass in Build has checked. That pass also read
// "name", so here the key is accepted and not read again.
bool ReadState(const Json& s, const StateMachine& machine, const GraphTaskRegistry& registry,
               Blackboard& blackboard, JsonReadContext& context, FsmState& state) {
    if (!CheckKeys(s, {"name", "mode", "actions", "transitions"}, context)) return false;
    if (!ReadWord(s, "mode", kListModes, state.actions.mode, context)) return false;
    // Actions have no members of their own beyond "task" and "params", so the hook accepts each
    // node as it is.
    auto nothingMore = [](const Json&, ActionTask&) { return true; };
    if (!ReadTaskList(s, "actions", {"task", "params"}, "an action task", registry, blackboard, context,
                      state.actions.actions, nothingMore)) {
        return false;
    }
    bool ok = true;
    const Json* transitions = OptionalArray(s, "transitions", context, ok);
    if (!transitions) return ok;
    JsonPathScope scope(context.path, "transitions");
    for (std::size_t t = 0; t < transitions->size(); ++t) {
        JsonPathScope transitionScope(context.path, t);
        // The transition is appended first and filled in place. A failure therefore leaves a
        // half-read one in the state, which does no harm to the callers of Build because they drop
        // the whole machine.
        if (!ReadTransition((*transitions)[t], machine, registry, blackboard, context,
                            state.transitions.emplace_back())) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Expects an empty `machine`, and may leave it partly filled when it returns false, so a failed
// machine has to be discarded.
bool GraphAsset::Build(Blackboard& blackboard, StateMachine& machine, JsonReadContext& context) const {
    const Json& doc = parsed_.document;
    if (!doc.is_object()) return FailExpected(context, "a graph object", doc);
    if (!CheckKeys(doc, {"blackboard", "start", "states"}, context)) return false;
    const auto statesIt = doc.find("states");
    if (statesIt == doc.end() || !statesIt->is_array() || statesIt->empty()) {
        return context.Fail("a graph needs a non-empty \"states\" array");
    }
    const Json& states = *statesIt;
    {
        // The enclosing block ends this scope before "start" is read, so that an error there is
        // not reported as lying under "states".
        JsonPathScope statesScope(context.path, "states");
        // Names first, so that transitions may point forwards.
        for (std::size_t i = 0; i < states.size(); ++i) {
            JsonPathScope scope(context.path, i);
            const Json& s = states[i];
            if (!s.is_object()) return FailExpected(context, "a state object", s);
            std::string name;
            if (!ReadOptionalString(s, "name", name, context)) return false;
            if (name.empty()) return context.Fail("a state needs a \"name\"");
            // Transitions and "start" find states by name, so a duplicate would make them
            // ambiguous.
            if (machine.IndexOf(name) != machine.StateCount()) {
                return context.Fail("a second state named '" + name + "'");
            }
            machine.AddState(std::move(name));
        }
        // A null registry_ means the global registry, looked up at each build. A registry given at
        // load is held by plain pointer, so it must outlive the asset.
        const GraphTaskRegistry& registry = registry_ ? *registry_ : GraphTaskRegistry::Global();
        for (std::size_t i = 0; i < states.size(); ++i) {
            JsonPathScope scope(context.path, i);
            // The state at index i belongs to element i of the array, because the first pass added
            // exactly one state per element, in order, to an empty machine.
            if (!ReadState(states[i], machine, registry, blackboard, context, machine.StateAt(i)))
                return false;
        }
    }
    // Without "start" the machine's own choice of start state is left alone. The lookup comes last
    // because it needs the names added above.
    if (const auto startIt = doc.find("start"); startIt != doc.end()) {
        JsonPathScope scope(context.path, "start");
        std::string start;
        if (!JsonCodec<std::string>::Read(*startIt, start, context)) return false;
        const std::size_t index = machine.IndexOf(start);
        if (index == machine.StateCount()) return context.Fail("'" + start + "' is not a state of the graph");
        machine.SetStartState(index);
    }
    return true;
}

// `out` is assigned in the last step, after the parse and the trial build have both succeeded, so
// on failure the caller keeps the asset it had.
bool GraphAsset::TryLoad(std::string_view name, std::string_view text, std::shared_ptr<const GraphAsset>& out,
                         std::string& error, ReferenceReader* references, const GraphTaskRegistry* registry) {
    auto asset = std::make_shared<GraphAsset>();
    asset->name_ = std::string(name);
    asset->registry_ = registry;
    if (!TryParseScript("graph", name, text, "blackboard", references, asset->parsed_, error)) return false;
    // A trial build checks every task, parameter and transition once.
    Blackboard trial = asset->parsed_.variables;
    StateMachine machine;
    JsonReadContext context;
    // The user slot hands the asset's references to the codecs that read object values during the
    // build.
    context.user = asset->parsed_.references.get();
    if (!asset->Build(trial, machine, context)) {
        error = "graph '" + asset->name_ + "': " + context.error;
        return false;
    }
    // Comes after the trial build, which still reads references through this object; later calls
    // to Instantiate go through it again.
    asset->parsed_.references->Seal();
    out = std::move(asset);
    return true;
}

// Each call builds new tasks from the kept document, so machines of different owners share no
// task. The text is not parsed again, but all the checks in Build are repeated, now against the
// given blackboard.
std::unique_ptr<StateMachine> GraphAsset::Instantiate(Blackboard& blackboard, std::string& error) const {
    auto machine = std::make_unique<StateMachine>();
    JsonReadContext context;
    context.user = parsed_.references.get();
    if (!Build(blackboard, *machine, context)) {
        error = "graph '" + name_ + "': " + context.error;
        return nullptr;
    }
    return machine;
}

bool TryLoadGraphAsset(std::string_view name, std::string_view text, std::shared_ptr<const GraphAsset>& out,
                       std::string& error, ReferenceReader* references, const GraphTaskRegistry* registry) {
    return GraphAsset::TryLoad(name, text, out, error, references, registry);
}

// The path doubles as the asset's name, so messages quote it. No registry can be passed this way,
// which means the tasks come from the global one.
bool TryLoadGraphAssetAt(std::string_view path, std::shared_ptr<const GraphAsset>& out, std::string& error,
                         ReferenceReader* references) {
    std::string text;
    if (!TryReadScriptText(path, text, error)) return false;
    return TryLoadGraphAsset(path, text, out, error, references);
}

}  // namespace engine
