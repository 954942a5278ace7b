/*
 * Answers whether an Android app can be launched by asking the package manager for its launch
 * intent through Java calls.
 */
#include "publisher/ads/check_url_exists.h"

#include "engine/core/log.h"
#include "engine/plugins/java/java_bridge.h"

bool CheckURLExists::AndroidAppInstalled(const std::string& bundleID) {
    std::string error;
    engine::JavaObject activity;
    engine::JavaObject packageManager;
    engine::JavaObject intent;
    // The chain stops at the first failing call, so `error` belongs to that call and later ones
    // never use an unset object.
    if (!engine::TryGetCurrentActivity(activity, error) ||
        !activity.CallObject("getPackageManager", {}, packageManager, error) ||
        !packageManager.CallObject("getLaunchIntentForPackage", {bundleID}, intent, error)) {
        engine::LogError("exception{}", error);
        return false;
    }
    return !intent.IsNull();
}

bool CheckURLExists::CheckURL(const std::string&) {
    return false;
}
