/*
 * Feeds a profile's plug-in sections to the settings of the matching services in one world, in a
 * fixed order that ends at the first failure.
 */
#include "engine/plugins/plugin_profile.h"

#include "engine/plugins/ads/display_ads.h"
#include "engine/plugins/java/android_player.h"
#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "engine/plugins/movie_player.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/plugins/web_view.h"

namespace engine {

bool TryApplyPluginProfile(World& world, const Json& plugins, std::string& error) {
    // A null value counts as a profile without plug-in settings, and no service is touched.
    if (plugins.is_null()) return true;
    if (!plugins.is_object()) {
        error = "plugins: expected an object";
        return false;
    }
    // Each Get runs before its section is looked up, so a service is fetched even when its section
    // is absent. A bad "webView" section stops the chain before MoviePlayer is fetched.
    return TryApplyPluginSection(plugins, "android", AndroidPlayerSimulation::Get(world).Settings(), error) &&
           TryApplyPluginSection(plugins, "permissions", PermissionPluginSimulation::Get(world).Settings(),
                                 error) &&
           TryApplyPluginSection(plugins, "videoAds", VideoAdPluginSimulation::Get(world).Settings(),
                                 error) &&
           TryApplyPluginSection(plugins, "displayAds", DisplayAds::Get(world).Settings(), error) &&
           TryApplyPluginSection(plugins, "webView", WebViews::Get(world).Settings(), error) &&
           TryApplyPluginSection(plugins, "moviePlayer", MoviePlayer::Get(world).Settings(), error);
}

}  // namespace engine
