/*
 * Appends calls to one vector and answers queries by scanning it, so results follow recording
 * order.
 */
#include "engine/plugins/call_log.h"

#include <algorithm>

namespace engine {

void CallLog::Record(std::string target, std::string method, std::vector<std::string> args) {
    calls_.push_back(PluginCall{std::move(target), std::move(method), std::move(args)});
}

std::vector<std::string> CallLog::Methods(std::string_view target) const {
    std::vector<std::string> out;
    for (const PluginCall& call : calls_)
        if (target.empty() || call.target == target) out.push_back(call.method);
    return out;
}

std::size_t CallLog::Count(std::string_view method) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const PluginCall& c) { return c.method == method; }));
}

// Scans backwards, so the newest match is found first. The pointer refers into the vector: a later
// Record or Clear can invalidate it.
const PluginCall* CallLog::Last(std::string_view method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

}  // namespace engine
