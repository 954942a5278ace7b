#pragma once
// `CallLog`: the calls that a simulated plug-in or SDK received, in order, for tests to read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call: what it was made on (a Java class, an ad unit, a web view...), the method, and the
// arguments as text.
struct PluginCall {
    std::string target;
    std::string method;
    std::vector<std::string> args;

    bool operator==(const PluginCall&) const = default;
};

// The calls of one simulation, in the order they were made.
class CallLog {
  public:
    void Record(std::string target, std::string method, std::vector<std::string> args = {});

    const std::vector<PluginCall>& Calls() const { return calls_; }
    // The methods called on `target` (on every target when it is empty), in order.
    std::vector<std::string> Methods(std::string_view target = {}) const;
    std::size_t Count(std::string_view method) const;
    // The last call of `method`, or null.
    const PluginCall* Last(std::string_view method) const;
    void Clear() { calls_.clear(); }

  private:
    std::vector<PluginCall> calls_;
};

// "true" or "false", as call logs and plug-in messages write a bool.
inline std::string BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace engine
