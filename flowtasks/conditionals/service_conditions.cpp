/*
 * Answers graph conditions by asking the game's services: save data, missions, ads, asset bundles,
 * permissions and the network. All but one are immediate checks that read the current state in
 * OnCheck. IsNetworkAvailable instead works through a coroutine started on enable, and uses a
 * generation counter to match a late answer to the enable that asked for it.
 */
#include "flowtasks/conditionals/service_conditions.h"

#include <string>

#include "core/bundles/bundle_manager.h"
#include "core/globals.h"
#include "core/permissions/permission_manager.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "publisher/publisher_settings.h"

namespace Zorbel::GraphTasks::Conditionals {

using AssetBundles::BundleManager;

void CanAffordPurchase::Parameters(engine::TaskParams<CanAffordPurchase>& p) {
    p.In("purchaseAsset", &CanAffordPurchase::purchaseAsset);
}

bool CanAffordPurchase::OnCheck() {
    const Rewards::PurchaseAsset* asset = purchaseAsset.Value();
    return asset != nullptr && asset->CanAfford(Globals::SaveData());
}

void CanCompleteMission::Parameters(engine::TaskParams<CanCompleteMission>& p) {
    p.In("missionSource", &CanCompleteMission::missionSource);
}

bool CanCompleteMission::OnCheck() {
    Missions::MissionSource* source = missionSource.Value();
    Missions::IMission* mission = source != nullptr ? source->Mission() : nullptr;
    if (mission == nullptr) return false;
    // A mission without a condition can't be completed. The claimed test keeps a satisfied mission
    // from answering true again after its reward was taken.
    const Triggers::BaseTrigger* condition = mission->Condition();
    return condition != nullptr && condition->IsSatisfied() && !mission->IsRewardClaimed();
}

void CanPlayAd::Parameters(engine::TaskParams<CanPlayAd>& p) {
    p.In("adType", &CanPlayAd::adType);
}

bool CanPlayAd::OnCheck() {
    return AdManager::CanPlayAd(adType.Value());
}

void IsAssetBundleCached::Parameters(engine::TaskParams<IsAssetBundleCached>& p) {
    p.In("assetBundleName", &IsAssetBundleCached::assetBundleName);
}

bool IsAssetBundleCached::OnCheck() {
    // A missing manager gives the same false as an uncached bundle, so a graph can't tell the two
    // apart.
    const BundleManager* manager = BundleManager::Instance();
    return manager != nullptr && manager->IsAssetBundleCached(assetBundleName.Value());
}

void IsAssetBundleLoaded::Parameters(engine::TaskParams<IsAssetBundleLoaded>& p) {
    p.In("assetBundleName", &IsAssetBundleLoaded::assetBundleName);
}

bool IsAssetBundleLoaded::OnCheck() {
    const BundleManager* manager = BundleManager::Instance();
    return manager != nullptr && manager->IsAssetBundleLoaded(assetBundleName.Value());
}

bool IsAssetBundleManifestInitialized::OnCheck() {
    const BundleManager* manager = BundleManager::Instance();
    return manager != nullptr && manager->IsManifestLoaded();
}

bool ArePermissionsGranted::OnCheck() {
    using Permissions::AuthorizationStatus;
    using Permissions::PermissionType;
    Permissions::PermissionManager* manager = Permissions::PermissionManager::Instance();
    // Only AUTHORIZED counts; any other status answers false. The photos status isn't queried
    // unless the camera is already authorized.
    return manager != nullptr &&
           manager->GetAuthorizationStatus(PermissionType::CAMERA) == AuthorizationStatus::AUTHORIZED &&
           manager->GetAuthorizationStatus(PermissionType::PHOTOS) == AuthorizationStatus::AUTHORIZED;
}

void IsNetworkAvailable::OnEnable() {
    // The counter is raised before the probe gets its copy, so the newest probe holds the current
    // number. Enable, disable, enable gives 1, 2, 3: the first probe still holds 1 and its answer
    // no longer matches.
    StartRoutine(Probe(++m_generation));
}

void IsNetworkAvailable::OnDisable() {
    ++m_generation;
}

engine::Routine IsNetworkAvailable::Probe(std::uint64_t generation) {
    // Held as a local string, so the address stays valid in the coroutine across the wait below.
    const std::string address = PublisherSettings::Current().webSiteRoot;
    std::string why;
    // A refused address ends the probe without raising anything, so the graph gets neither a
    // positive nor a negative result.
    if (!IsAllowedWebAddress(address, why)) {
        engine::LogWarning("IsNetworkAvailable: no probe address that may be fetched ({})", why);
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(address);
    co_await request;
    // Only status 200 is online; another success code such as 204 raises false, as a network error
    // does.
    const bool online = !request.IsNetworkError() && request.StatusCode() == 200;
    // Checked after the wait, because the task may have been disabled or enabled again in the
    // meantime.
    if (generation == m_generation && IsEnabled()) Raise(online);
}

}  // namespace Zorbel::GraphTasks::Conditionals
