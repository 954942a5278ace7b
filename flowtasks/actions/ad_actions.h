#pragma once
// Graph actions of the video-ad policy.

#include <cstdint>

#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "flowtasks/flow_task_enums.h"
#include "progression/ads/ad_manager.h"

namespace Zorbel::GraphTasks::Actions {

// Asks for an ad and ends with success when the answer comes, whatever it is; `saveAs` holds it.
// Only the answer to the current run counts: one that comes after the node was interrupted, or
// that belongs to an earlier run of a node executed again, is dropped.
class PlayAd : public engine::ActionTask {
  public:
    engine::BBParam<AdType> adType;
    engine::BBParam<bool> saveAs;
    static void Parameters(engine::TaskParams<PlayAd>& p);

  protected:
    void OnExecute() override;
    void OnStop() override;

  private:
    void OnAnswer(std::uint64_t run, bool success);

    std::uint64_t m_run = 0;  // counts executions and stops
};

class ResetAd : public engine::ActionTask {
  public:
    engine::BBParam<AdType> adType;
    static void Parameters(engine::TaskParams<ResetAd>& p);

  protected:
    void OnExecute() override;
};

}  // namespace Zorbel::GraphTasks::Actions
