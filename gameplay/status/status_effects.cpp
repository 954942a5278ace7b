/*
 * Runs status effects on one object by keeping remaining time, tick time and a per-status count
 * for each, and by switching child visuals as a count leaves or returns to zero. AddEffect starts
 * or extends an entry; Update ticks the entries and then removes those queued by expiry or
 * RemoveEffect. Effect callbacks can re-enter this component, so loops work on copies, look
 * entries up again after each call and compare m_disableGeneration to learn whether OnDisable ran
 * meanwhile.
 */
#include "gameplay/status/status_effects.h"

#include <utility>

#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "gameplay/status/enabled_by_status.h"

namespace Zorbel::Gameplay {

namespace {

// Statuses are compared as bit flags, and one shared bit is enough: filter 6 accepts 2 or 4 but
// not 1. A status of value 0 is refused by every filter.
bool Accepts(Status filter, Status status) {
    return (static_cast<int>(filter) & static_cast<int>(status)) != 0;
}

void SwitchChildren(engine::Transform& parent, Status status, bool active) {
    // Activation runs callbacks that may reparent or destroy children: walk handles taken up front.
    std::vector<engine::Ref<engine::SceneObject>> children;
    children.reserve(parent.Children().size());
    for (engine::Transform* child : parent.Children()) children.emplace_back(child->GetSceneObject());
    for (const auto& handle : children) {
        engine::SceneObject* child = handle.Get();
        if (!child) continue;
        if (auto* visual = child->GetComponent<EnabledByStatus>(); visual && visual->Type() == status)
            child->SetActive(active);
        // The handle is read again because SetActive may have destroyed the child. The walk goes
        // on below children that did not match, since a matching visual can sit deeper.
        if ((child = handle.Get())) SwitchChildren(child->GetTransform(), status, active);
    }
}

}  // namespace

void StatusEffects::UpdateChildren(engine::SceneObject& object, Status status, bool active) {
    SwitchChildren(object.GetTransform(), status, active);
}

void StatusEffects::Awake() {
    // Seeds a zero count for each listed status, so OnDisable, which loops over this map, also
    // switches off visuals of statuses that never ran.
    for (Status status : Globals::Statuses()) m_effectsOfType[status] = 0;
}

void StatusEffects::OnEnable() {
    m_toRemove.clear();
    m_effects.clear();
}

void StatusEffects::OnDisable() {
    // Raised before any callback, so an Update loop further up the stack sees the change when
    // control returns to it. A counter also reveals a disable that was followed by an enable
    // within the same callback, which an enabled flag would hide.
    ++m_disableGeneration;
    m_toRemove.clear();
    engine::SceneObject& self = GetSceneObject();
    // The callbacks may add or remove effects: call the effects as they were.
    std::vector<std::shared_ptr<IStatusEffect>> running;
    running.reserve(m_effects.size());
    for (auto& [id, data] : m_effects) running.push_back(data.Effect);
    for (const auto& effect : running)
        if (effect) effect->OnRemoved(self);
    // Done after the callbacks, so counts and visuals they changed are reset too.
    for (auto& [status, count] : m_effectsOfType) {
        count = 0;
        UpdateChildren(self, status, false);
    }
}

void StatusEffects::AddEffect(BaseStatusEffect* asset) {
    engine::SceneObject& self = GetSceneObject();
    if (!asset) {
        engine::LogError("StatusEffects on '{}': no status effect asset to add", self.Name());
        return;
    }
    // A rate that is not above 0 would tick for ever in one frame.
    if (!(asset->TickRate() > 0.0f)) {
        engine::LogError(
            "StatusEffects on '{}': status effect '{}' has tick rate {}; it needs a rate above 0 and is not "
            "added",
            self.Name(), asset->Name(), asset->TickRate());
        return;
    }
    if (!Accepts(m_affectedBy, asset->Type())) return;

    const int id = asset->GetInstanceID();
    if (auto it = m_effects.find(id); it != m_effects.end()) {
        // With 2 seconds left and a duration of 5, the effect now has 7 left. The accumulator is
        // untouched, so the tick rhythm goes on, and OnAdded is not called again.
        it->second.Elapsed += asset->Duration();
        return;
    }
    std::shared_ptr<IStatusEffect> effect = asset->Make();
    if (!effect) {
        engine::LogError("StatusEffects on '{}': status effect '{}' made no running effect", self.Name(),
                         asset->Name());
        return;
    }
    // The entry and its count are in place before OnAdded, so a callback that adds the same asset
    // extends this entry instead of starting a second one.
    m_effects[id] = StatusEffectData{asset->Duration(), 0.0f, effect};
    const Status status = asset->Type();
    if (m_effectsOfType[status] <= 0) UpdateChildren(self, status, true);
    m_effectsOfType[status] += 1;
    effect->OnAdded(self);
}

void StatusEffects::RemoveEffect(BaseStatusEffect* asset) {
    if (asset && m_effects.count(asset->GetInstanceID())) Queue(asset->GetInstanceID());
}

void StatusEffects::Queue(int id) {
    // Keeps ids unique. With a duplicate, an effect that OnRemoved adds again would be taken out
    // by the second copy of its id in the same pass.
    for (int queued : m_toRemove)
        if (queued == id) return;
    m_toRemove.push_back(id);
}

const StatusEffects::StatusEffectData* StatusEffects::FindEffect(const BaseStatusEffect& asset) const {
    auto it = m_effects.find(asset.GetInstanceID());
    return it == m_effects.end() ? nullptr : &it->second;
}

int StatusEffects::EffectsOfType(Status status) const {
    auto it = m_effectsOfType.find(status);
    return it == m_effectsOfType.end() ? 0 : it->second;
}

void StatusEffects::Update() {
    if (m_effects.empty() && m_toRemove.empty()) return;
    const float deltaTime = engine::Time::deltaTime();
    const unsigned generation = m_disableGeneration;
    m_tickSnapshot.clear();
    // Effects added during the ticks are not in the snapshot and get their first time step in the
    // next Update.
    for (const auto& [id, data] : m_effects) m_tickSnapshot.push_back(id);
    for (int id : m_tickSnapshot)
        if (!Tick(id, deltaTime, generation)) return;
    RemoveQueued(generation);
}

bool StatusEffects::Tick(int id, float deltaTime, unsigned disableGeneration) {
    auto it = m_effects.find(id);
    if (it == m_effects.end()) return true;
    // Held for the length of the calls: a callback may drop the entry.
    const std::shared_ptr<IStatusEffect> effect = it->second.Effect;
    const BaseStatusEffect* asset = effect ? effect->Asset() : nullptr;
    if (!asset) return true;
    const float tickRate = asset->TickRate();
    const bool permanent = asset->IsPermanent();
    it->second.Accumulator += deltaTime;
    // With a rate of 0.5 and 1.2 seconds accumulated, this ticks twice and carries about 0.2 over.
    // Expiry is tested only after a tick, so a duration of 1.2 at that rate takes three ticks and
    // ends at 1.5 seconds.
    while (tickRate > 0.0f && it->second.Accumulator >= tickRate) {
        effect->OnUpdated(GetSceneObject());
        if (m_disableGeneration != disableGeneration) return false;
        it = m_effects.find(id);
        // The callback may have dropped or replaced the entry, which would leave the old iterator
        // dangling, so the time is charged only if the same effect is still there.
        if (it == m_effects.end() || it->second.Effect != effect) return true;
        StatusEffectData& data = it->second;
        data.Accumulator -= tickRate;
        data.Elapsed -= tickRate;
        if (!permanent && data.Elapsed <= 0.0f) {
            Queue(id);
            return true;
        }
    }
    return true;
}

void StatusEffects::RemoveQueued(unsigned disableGeneration) {
    if (m_toRemove.empty()) return;
    engine::SceneObject& self = GetSceneObject();
    m_removing.clear();
    // The queue is emptied by the swap before callbacks run, so ids queued from OnRemoved wait for
    // the next Update and do not disturb this loop.
    std::swap(m_removing, m_toRemove);
    for (int id : m_removing) {
        auto it = m_effects.find(id);
        if (it == m_effects.end()) continue;
        // The effect is taken out and its entry erased before OnRemoved, so a callback that adds
        // the same asset starts a fresh run.
        const std::shared_ptr<IStatusEffect> effect = std::move(it->second.Effect);
        m_effects.erase(it);
        if (!effect) continue;
        if (const BaseStatusEffect* asset = effect->Asset()) {
            const Status status = asset->Type();
            const int before = m_effectsOfType[status];
            m_effectsOfType[status] = before - 1;
            // Going from 2 to 1 leaves the visuals on for the other effect; going from 1 to 0
            // switches them off.
            if (before <= 1) UpdateChildren(self, status, false);
        }
        effect->OnRemoved(self);
        // A removal that disabled the object: OnDisable ended the rest.
        if (m_disableGeneration != disableGeneration) return;
    }
    m_removing.clear();
}

}  // namespace Zorbel::Gameplay
