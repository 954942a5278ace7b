#pragma once
// Graph conditions on purchases, ads, bundles and the platform.

#include <cstdint>
#include <string>

#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "flowtasks/flow_task_enums.h"
#include "progression/ads/ad_manager.h"
#include "progression/missions/mission_slots.h"
#include "progression/rewards/purchases.h"

namespace Zorbel::GraphTasks::Conditionals {

class CanAffordPurchase : public engine::ConditionTask {
  public:
    engine::BBParam<Rewards::PurchaseAsset*> purchaseAsset;
    static void Parameters(engine::TaskParams<CanAffordPurchase>& p);

  protected:
    bool OnCheck() override;
};

// The slot has a mission whose condition is satisfied and whose reward is not claimed yet.
class CanCompleteMission : public engine::ConditionTask {
  public:
    engine::BBParam<Missions::MissionSource*> missionSource;
    static void Parameters(engine::TaskParams<CanCompleteMission>& p);

  protected:
    bool OnCheck() override;
};

class CanPlayAd : public engine::ConditionTask {
  public:
    engine::BBParam<AdType> adType;
    static void Parameters(engine::TaskParams<CanPlayAd>& p);

  protected:
    bool OnCheck() override;
};

class IsAssetBundleCached : public engine::ConditionTask {
  public:
    engine::BBParam<std::string> assetBundleName;
    static void Parameters(engine::TaskParams<IsAssetBundleCached>& p);

  protected:
    bool OnCheck() override;
};

class IsAssetBundleLoaded : public engine::ConditionTask {
  public:
    engine::BBParam<std::string> assetBundleName;
    static void Parameters(engine::TaskParams<IsAssetBundleLoaded>& p);

  protected:
    bool OnCheck() override;
};

class IsAssetBundleManifestInitialized : public engine::ConditionTask {
  protected:
    bool OnCheck() override;
};

// The camera permission, then the photos permission, are granted.
class ArePermissionsGranted : public engine::ConditionTask {
  protected:
    bool OnCheck() override;
};

// The game runs on the one platform it ships for.
class IsAndroid : public engine::ConditionTask {
  protected:
    bool OnCheck() override { return true; }
};

// Event style only: each enable starts a probe of the maker's site (`webSiteRoot` of the publisher
// settings; none is shipped); a 200 answer raises the positive result. An answer that comes after
// a disable, or that belongs to an earlier enable, is dropped. An evaluation answers false.
class IsNetworkAvailable : public engine::ConditionTask {
  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Probe(std::uint64_t generation);

    std::uint64_t m_generation = 0;
};

}  // namespace Zorbel::GraphTasks::Conditionals
