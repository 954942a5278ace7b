/*
 * Shows or hides a loading screen and drives the bundle manager from graph nodes. The manifest,
 * bundle and asset loads hand their request to WaitFor, which keeps the node running in a routine
 * until the request finishes; the screen actions and the unload end within OnExecute. A missing
 * holder, screen or manager counts as success, so the graph moves on.
 */
#include "flowtasks/actions/loading_actions.h"

namespace Zorbel::GraphTasks::Actions {

using AssetBundles::BundleManager;

void ShowLoadingScreen::Parameters(engine::TaskParams<ShowLoadingScreen>& p) {
    p.In("loadingScreen", &ShowLoadingScreen::loadingScreen);
}

void ShowLoadingScreen::OnExecute() {
    if (Loading::InstantiateOrGetLoadingScreen* holder = loadingScreen.Value())
        if (Loading::LoadingScreen* screen = holder->GetLoadingScreen()) screen->ShowLoadingScreen();
    EndAction(true);
}

void HideLoadingScreen::Parameters(engine::TaskParams<HideLoadingScreen>& p) {
    p.In("loadingScreen", &HideLoadingScreen::loadingScreen);
}

void HideLoadingScreen::OnExecute() {
    if (Loading::InstantiateOrGetLoadingScreen* holder = loadingScreen.Value())
        if (Loading::LoadingScreen* screen = holder->GetLoadingScreen()) screen->HideLoadingScreen();
    EndAction(true);
}

void BundleWaitAction::WaitFor(const BundleManager::LoadRequest& request) {
    // If the routine does not start, nothing else would end the action, so it ends here.
    if (!StartRoutine(Wait(request))) EndAction(true);
}

// The request is taken by value so that the coroutine owns a copy: the caller's temporary is gone
// soon after WaitFor returns, while the wait can last many frames.
engine::Routine BundleWaitAction::Wait(BundleManager::LoadRequest request) {
    co_await request;
    EndAction(true);
}

void InitializeAssetBundleManifest::OnExecute() {
    BundleManager* manager = BundleManager::Instance();
    if (manager == nullptr) {
        EndAction(true);
        return;
    }
    WaitFor(manager->LoadManifestAsync());
}

void LoadAssetBundle::Parameters(engine::TaskParams<LoadAssetBundle>& p) {
    p.In("assetBundleName", &LoadAssetBundle::assetBundleName);
}

void LoadAssetBundle::OnExecute() {
    BundleManager* manager = BundleManager::Instance();
    if (manager == nullptr) {
        EndAction(true);
        return;
    }
    WaitFor(manager->LoadAssetBundleAsync(assetBundleName.Value()));
}

void LoadAssetsInBundle::Parameters(engine::TaskParams<LoadAssetsInBundle>& p) {
    p.In("assetBundleName", &LoadAssetsInBundle::assetBundleName);
}

void LoadAssetsInBundle::OnExecute() {
    BundleManager* manager = BundleManager::Instance();
    if (manager == nullptr) {
        EndAction(true);
        return;
    }
    WaitFor(manager->LoadAllAssetsInBundleAsync(assetBundleName.Value()));
}

void UnloadAssetBundle::Parameters(engine::TaskParams<UnloadAssetBundle>& p) {
    p.In("assetBundleName", &UnloadAssetBundle::assetBundleName);
}

void UnloadAssetBundle::OnExecute() {
    // Nothing is awaited here, so unlike the loads this needs no routine.
    if (BundleManager* manager = BundleManager::Instance())
        manager->UnloadAssetBundle(assetBundleName.Value());
    EndAction(true);
}

}  // namespace Zorbel::GraphTasks::Actions
