#include "engine/plugins/plugin_profile.h"

#include "engine/plugins/ads/display_ads.h"
#include "engine/plugins/java/android_player.h"
#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "engine/plugins/movie_player.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/plugins/web_view.h"

namespace engine {

namespace {
template <class T>
bool ApplySection(const Json& plugins, const char* name, T& settings, std::string& error) {
    auto it = plugins.find(name);
    if (it == plugins.end()) return true;
    if (TryReadPluginSettings(*it, settings, error)) return true;
    error = std::string(name) + ": " + error;
    return false;
}
}  // namespace

bool TryApplyPluginProfile(World& world, const Json& plugins, std::string& error) {
    if (plugins.is_null()) return true;
    if (!plugins.is_object()) {
        error = "plugins: expected an object";
        return false;
    }
    return ApplySection(plugins, "android", AndroidPlayerSimulation::Get(world).Settings(), error) &&
           ApplySection(plugins, "permissions", PermissionPluginSimulation::Get(world).Settings(), error) &&
           ApplySection(plugins, "videoAds", VideoAdPluginSimulation::Get(world).Settings(), error) &&
           ApplySection(plugins, "displayAds", DisplayAds::Get(world).Settings(), error) &&
           ApplySection(plugins, "webView", WebViews::Get(world).Settings(), error) &&
           ApplySection(plugins, "moviePlayer", MoviePlayer::Get(world).Settings(), error);
}

}  // namespace engine
