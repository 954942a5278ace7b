#pragma once
// Graph actions of the results screens: paying a reward, reading and doubling the tokens of the
// level run, and counting a number up on a text.

#include "engine/audio/audio_source.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flowtasks/flow_task_enums.h"
#include "progression/missions/mission_slots.h"
#include "progression/missions/reward_completed_missions.h"
#include "progression/rewards/get_icon_for_reward.h"
#include "progression/rewards/rewards.h"

namespace Zorbel::GraphTasks::Actions {

class ClaimReward : public engine::ActionTask {
  public:
    engine::BBParam<Rewards::RewardAsset*> reward;
    static void Parameters(engine::TaskParams<ClaimReward>& p);

  protected:
    void OnExecute() override;
};

// Pays the slot's mission through the payer when it is satisfied and unclaimed, then counts a
// completed daily or weekly mission in the save record whatever was paid (the graphs ask
// `CanCompleteMission` first).
class CompleteMission : public engine::ActionTask {
  public:
    engine::BBParam<Missions::MissionSource*> missionSourceParameter;
    engine::BBParam<Missions::RewardCompletedMissions*> rewardCompletedMissionsParameter;
    engine::BBParam<Missions::MissionGoals> missionGoalsParameter;
    static void Parameters(engine::TaskParams<CompleteMission>& p);

  protected:
    void OnExecute() override;
};

// Shows the icon of the slot's mission reward, as the picker chooses it, on the image; the image
// stays as it is when there is no mission or no icon.
class SetLootBoxIcon : public engine::ActionTask {
  public:
    engine::BBParam<Missions::MissionSource*> missionSourceParameter;
    engine::BBParam<Rewards::GetIconForReward*> getIconForRewardParameter;
    engine::BBParam<engine::Image*> imageParameter;
    static void Parameters(engine::TaskParams<SetLootBoxIcon>& p);

  protected:
    void OnExecute() override;
};

// The tokens the level run earned (unchanged without a run record).
class GetCollectedPrismexTokens : public engine::ActionTask {
  public:
    engine::BBParam<int> amount;
    static void Parameters(engine::TaskParams<GetCollectedPrismexTokens>& p);

  protected:
    void OnExecute() override;
};

// Pays the run's tokens a second time; the outputs hold the earnings before and after.
class DoublePrismexTokens : public engine::ActionTask {
  public:
    engine::BBParam<int> originalAmount;
    engine::BBParam<int> doubledAmount;
    static void Parameters(engine::TaskParams<DoublePrismexTokens>& p);

  protected:
    void OnExecute() override;
};

// Shows the whole numbers from `startValue` to `endValue` over `duration` seconds of game time,
// one per frame, restarting the sound each frame, and ends on the frame that shows `endValue`.
// Equal values end at once with the text untouched; a duration of 0 or less shows `endValue` on the
// first frame.
class CountUpCurrency : public engine::ActionTask {
  public:
    engine::BBParam<int> startValue;
    engine::BBParam<int> endValue;
    engine::BBParam<float> duration{1.0f};
    engine::BBParam<engine::Text*> textMesh;
    engine::BBParam<engine::AudioSource*> audioSource;
    static void Parameters(engine::TaskParams<CountUpCurrency>& p);

  protected:
    void OnExecute() override;
    void OnUpdate() override;

  private:
    float m_elapsed = 0.0f;
};

}  // namespace Zorbel::GraphTasks::Actions
