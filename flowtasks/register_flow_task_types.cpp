/*
 * Fills the global graph task registry with the game's actions and conditions, pairing each C++
 * class with a text name. Two small helpers add the namespace prefix, so the list below gives just
 * the class and its short name. The type registry passed in is left untouched.
 */
#include "flowtasks/register_flow_task_types.h"

#include <string>

#include "engine/graph/graph_asset.h"
#include "flowtasks/actions/ad_actions.h"
#include "flowtasks/actions/audio_actions.h"
#include "flowtasks/actions/event_actions.h"
#include "flowtasks/actions/loading_actions.h"
#include "flowtasks/actions/results_actions.h"
#include "flowtasks/actions/save_actions.h"
#include "flowtasks/conditionals/event_conditions.h"
#include "flowtasks/conditionals/level_conditions.h"
#include "flowtasks/conditionals/service_conditions.h"

namespace {

// T can't be deduced from the arguments, so each call must name its class explicitly. The class
// and the text are separate inputs that the compiler doesn't compare: a mismatched pair would
// still build, but register the class under the wrong name.
template <class T>
void Action(const char* name) {
    // The prefix is wrapped in std::string because two plain character pointers can't be joined
    // with +. "PlayAd" becomes "Zorbel.GraphTasks.Actions.PlayAd".
    engine::GraphTaskRegistry::Global().Register<T>(std::string("Zorbel.GraphTasks.Actions.") + name);
}

// The separate prefix keeps a condition apart from an action that has the same short name.
template <class T>
void Conditional(const char* name) {
    engine::GraphTaskRegistry::Global().Register<T>(std::string("Zorbel.GraphTasks.Conditionals.") + name);
}

}  // namespace

void RegisterFlowTaskTypes(engine::TypeRegistry& registry) {
    (void)registry;  // the tasks live in the graph task registry, not the type registry
    namespace A = Zorbel::GraphTasks::Actions;
    namespace C = Zorbel::GraphTasks::Conditionals;

    // A new action needs a line here as well as its class, since nothing in this function
    // discovers classes by itself.
    Action<A::LoadSave>("LoadSave");
    Action<A::MarkLevelCompleted>("MarkLevelCompleted");
    Action<A::UnlockLevel>("UnlockLevel");
    Action<A::MarkTutorialCompleted>("MarkTutorialCompleted");
    Action<A::GetLevelData>("GetLevelData");
    Action<A::GetNextLevelData>("GetNextLevelData");
    Action<A::GetUpgradeLevel>("GetUpgradeLevel");
    Action<A::ClaimReward>("ClaimReward");
    Action<A::CompleteMission>("CompleteMission");
    Action<A::SetLootBoxIcon>("SetLootBoxIcon");
    Action<A::GetCollectedPrismexTokens>("GetCollectedPrismexTokens");
    Action<A::DoublePrismexTokens>("DoublePrismexTokens");
    Action<A::CountUpCurrency>("CountUpCurrency");
    Action<A::PlayAd>("PlayAd");
    Action<A::ResetAd>("ResetAd");
    Action<A::DuckAudio>("DuckAudio");
    Action<A::UnduckAudio>("UnduckAudio");
    Action<A::SetAudioMixerParameter>("SetAudioMixerParameter");
    Action<A::ShowLoadingScreen>("ShowLoadingScreen");
    Action<A::HideLoadingScreen>("HideLoadingScreen");
    Action<A::InitializeAssetBundleManifest>("InitializeAssetBundleManifest");
    Action<A::LoadAssetBundle>("LoadAssetBundle");
    Action<A::LoadAssetsInBundle>("LoadAssetsInBundle");
    Action<A::UnloadAssetBundle>("UnloadAssetBundle");
    Action<A::DispatchGameEvent>("DispatchGameEvent");
    Action<A::WaitForGameEvent>("WaitForGameEvent");
    Action<A::WaitForSecondsUnscaled>("WaitForSecondsUnscaled");

    Conditional<C::HasCompletedLevelOverviewTutorial>("HasCompletedLevelOverviewTutorial");
    // The five conditions from here to IsRegularLevel share LevelCondition as their base. That
    // base isn't registered, because it only supplies the levelData parameter and has no check of
    // its own.
    Conditional<C::IsLevelCompleted>("IsLevelCompleted");
    Conditional<C::IsLevelUnlocked>("IsLevelUnlocked");
    Conditional<C::IsBossLevel>("IsBossLevel");
    Conditional<C::IsEndlessLevel>("IsEndlessLevel");
    Conditional<C::IsRegularLevel>("IsRegularLevel");
    Conditional<C::IsLevelType>("IsLevelType");
    Conditional<C::IsGameStateSuccess>("IsGameStateSuccess");
    Conditional<C::CanAffordPurchase>("CanAffordPurchase");
    Conditional<C::CanCompleteMission>("CanCompleteMission");
    Conditional<C::CanPlayAd>("CanPlayAd");
    Conditional<C::IsAssetBundleCached>("IsAssetBundleCached");
    Conditional<C::IsAssetBundleLoaded>("IsAssetBundleLoaded");
    Conditional<C::IsAssetBundleManifestInitialized>("IsAssetBundleManifestInitialized");
    Conditional<C::ArePermissionsGranted>("ArePermissionsGranted");
    Conditional<C::IsAndroid>("IsAndroid");
    Conditional<C::IsNetworkAvailable>("IsNetworkAvailable");
    // The spelling is part of the registered name and matches the class, so the text and any graph
    // that refers to it have to change together.
    Conditional<C::HasRecievedEvent>("HasRecievedEvent");
    Conditional<C::WasSaveModified>("WasSaveModified");
    Conditional<C::OnSaveModified>("OnSaveModified");
    Conditional<C::CheckTriggerTarget>("CheckTriggerTarget");
}
