#pragma once
// Graph actions of the loading screen and the bundle manager. The bundle waits run as routines
// of the task and always end with success: whether a bundle arrived is asked with the bundle
// conditions.

#include <string>

#include "core/bundles/bundle_manager.h"
#include "core/loading/loading_screen.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"

namespace Zorbel::GraphTasks::Actions {

class ShowLoadingScreen : public engine::ActionTask {
  public:
    engine::BBParam<Loading::InstantiateOrGetLoadingScreen*> loadingScreen;
    static void Parameters(engine::TaskParams<ShowLoadingScreen>& p);

  protected:
    void OnExecute() override;
};

class HideLoadingScreen : public engine::ActionTask {
  public:
    engine::BBParam<Loading::InstantiateOrGetLoadingScreen*> loadingScreen;
    static void Parameters(engine::TaskParams<HideLoadingScreen>& p);

  protected:
    void OnExecute() override;
};

// The common part of the bundle actions that wait for a request.
class BundleWaitAction : public engine::ActionTask {
  protected:
    // Waits for the request in a routine of the task, then ends with success. Without a manager
    // there is nothing to wait for: success at once.
    void WaitFor(const AssetBundles::BundleManager::LoadRequest& request);

  private:
    engine::Routine Wait(AssetBundles::BundleManager::LoadRequest request);
};

class InitializeAssetBundleManifest : public BundleWaitAction {
  protected:
    void OnExecute() override;
};

class LoadAssetBundle : public BundleWaitAction {
  public:
    engine::BBParam<std::string> assetBundleName;
    static void Parameters(engine::TaskParams<LoadAssetBundle>& p);

  protected:
    void OnExecute() override;
};

class LoadAssetsInBundle : public BundleWaitAction {
  public:
    engine::BBParam<std::string> assetBundleName;
    static void Parameters(engine::TaskParams<LoadAssetsInBundle>& p);

  protected:
    void OnExecute() override;
};

class UnloadAssetBundle : public engine::ActionTask {
  public:
    engine::BBParam<std::string> assetBundleName;
    static void Parameters(engine::TaskParams<UnloadAssetBundle>& p);

  protected:
    void OnExecute() override;
};

}  // namespace Zorbel::GraphTasks::Actions
