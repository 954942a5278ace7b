/*
 * Feeds outside changes into the counters that the conditions compare with their targets. The
 * combo and token kinds work by events: `OnAdded` finds the source and subscribes, the handler
 * updates the counter and raises goal progress only when it grows, and `Unbind` ends the
 * subscription. The two time kinds are polled instead, adding the frame's delta in `OnUpdated`
 * without raising progress.
 */
#include "gameplay/triggers/progress_triggers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "gameplay/enemies/combo_meter.h"
#include "gameplay/triggers/trigger_assets.h"

namespace Zorbel::Triggers {

ComboTrigger::ComboTrigger(const ComboTriggerAsset& asset) : m_targetComboValue(asset.ComboValue()) {}

ComboTrigger::~ComboTrigger() {
    Unbind();
}

void ComboTrigger::OnAdded() {
    // Dropping an earlier subscription first keeps a repeated `OnAdded` from registering the
    // handler twice.
    Unbind();
    engine::World* world = engine::World::Current();
    engine::SceneObject* player = world ? world->FindWithTag("MainCamera") : nullptr;
    Gameplay::ComboMeter* meter = player ? player->GetComponent<Gameplay::ComboMeter>() : nullptr;
    // With no world, camera object or meter the condition stays unsubscribed, and its count stands
    // still until `OnAdded` runs again.
    if (!meter) return;
    meter->OnValueChanged().AddListener(this, &ComboTrigger::OnComboValueChanged);
    m_comboMeter.Reset(meter);
}

void ComboTrigger::Unbind() {
    if (Gameplay::ComboMeter* meter = m_comboMeter.Get())
        meter->OnValueChanged().RemoveListener(this, &ComboTrigger::OnComboValueChanged);
    m_comboMeter.Reset();
}

void ComboTrigger::OnComboValueChanged(int newValue, int) {
    if (newValue <= m_highestComboValue) return;
    // Stored before the event, so a listener that reads the progress sees the new value.
    m_highestComboValue = newValue;
    RaiseGoalProgress();
}

TimedTrigger::TimedTrigger(const TimedAsset& asset) : m_duration(asset.Duration()) {}

void TimedTrigger::OnUpdated() {
    m_elapsedTime += engine::Time::deltaTime();
}

TimeAttackTrigger::TimeAttackTrigger(const TimeAttackAsset& asset) : m_duration(asset.Duration()) {}

void TimeAttackTrigger::OnUpdated() {
    m_elapsedTime += engine::Time::deltaTime();
}

PrismexTokenTrigger::PrismexTokenTrigger(const PrismexTokenAsset& asset)
    : m_targetPrismexTokens(asset.NumPrismexTokens()) {}

PrismexTokenTrigger::~PrismexTokenTrigger() {
    Unbind();
}

void PrismexTokenTrigger::OnAdded() {
    Unbind();
    const std::shared_ptr<Save::SaveData>& record = Globals::SaveDataPtr();
    if (!record) return;
    // Tokens already held do not count: added at a balance of 40, the condition has counted 3 when
    // the balance reaches 43.
    m_previousNumPrismexTokens = record->NumPrismexTokens();
    record->OnSaveDataModified().AddListener(this, &PrismexTokenTrigger::OnSaveDataModified);
    m_saveData = record;
}

void PrismexTokenTrigger::Unbind() {
    // Locking fails once the record is gone, and then there is no listener list left to leave.
    if (std::shared_ptr<Save::SaveData> record = m_saveData.lock())
        record->OnSaveDataModified().RemoveListener(this, &PrismexTokenTrigger::OnSaveDataModified);
    m_saveData.reset();
}

void PrismexTokenTrigger::OnSaveDataModified(Save::SaveData& data) {
    const int balance = data.NumPrismexTokens();
    // Worked in 64 bits so that neither the difference nor the sum can overflow. With 3 counted
    // and a balance falling from 10 to 7, `counted` is 0 and the count stays 3; a later rise to 9
    // gains 2 and makes it 5.
    const std::int64_t gained = static_cast<std::int64_t>(balance) - m_previousNumPrismexTokens;
    const std::int64_t counted = std::min<std::int64_t>(
        static_cast<std::int64_t>(m_numPrismexTokens) + gained, std::numeric_limits<int>::max());
    const bool rose = counted > m_numPrismexTokens;
    if (rose) m_numPrismexTokens = static_cast<int>(counted);
    // Taken before the progress event, so that a listener that touches the record again is not
    // counted from the old balance a second time.
    m_previousNumPrismexTokens = balance;
    if (rose) RaiseGoalProgress();
}

}  // namespace Zorbel::Triggers
