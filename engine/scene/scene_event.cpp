/*
 * Runs the calls stored in a scene event, and reads and writes their list as JSON. A call pairs a
 * target and a method name with an optional fixed argument. The method is resolved only when the
 * call runs, so a wrong name passes reading and is logged at run time. Reading and writing stop at
 * the first failure and return false, and the path scopes record where in the document the work
 * stands, so each must be open before its value is handled.
 */
#include "engine/scene/scene_event.h"

#include "engine/core/log.h"
#include "engine/scene/messages.h"

namespace engine {

void RunPersistentCall(const PersistentCall& call, const MethodArg& dynamic) {
    Object* target = call.target.Get();
    // A target that is gone is skipped silently, whereas a missing method below is logged.
    if (!target) return;
    // The stored argument wins: if the event passes 5 and the call stores 2, the method gets 2;
    // with nothing stored it gets 5.
    const MethodArg& arg = call.argument.kind != ArgKind::None ? call.argument : dynamic;
    const BoundMethod bound = FindBoundMethod(*target, call.method);
    if (!bound) {
        LogError("A scene event calls '{}' on {} '{}', which has no such method", call.method,
                 DescribeObjectType(*target), NameForMessages(*target));
        return;
    }
    // A method without a parameter ignores the argument; an event argument that does not fit a
    // method with one is a binding error.
    if (!bound.method->Accepts(arg)) {
        LogError("A scene event calls '{}' on '{}' with {}, but it takes {}", call.method,
                 NameForMessages(*target), ArgKindName(arg.kind), ArgKindName(bound.method->arg));
        return;
    }
    bound.Call(arg);
}

namespace {

// WriteArgument picks these by position, while ReadArgument spells the same keys out, so a change
// here must be made there too.
constexpr const char* kArgumentKeys[] = {"text", "int", "float", "bool", "object"};

bool ReadArgument(const Json& in, MethodArg& arg, JsonReadContext& context) {
    if (in.is_null()) {
        arg = MethodArg::None();
        return true;
    }
    // Exactly one key is allowed, as it names the kind: {"int": 3} is read, while {} and {"int":
    // 3, "bool": true} fail.
    if (!in.is_object() || in.size() != 1) {
        return context.Fail(
            "expected one of {\"text\"}, {\"int\"}, {\"float\"}, {\"bool\"} or {\"object\"}, found " +
            DescribeJson(in));
    }
    const std::string& key = in.begin().key();
    const Json& value = in.begin().value();
    JsonPathScope scope(context.path, key);
    if (key == "text") {
        std::string text;
        if (!JsonCodec<std::string>::Read(value, text, context)) return false;
        arg = MethodArg::String(std::move(text));
    } else if (key == "int") {
        int v = 0;
        if (!JsonCodec<int>::Read(value, v, context)) return false;
        arg = MethodArg::Int(v);
    } else if (key == "float") {
        float v = 0;
        if (!JsonCodec<float>::Read(value, v, context)) return false;
        arg = MethodArg::Float(v);
    } else if (key == "bool") {
        bool v = false;
        if (!JsonCodec<bool>::Read(value, v, context)) return false;
        arg = MethodArg::Bool(v);
    } else if (key == "object") {
        Object* target = nullptr;
        if (!ReadObjectReference(value, target, context)) return false;
        arg = MethodArg::ObjectRef(target);
    } else {
        return context.Fail("unknown argument kind '" + key + "'");
    }
    return true;
}

bool WriteArgument(const MethodArg& arg, OrderedJson& out, JsonWriteContext& context) {
    out = OrderedJson::object();
    switch (arg.kind) {
        case ArgKind::None:
            // Null is the form that ReadArgument turns back into no argument.
            out = nullptr;
            return true;
        case ArgKind::String:
            out[kArgumentKeys[0]] = arg.text;
            return true;
        case ArgKind::Int:
            out[kArgumentKeys[1]] = arg.intValue;
            return true;
        case ArgKind::Float: {
            // Floats go through the codec, whose write can fail, whereas text, int and bool are
            // assigned directly.
            OrderedJson v;
            if (!JsonCodec<float>::Write(arg.floatValue, v, context)) return false;
            out[kArgumentKeys[2]] = std::move(v);
            return true;
        }
        case ArgKind::Bool:
            out[kArgumentKeys[3]] = arg.boolValue;
            return true;
        case ArgKind::Object: {
            OrderedJson v;
            JsonPathScope scope(context.path, kArgumentKeys[4]);
            if (!WriteObjectReference(arg.object.Get(), v, context)) return false;
            out[kArgumentKeys[4]] = std::move(v);
            return true;
        }
    }
    // Reached only by a kind that none of the cases covers.
    return context.Fail("unknown argument kind");
}

}  // namespace

bool ReadPersistentCalls(const Json& in, std::vector<PersistentCall>& calls, JsonReadContext& context) {
    // Cleared first, so null or an object without "calls" gives an empty list. After a failure the
    // earlier calls stay in it: a bad item at index 2 leaves two.
    calls.clear();
    if (in.is_null()) return true;
    if (!in.is_object()) return FailExpected(context, "an object with \"calls\"", in);
    auto list = in.find("calls");
    if (list == in.end()) return true;
    JsonPathScope callsScope(context.path, "calls");
    if (!list->is_array()) return FailExpected(context, "an array", *list);
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonPathScope itemScope(context.path, i);
        const Json& item = (*list)[i];
        if (!item.is_object()) return FailExpected(context, "an object", item);
        PersistentCall call;
        auto target = item.find("target");
        // The target may be left out, and call.target then keeps its default; the method name may
        // not.
        if (target != item.end()) {
            JsonPathScope scope(context.path, "target");
            if (!JsonCodec<Ref<Object>>::Read(*target, call.target, context)) return false;
        }
        auto method = item.find("method");
        {
            // Opened before the check for absence, so that a missing name is also reported under
            // "method".
            JsonPathScope scope(context.path, "method");
            if (method == item.end()) return context.Fail("a call needs a method name");
            if (!JsonCodec<std::string>::Read(*method, call.method, context)) return false;
        }
        auto argument = item.find("argument");
        if (argument != item.end()) {
            JsonPathScope scope(context.path, "argument");
            if (!ReadArgument(*argument, call.argument, context)) return false;
        }
        calls.push_back(std::move(call));
    }
    return true;
}

bool WritePersistentCalls(const std::vector<PersistentCall>& calls, OrderedJson& out,
                          JsonWriteContext& context) {
    // An empty list is still written, as {"calls": []}.
    out = OrderedJson::object();
    OrderedJson list = OrderedJson::array();
    JsonPathScope callsScope(context.path, "calls");
    for (std::size_t i = 0; i < calls.size(); ++i) {
        JsonPathScope itemScope(context.path, i);
        const PersistentCall& call = calls[i];
        OrderedJson item = OrderedJson::object();
        {
            JsonPathScope scope(context.path, "target");
            OrderedJson target;
            if (!JsonCodec<Ref<Object>>::Write(call.target, target, context)) return false;
            item["target"] = std::move(target);
        }
        item["method"] = call.method;
        // Without a stored argument the key is left out; RunPersistentCall passes the event's own
        // argument for such a call.
        if (call.argument.kind != ArgKind::None) {
            JsonPathScope scope(context.path, "argument");
            OrderedJson argument;
            if (!WriteArgument(call.argument, argument, context)) return false;
            item["argument"] = std::move(argument);
        }
        list.push_back(std::move(item));
    }
    // Attached only once every call has been written, so after a failure `out` is an empty object
    // and not a partial list.
    out["calls"] = std::move(list);
    return true;
}

}  // namespace engine
