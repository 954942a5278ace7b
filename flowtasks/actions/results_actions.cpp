/*
 * Pays rewards and missions, shows a mission's reward icon, reads and doubles the tokens of the
 * run, and counts a number up on a text. All but the count do their work in OnExecute and end
 * there with success, skipping what a null parameter or missing object makes impossible.
 * CountUpCurrency carries its elapsed time from OnExecute through its updates until the end value
 * is shown.
 */
#include "flowtasks/actions/results_actions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/globals.h"
#include "flowtasks/flow_task_lookups.h"

namespace Zorbel::GraphTasks::Actions {

void ClaimReward::Parameters(engine::TaskParams<ClaimReward>& p) {
    p.In("reward", &ClaimReward::reward);
}

void ClaimReward::OnExecute() {
    if (const Rewards::RewardAsset* asset = reward.Value()) asset->ApplyReward();
    EndAction(true);
}

void CompleteMission::Parameters(engine::TaskParams<CompleteMission>& p) {
    p.In("missionSourceParameter", &CompleteMission::missionSourceParameter)
        .In("rewardCompletedMissionsParameter", &CompleteMission::rewardCompletedMissionsParameter)
        .In("missionGoalsParameter", &CompleteMission::missionGoalsParameter);
}

void CompleteMission::OnExecute() {
    Missions::MissionSource* source = missionSourceParameter.Value();
    Missions::RewardCompletedMissions* payer = rewardCompletedMissionsParameter.Value();
    if (source != nullptr && payer != nullptr)
        if (Missions::IMission* mission = source->Mission()) mission->GetRewardFor(*payer);
    // The goal parameter, not the mission, selects the counter, and this runs even when the source
    // or payer is null. Other goals count nothing.
    switch (missionGoalsParameter.Value()) {
        case Missions::MissionGoals::WEEKLY:
            Globals::SaveData().IncrementNumWeeklyMissionsCompleted();
            break;
        case Missions::MissionGoals::DAILY:
            Globals::SaveData().IncrementNumDailyMissionsCompleted();
            break;
        default:
            break;
    }
    EndAction(true);
}

void SetLootBoxIcon::Parameters(engine::TaskParams<SetLootBoxIcon>& p) {
    p.In("missionSourceParameter", &SetLootBoxIcon::missionSourceParameter)
        .In("getIconForRewardParameter", &SetLootBoxIcon::getIconForRewardParameter)
        .In("imageParameter", &SetLootBoxIcon::imageParameter);
}

void SetLootBoxIcon::OnExecute() {
    Missions::MissionSource* source = missionSourceParameter.Value();
    const Rewards::GetIconForReward* picker = getIconForRewardParameter.Value();
    engine::Image* image = imageParameter.Value();
    Missions::IMission* mission = source != nullptr ? source->Mission() : nullptr;
    engine::Sprite* icon = nullptr;
    // The pointers are tested first because the call dereferences the mission and the picker. The
    // icon is tested after it, so a true result without a sprite leaves the image alone.
    if (mission != nullptr && picker != nullptr && image != nullptr &&
        mission->GetRewardIconUsing(*picker, icon) && icon != nullptr)
        image->sprite.Reset(icon);
    EndAction(true);
}

void GetCollectedPrismexTokens::Parameters(engine::TaskParams<GetCollectedPrismexTokens>& p) {
    p.Out("amount", &GetCollectedPrismexTokens::amount);
}

void GetCollectedPrismexTokens::OnExecute() {
    if (const Gameplay::GameState* state = FindGameState()) amount.SetValue(state->NumPrismexTokens());
    EndAction(true);
}

void DoublePrismexTokens::Parameters(engine::TaskParams<DoublePrismexTokens>& p) {
    p.Out("originalAmount", &DoublePrismexTokens::originalAmount)
        .Out("doubledAmount", &DoublePrismexTokens::doubledAmount);
}

void DoublePrismexTokens::OnExecute() {
    if (Gameplay::GameState* state = FindGameState()) {
        // Must be read before the doubling, which changes the state in place; the second output is
        // read back from the state, not calculated here.
        originalAmount.SetValue(state->NumPrismexTokens());
        state->DoublePrismexTokens();
        doubledAmount.SetValue(state->NumPrismexTokens());
    }
    EndAction(true);
}

void CountUpCurrency::Parameters(engine::TaskParams<CountUpCurrency>& p) {
    p.In("startValue", &CountUpCurrency::startValue)
        .In("endValue", &CountUpCurrency::endValue)
        .In("duration", &CountUpCurrency::duration)
        .In("textMesh", &CountUpCurrency::textMesh)
        .In("audioSource", &CountUpCurrency::audioSource);
}

void CountUpCurrency::OnExecute() {
    // A node executed again would otherwise start with the time of its previous run and jump to
    // the end.
    m_elapsed = 0.0f;
    if (startValue.Value() == endValue.Value()) EndAction(true);
}

void CountUpCurrency::OnUpdate() {
    const int from = startValue.Value();
    const int to = endValue.Value();
    const float length = duration.Value();
    // A length of 0 or less (or not a number) has no in-between frames: the end value at once.
    const bool immediate = !(length > 0.0f);
    // The immediate case avoids dividing by zero or NaN. The clamp holds the last frame, which
    // usually overshoots the duration, at exactly 1.
    const double t = immediate ? 1.0 : std::clamp(static_cast<double>(m_elapsed) / length, 0.0, 1.0);
    // Widening to double before subtracting avoids integer overflow for values far apart, and t =
    // 1 gives exactly the end value.
    const double blended = from + (static_cast<double>(to) - from) * t;
    // Rounds down in both directions: at a quarter of the time, 0 to 10 gives 2.5 and shows 2,
    // while 10 to 0 gives 7.5 and shows 7.
    const int shown = static_cast<int>(std::floor(blended));

    if (engine::Text* text = textMesh.Value()) {
        char digits[16];
        // A 32-bit int needs at most 11 characters, so the buffer suffices. No terminator is
        // written, hence the string built from the range.
        const auto result = std::to_chars(digits, digits + sizeof digits, shown);
        text->SetText(std::string(digits, result.ptr));
    }
    if (engine::AudioSource* source = audioSource.Value()) source->Play();

    // Tested before the frame time is added, so the first update shows the start value. With a
    // duration of 1 and frames of 0.4 seconds, the updates see 0, 0.4, 0.8 and 1.2, and the fourth
    // shows the end value and ends.
    if (immediate || m_elapsed >= length) {
        EndAction(true);
        return;
    }
    m_elapsed += DeltaTime();
}

}  // namespace Zorbel::GraphTasks::Actions
