#pragma once
// `Permitto`: the bridge to the studio's permission plug-in (a Java class): checks and requests
// Android runtime permissions; the plug-in answers a request later by calling OnRequestResult on
// this component's object, by name.

#include <optional>
#include <string>
#include <string_view>

#include "core/permissions/singleton.h"
#include "engine/core/event.h"
#include "engine/plugins/java/java_bridge.h"
#include "engine/reflect/type_builder.h"

namespace Nimbo::Tools {

class Permitto : public Singleton<Permitto> {
  public:
    static constexpr std::string_view kTypeName = "Nimbo.Tools.Permitto";
    static constexpr const char* CameraPermission = "android.permission.CAMERA";
    static constexpr const char* ExternalWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* MicrophonePermission = "android.permission.RECORD_AUDIO";

    // Raised with each answer of the plug-in: granted or not.
    engine::Event<bool> OnPermissionRequestResult;

    // The plug-in object; the first use starts the plug-in with this object's name. Null (logged)
    // when the plug-in cannot be reached.
    engine::JavaObject instance();
    // Whether the permission is granted now; false when the plug-in cannot be asked.
    bool HasPermission(const std::string& permission);
    // Asks for the permission; the answer comes later through OnRequestResult.
    void RequestPermission(const std::string& permission);
    // The plug-in's answer: only "true" grants.
    void OnRequestResult(std::string result);

    static void Reflect(engine::TypeBuilder<Permitto>& t) {
        t.Method("OnRequestResult", &Permitto::OnRequestResult);
    }

  private:
    std::optional<engine::JavaClass> _class;
};

}  // namespace Nimbo::Tools
