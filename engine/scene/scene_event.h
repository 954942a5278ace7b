#pragma once
// `SceneEvent<Args...>`: the designer-bound event (button clicks, designer callbacks). Persistent
// calls set in scene data run first, in their order; then the run-time listeners, with the same
// listener API and rules as engine::Event.
//
// A persistent call names a target (a component or a scene object), a method registered by name on
// it, and optionally a constant argument. Without a constant, a call passes the event's own argument
// when the event has exactly one of a kind that calls by name carry (text, int, float, bool, an
// object), and nothing otherwise. Stored form of a SceneEvent field:
//
//     "m_onClick": {"calls": [
//         {"target": {"ref": 12}, "method": "SetActive", "argument": {"bool": false}},
//         {"target": {"ref": 14}, "method": "Play"}
//     ]}
//
// Arguments are {"text": "..."}, {"int": 3}, {"float": 0.5}, {"bool": true} or {"object": <reference>}.
// Copying a SceneEvent copies the persistent calls and none of the run-time listeners.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/reflect/method.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

// One call bound in scene data.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MethodArg argument;  // kind None: no constant argument
};

// Runs one persistent call with `dynamic` as the argument unless the call has a constant one. A
// dead target is skipped; a missing method or an argument that does not fit is logged.
void RunPersistentCall(const PersistentCall& call, const MethodArg& dynamic);

// The argument that an event argument becomes in a call by name (None for kinds calls cannot carry).
template <class A>
MethodArg ToMethodArg(const A& value) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return MethodArg::Bool(value);
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return MethodArg::String(std::string(std::string_view(value)));
    } else if constexpr (std::is_enum_v<D>) {
        return MethodArg::Int(static_cast<int>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return MethodArg::Int(static_cast<int>(value));
    } else if constexpr (std::is_floating_point_v<D>) {
        return MethodArg::Float(static_cast<float>(value));
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return MethodArg::ObjectRef(const_cast<Object*>(static_cast<const Object*>(value)));
    } else {
        return MethodArg::None();
    }
}

template <class... Args>
class SceneEvent {
  public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : calls_(other.calls_) {}
    SceneEvent& operator=(const SceneEvent& other) {
        calls_ = other.calls_;
        return *this;
    }

    // Persistent calls (normally read from scene data; code that builds scenes adds them here).
    void AddPersistentCall(PersistentCall call) { calls_.push_back(std::move(call)); }
    void AddPersistentCall(Object* target, std::string method, MethodArg argument = {}) {
        calls_.push_back(PersistentCall{Ref<Object>(target), std::move(method), std::move(argument)});
    }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    std::vector<PersistentCall>& MutablePersistentCalls() { return calls_; }
    std::size_t PersistentCallCount() const { return calls_.size(); }

    // Run-time listeners, as engine::Event.
    template <class Owner, class... Params>
    void AddListener(Owner* owner, void (Owner::*handler)(Params...)) {
        listeners_.AddListener(owner, handler);
    }
    template <class Owner, class... Params>
    void RemoveListener(Owner* owner, void (Owner::*handler)(Params...)) {
        listeners_.RemoveListener(owner, handler);
    }
    void AddListener(void (*fn)(Args...)) { listeners_.AddListener(fn); }
    void RemoveListener(void (*fn)(Args...)) { listeners_.RemoveListener(fn); }
    Subscription AddListener(std::function<void(Args...)> fn, const Lifetime* owner = nullptr) {
        return listeners_.AddListener(std::move(fn), owner);
    }
    void RemoveListener(Subscription sub) { listeners_.RemoveListener(sub); }
    void RemoveListeners(const Lifetime* owner) { listeners_.RemoveListeners(owner); }
    // Removes the run-time listeners; the persistent calls stay.
    void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
    std::size_t ListenerCount() const { return listeners_.ListenerCount(); }
    bool HasListener(const Lifetime* owner) const { return listeners_.HasListener(owner); }

    void Invoke(Args... args) const {
        if (!calls_.empty()) {
            // Calls may change this list (a target rebinding its own event): run a snapshot.
            const std::vector<PersistentCall> snapshot = calls_;
            const MethodArg dynamic = DynamicArgument(args...);
            for (const PersistentCall& call : snapshot) RunPersistentCall(call, dynamic);
        }
        listeners_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    static MethodArg DynamicArgument(const Args&... args) {
        if constexpr (sizeof...(Args) == 1) {
            return ToMethodArg(args...);
        } else {
            return MethodArg::None();
        }
    }

    std::vector<PersistentCall> calls_;
    Event<Args...> listeners_;
};

// Stored form of the persistent calls (shared by every SceneEvent type).
bool ReadPersistentCalls(const Json& in, std::vector<PersistentCall>& calls, JsonReadContext& context);
bool WritePersistentCalls(const std::vector<PersistentCall>& calls, OrderedJson& out,
                          JsonWriteContext& context);

template <class... Args>
struct JsonCodec<SceneEvent<Args...>> {
    static bool Read(const Json& in, SceneEvent<Args...>& value, JsonReadContext& context) {
        std::vector<PersistentCall> calls;
        if (!ReadPersistentCalls(in, calls, context)) return false;
        value.MutablePersistentCalls() = std::move(calls);
        return true;
    }
    static bool Write(const SceneEvent<Args...>& value, OrderedJson& out, JsonWriteContext& context) {
        return WritePersistentCalls(value.PersistentCalls(), out, context);
    }
};

}  // namespace engine
