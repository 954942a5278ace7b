#pragma once
// `StatusEffects`: the running status effects of one object, keyed by the asset's instance id, so
// each asset runs at most once per object and two assets of one status run side by side.
//
// Timing (all on scaled time, in Update):
// - AddEffect starts an accepted asset at once (OnAdded) with its duration left; adding an asset
//   that already runs only extends its remaining time.
// - Ticks come in whole tick periods: the first one a period after the start; each tick calls
//   OnUpdated and takes a period off the remaining time; a non-permanent effect whose remaining time
//   reaches 0 is queued for removal. A long frame gives several ticks.
// - Removal (expiry or RemoveEffect) happens at the end of the next Update, in queue order, each
//   effect once: count down its status, switch the status's visuals off after the last one,
//   OnRemoved.
// - Disabling (also by despawn) ends every running effect (OnRemoved), zeroes the counts, switches
//   every visual off and drops the queue; the entries stay until the next enable, which drops them
//   without callbacks.
//
// Effects may kill, despawn or disable the object, or add and remove effects, from inside any
// callback: ticking walks a snapshot and stops as soon as the object was disabled.

#include <map>
#include <memory>
#include <vector>

#include "core/enums.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/status/status_effect.h"

namespace Zorbel::Gameplay {

class StatusEffects : public engine::Component {
  public:
    struct StatusEffectData {
        float Elapsed = 0.0f;      // remaining time
        float Accumulator = 0.0f;  // time since the last tick
        std::shared_ptr<IStatusEffect> Effect;
    };

    // The statuses this object accepts; all by default.
    Status m_affectedBy = static_cast<Status>(~0);

    // Starts (or extends) the asset's effect when this object accepts its status. A missing asset or
    // one whose tick rate is not above 0 is refused with an error.
    void AddEffect(BaseStatusEffect* asset);
    // Queues the asset's running effect for removal at the end of the next Update.
    void RemoveEffect(BaseStatusEffect* asset);

    // Sets every child (at any depth, inactive ones included) whose EnabledByStatus shows exactly
    // `status` active or inactive.
    static void UpdateChildren(engine::SceneObject& object, Status status, bool active);

    const std::map<int, StatusEffectData>& Effects() const { return m_effects; }
    // The running entry of the asset, or null.
    const StatusEffectData* FindEffect(const BaseStatusEffect& asset) const;
    // Running effects of the status (0 for a status never seen).
    int EffectsOfType(Status status) const;
    const std::vector<int>& ToRemove() const { return m_toRemove; }

    static void Reflect(engine::TypeBuilder<StatusEffects>& t) {
        t.Field("m_affectedBy", &StatusEffects::m_affectedBy);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Queue(int id);
    // False when the object was disabled during the ticks (everything was removed then).
    bool Tick(int id, float deltaTime, unsigned disableGeneration);
    void RemoveQueued(unsigned disableGeneration);

    std::vector<int> m_toRemove;
    std::map<Status, int> m_effectsOfType;
    std::map<int, StatusEffectData> m_effects;

    std::vector<int> m_tickSnapshot;   // reused each frame
    std::vector<int> m_removing;       // reused each removal
    unsigned m_disableGeneration = 0;  // counts OnDisable calls, so a loop can tell one happened
};

}  // namespace Zorbel::Gameplay
