/*
 * Plays the part of a video-ad service driven by static calls, reporting each step by message.
 * "init" stores where the messages go and unlocks the other methods; the key-value and server
 * calls then build the state that a request copies into its log entry. A filled request sets
 * ready_ after its delay, and a show uses that flag up. The outcome of a request comes from the
 * settings, not from the server data or pairs.
 */
#include "engine/plugins/java/video_ad_plugin.h"

#include <algorithm>

#include "engine/plugins/plugin_messages.h"

namespace engine {

namespace {
using K = JavaKind;
}  // namespace

VideoAdPluginSimulation& VideoAdPluginSimulation::Get(World& world) {
    return world.GetOrAddService<VideoAdPluginSimulation>();
}

JavaValue VideoAdPluginSimulation::CallStatic(std::string_view className, std::string_view method,
                                              const JavaArgs& args) {
    if (method == "init") {
        RequireArgs(className, method, args, {K::Object, K::String, K::String});
        // RequireArgs lets null pass for an object, so it is rejected here, before any field
        // changes.
        if (args[0].Kind() == K::Null)
            throw JavaException("java.lang.NullPointerException: init without an activity");
        receiverObject_ = args[1].AsString();
        receiverMethod_ = args[2].AsString();
        initialized_ = true;
        return JavaValue::Void();
    }
    // Names are checked before initialized_, so an unknown method gives NoSuchMethodError even
    // before "init". Keep this list in step with the branches below: a name added only here would
    // reach the last else and show an ad.
    static constexpr std::string_view kMethods[] = {
        "addKVP", "removeKVP", "clearKVP", "setServerInfo", "requestAds", "isReadyToPlayAds", "showAds"};
    if (std::find(std::begin(kMethods), std::end(kMethods), method) == std::end(kMethods)) {
        return SimulatedJavaClass::CallStatic(className, method, args);
    }
    if (!initialized_)
        throw JavaException("java.lang.IllegalStateException: " + std::string(method) + " before init");
    if (method == "addKVP") {
        RequireArgs(className, method, args, {K::String, K::String});
        AddKeyValue(args[0].AsString(), args[1].AsString());
    } else if (method == "removeKVP") {
        RequireArgs(className, method, args, {K::String});
        // AddKeyValue keeps keys unique, so at most one pair goes; an unknown key changes nothing.
        std::erase_if(keyValues_, [&](const auto& kv) { return kv.first == args[0].AsString(); });
    } else if (method == "clearKVP") {
        RequireArgs(className, method, args, {});
        keyValues_.clear();
    } else if (method == "setServerInfo") {
        RequireArgs(className, method, args,
                    {K::String, K::Int, K::String, K::String, K::String, K::Int, K::Int});
        // Filled by position, so the argument order must match the field order of
        // VideoAdServerInfo. The whole record is replaced.
        server_ =
            VideoAdServerInfo{args[0].AsString(), args[1].AsInt(), args[2].AsString(), args[3].AsString(),
                              args[4].AsString(), args[5].AsInt(), args[6].AsInt()};
    } else if (method == "requestAds") {
        RequireArgs(className, method, args, {});
        RequestAds();
    } else if (method == "isReadyToPlayAds") {
        RequireArgs(className, method, args, {});
        return ready_;
    } else {
        RequireArgs(className, method, args, {});
        ShowAds();
    }
    return JavaValue::Void();
}

// Overwrites in place to keep the first-added order: a=1, b=2, then a=3 gives a=3, b=2.
void VideoAdPluginSimulation::AddKeyValue(const std::string& key, const std::string& value) {
    for (auto& kv : keyValues_) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    keyValues_.emplace_back(key, value);
}

void VideoAdPluginSimulation::Send(std::string_view status, PluginDelay delay) {
    PluginMessages::Get(world_).Post(receiverObject_, receiverMethod_, std::string(status), delay);
}

void VideoAdPluginSimulation::RequestAds() {
    const VideoAdFill fill = settings_.fill;
    // Copies the server data and pairs, so later changes to them do not alter requests already
    // logged.
    requests_.push_back(VideoAdRequest{server_, keyValues_, fill});
    Send(kRequestStarted, {});
    const PluginDelay end = settings_.requestTime;
    switch (fill) {
        case VideoAdFill::Filled:
            // The three posts share one delay and rely on their order: ended, then ready, then
            // loaded.
            Send(kRequestEnded, end);
            // Ready from the moment the slot-loaded message arrives.
            PluginMessages::Get(world_).PostCallback([this] { ready_ = true; }, nullptr, end);
            Send(kSlotLoaded, end);
            break;
        // This and the cases below leave ready_ alone, so an ad loaded by an earlier request can
        // still be shown.
        case VideoAdFill::Unfilled:
            Send(kRequestFailed, end);
            break;
        case VideoAdFill::Error:
            Send(kError, end);
            break;
        case VideoAdFill::NoAnswer:
            break;
    }
}

void VideoAdPluginSimulation::ShowAds() {
    if (!ready_) {
        // Sends the same text as a failed request, and neither counts as a show nor changes
        // ready_.
        Send(kError, {});
        return;
    }
    // A flag, not a count: two requests that both fill before a show still allow only one show.
    ready_ = false;
    ++shows_;
    Send(kShowStarted, {});
    Send(kShowEnded, settings_.adTime);
    // Posted with the same delay as SHOW_ENDED, not a further adTime after it.
    Send(kShowCompleted, settings_.adTime);
}

}  // namespace engine
