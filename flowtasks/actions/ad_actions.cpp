#include "flowtasks/actions/ad_actions.h"

#include "engine/core/lifetime.h"

namespace Zorbel::GraphTasks::Actions {

void PlayAd::Parameters(engine::TaskParams<PlayAd>& p) {
    p.In("adType", &PlayAd::adType).Out("saveAs", &PlayAd::saveAs);
}

void PlayAd::OnExecute() {
    const std::uint64_t run = ++m_run;
    // The answer may come after the task is gone (the manager keeps the callback): the weak handle
    // drops it then.
    AdManager::PlayAdWithCallback(adType.Value(), [self = engine::Ref<PlayAd>(this), run](bool success) {
        if (PlayAd* task = self.Get()) task->OnAnswer(run, success);
    });
}

void PlayAd::OnStop() {
    ++m_run;
}

void PlayAd::OnAnswer(std::uint64_t run, bool success) {
    if (run != m_run || !IsRunning()) return;
    saveAs.SetValue(success);
    EndAction(true);
}

void ResetAd::Parameters(engine::TaskParams<ResetAd>& p) {
    p.In("adType", &ResetAd::adType);
}

void ResetAd::OnExecute() {
    AdManager::Reset(adType.Value());
    EndAction(true);
}

}  // namespace Zorbel::GraphTasks::Actions
