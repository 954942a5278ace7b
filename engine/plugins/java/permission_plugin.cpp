/*
 * Answers permission checks at once and permission requests later, by message to a scene object.
 * Static "start" stores the receiver's name and makes the plug-in object, the "instance" field
 * hands that object out, and its instance calls come back to the world service that holds the
 * grants. "start" has to come first, as before it there is neither an object nor a receiver name.
 */
#include "engine/plugins/java/permission_plugin.h"

#include "engine/plugins/plugin_messages.h"

namespace engine {

namespace {

class SimulatedPermissionPlugin final : public SimulatedJavaObject {
  public:
    SimulatedPermissionPlugin() : SimulatedJavaObject(std::string(kPermissionPluginClass)) {}

    JavaValue Call(std::string_view method, const JavaArgs& args) override {
        // Looked up on each call because the object may outlive the world it was made in. A
        // current world must exist, since the pointer is dereferenced.
        PermissionPluginSimulation& plugin = PermissionPluginSimulation::Get(*World::Current());
        if (method == "check") {
            RequireArgs(ClassName(), method, args, {JavaKind::String});
            return plugin.IsGranted(args[0].AsString());
        }
        if (method == "request") {
            RequireArgs(ClassName(), method, args, {JavaKind::String});
            plugin.Request(args[0].AsString());
            return JavaValue::Void();
        }
        ThrowNoSuchMethod(ClassName(), method, args);
    }
};

}  // namespace

PermissionPluginSimulation::PermissionPluginSimulation(World& world) : world_(world) {}

PermissionPluginSimulation& PermissionPluginSimulation::Get(World& world) {
    return world.GetOrAddService<PermissionPluginSimulation>();
}

bool PermissionPluginSimulation::IsGranted(const std::string& permission) const {
    // Uses find so that a check adds no entry; a permission missing from the map counts as not
    // granted.
    auto it = settings_.granted.find(permission);
    return it != settings_.granted.end() && it->second;
}

JavaValue PermissionPluginSimulation::CallStatic(std::string_view className, std::string_view method,
                                                 const JavaArgs& args) {
    if (method != "start") return SimulatedJavaClass::CallStatic(className, method, args);
    RequireArgs(className, method, args, {JavaKind::String});
    receiver_ = args[0].AsString();
    // A second "start" changes the receiver but keeps the object, so references the game already
    // holds stay equal to "instance".
    if (!instance_) instance_ = std::make_shared<SimulatedPermissionPlugin>();
    return JavaValue::Void();
}

JavaValue PermissionPluginSimulation::GetStatic(std::string_view className, std::string_view field) {
    if (field != "instance") return SimulatedJavaClass::GetStatic(className, field);
    // Before "start" this is a null object, and the read still succeeds.
    return JavaObject(instance_);
}

void PermissionPluginSimulation::Request(const std::string& permission) {
    // Stays true for a granted permission without looking at `answers`. With nothing granted,
    // answers {A: false} and grantWhenAsked true, a request for A gives false and one for B gives
    // true.
    bool answer = true;
    if (!IsGranted(permission)) {
        auto it = settings_.answers.find(permission);
        answer = it != settings_.answers.end() ? it->second : settings_.grantWhenAsked;
    }
    PluginMessages& messages = PluginMessages::Get(world_);
    // The grant takes effect when the dialog closes, just before the answer arrives.
    if (answer)
        messages.PostCallback([this, permission] { settings_.granted[permission] = true; }, nullptr,
                              settings_.answerDelay);
    // Keep this after the callback and with the same delay, so that the grant precedes the answer.
    // A refusal posts this message alone.
    messages.Post(receiver_, std::string(kAnswerMethod), BoolText(answer), settings_.answerDelay);
}

}  // namespace engine
