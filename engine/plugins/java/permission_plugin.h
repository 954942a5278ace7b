#pragma once
// The simulated permission plug-in, a Java class that checks and requests Android runtime
// permissions and answers requests by message:
//   static "start"(String objectName)  the scene object that receives the answers
//   static field "instance"            the plug-in object (null until "start" was called)
//   "check"(String permission)         -> boolean: granted now
//   "request"(String permission)       the answer comes later: OnRequestResult("true" or "false") to
//                                      the object named at "start"
// A request for a permission that is granted answers "true"; for one that is not, the player's
// answer comes from the settings (and a "true" grants the permission from then on).

#include <map>
#include <string>
#include <string_view>

#include "engine/plugins/java/java_simulation.h"
#include "engine/plugins/plugin_settings.h"

namespace engine {

inline constexpr std::string_view kPermissionPluginClass = "nimbo.tools.PermittoPlugin";

// Grants and the player's answers to permission requests.
struct PermissionPluginSettings {
    std::map<std::string, bool> granted;  // by permission string ("android.permission.CAMERA")
    std::map<std::string, bool> answers;  // the player's answer when asked for a permission not granted
    bool grantWhenAsked = true;           // the answer for permissions missing from `answers`
    PluginDelay answerDelay{0, 0.5f};     // from the request to the answer message

    static void Reflect(TypeBuilder<PermissionPluginSettings>& t) {
        t.Field("granted", &PermissionPluginSettings::granted)
            .Field("answers", &PermissionPluginSettings::answers)
            .Field("grantWhenAsked", &PermissionPluginSettings::grantWhenAsked)
            .Field("answerDelay", &PermissionPluginSettings::answerDelay);
    }
};

// The simulated permission plug-in (world service).
class PermissionPluginSimulation final : public WorldService, public SimulatedJavaClass {
  public:
    static constexpr std::string_view kAnswerMethod = "OnRequestResult";

    explicit PermissionPluginSimulation(World& world);
    static PermissionPluginSimulation& Get(World& world);

    PermissionPluginSettings& Settings() { return settings_; }
    void SetGranted(const std::string& permission, bool granted) { settings_.granted[permission] = granted; }
    bool IsGranted(const std::string& permission) const;
    // The object name given to "start"; empty before.
    const std::string& ReceiverName() const { return receiver_; }

    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override;
    JavaValue GetStatic(std::string_view className, std::string_view field) override;

    // The plug-in object's "request".
    void Request(const std::string& permission);

  private:
    World& world_;
    PermissionPluginSettings settings_;
    std::string receiver_;
    std::shared_ptr<SimulatedJavaObject> instance_;  // made by "start"
};

}  // namespace engine
