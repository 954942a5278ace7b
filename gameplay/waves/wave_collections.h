#pragma once
// The designer-made wave lists and the managers that play them on the level's wave-manager object.
//
// A finite collection plays its waves once, in order: each wave is an additive scene that lasts until
// its condition holds; after the last one the finite manager dispatches GAME_OVER_SUCCESS. An endless
// collection plays finite collections in a loop, each until its own gate holds, and never ends the
// level.
//
// Timing: a wave's condition is made once its scene has loaded, so the scene's objects are awake when
// the condition looks for them; it is first polled in the next frame's Update. Unloads are started and
// not awaited.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/content/scene_manager.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "gameplay/triggers/base_trigger.h"
#include "gameplay/triggers/trigger_assets.h"

namespace Zorbel::Waves {

// What a collection gives its caller: the caller runs StartFirstWave on a component of its own.
class IWaveManager {
  public:
    virtual ~IWaveManager() = default;
    // Ends once the first wave (finite) or the first gate (endless) is in place.
    virtual engine::Routine StartFirstWave() = 0;
};

class WaveCollection : public engine::DataAsset {
  public:
    // Adds the matching manager to the owner, sets it up and returns it.
    virtual IWaveManager* Initialize(engine::SceneObject& owner) = 0;
};

struct FiniteWave {
    // The condition that determines when this wave is complete
    engine::AssetRef<Triggers::BaseTriggerAsset> m_condition;
    // The scene that is loaded for this wave
    std::string m_scene;

    Triggers::BaseTriggerAsset* Condition() const { return m_condition.Get(); }
    const std::string& Scene() const { return m_scene; }
    // Whether the wave counts towards completion: timed and true waves do not.
    bool IsCounted() const;

    static void Reflect(engine::TypeBuilder<FiniteWave>& t) {
        t.Field("m_condition", &FiniteWave::m_condition).Field("m_scene", &FiniteWave::m_scene);
    }
};

class FiniteWaveCollection : public WaveCollection {
  public:
    // The waves that comprise this collection
    std::vector<FiniteWave> m_waves;
    // Delay (in seconds) before this wave starts
    float m_delayBeforeStart = 0.0f;

    const std::vector<FiniteWave>& Waves() const { return m_waves; }
    float DelayBeforeStart() const { return m_delayBeforeStart; }
    IWaveManager* Initialize(engine::SceneObject& owner) override;

    static void Reflect(engine::TypeBuilder<FiniteWaveCollection>& t) {
        t.Field("m_waves", &FiniteWaveCollection::m_waves)
            .Field("m_delayBeforeStart", &FiniteWaveCollection::m_delayBeforeStart);
    }
};

struct EndlessWave {
    // The condition that determines when this EndlessWave is complete
    engine::AssetRef<Triggers::BaseTriggerAsset> m_condition;
    // The FiniteWaves that comprise this EndlessWave
    engine::AssetRef<FiniteWaveCollection> m_collection;

    Triggers::BaseTriggerAsset* Condition() const { return m_condition.Get(); }
    FiniteWaveCollection* Collection() const { return m_collection.Get(); }

    static void Reflect(engine::TypeBuilder<EndlessWave>& t) {
        t.Field("m_condition", &EndlessWave::m_condition).Field("m_collection", &EndlessWave::m_collection);
    }
};

class EndlessWaveCollection : public WaveCollection {
  public:
    // The list of endless waves that comprise this collection
    std::vector<EndlessWave> m_waves;
    // The delay (in seconds) before the first endless wave starts
    float m_delayBeforeStart = 0.0f;

    const std::vector<EndlessWave>& Waves() const { return m_waves; }
    float DelayBeforeStart() const { return m_delayBeforeStart; }
    IWaveManager* Initialize(engine::SceneObject& owner) override;

    static void Reflect(engine::TypeBuilder<EndlessWaveCollection>& t) {
        t.Field("m_waves", &EndlessWaveCollection::m_waves)
            .Field("m_delayBeforeStart", &EndlessWaveCollection::m_delayBeforeStart);
    }
};

class FiniteWaveManager : public engine::Component, public IWaveManager {
  public:
    // (waves completed, waves to complete)
    using OnWaveCompletedEvent = engine::Event<int, int>;

    ~FiniteWaveManager() override;

    bool IsLooping() const { return m_isLooping; }
    void SetIsLooping(bool value) { m_isLooping = value; }
    bool IsLoading() const { return m_isLoading; }
    // Null before Initialize and past the end of the list.
    const FiniteWave* CurrentWave() const;
    // The current wave's runtime condition; null while none is made.
    Triggers::BaseTrigger* Condition() const { return m_currentCondition.get(); }
    // Whether the wave in place has ended, read without updating its condition: false while a wave
    // loads; true for a wave without a condition asset.
    bool IsCurrentWaveSatisfied() const;
    int CurrentWaveIndex() const { return m_currentWaveIndex; }
    // Counts the wave left behind when moving forward, then wraps when looping.
    void SetCurrentWaveIndex(int value);
    int NumWavesCompleted() const { return m_numWavesCompleted; }
    int NumWavesToComplete() const { return m_numWavesToComplete; }
    OnWaveCompletedEvent& OnWaveCompleted() { return m_onWaveCompleted; }
    FiniteWaveCollection* Source() const { return m_source.Get(); }

    // One step of the manager: polls the wave in place and moves on once it has ended. Update runs
    // it unless an endless manager steps it (after its own gate, so that the gate sees the wave
    // that has ended before the next one starts loading).
    void Step();
    void SetSteppedByEndlessManager(bool value) { m_steppedByEndlessManager = value; }

    // Drops the current wave (its condition, its scene, a wave load in flight), disables the manager
    // and starts over at the first wave of the source.
    void Initialize(FiniteWaveCollection* source);
    engine::Routine StartFirstWave() override;

    static void Reflect(engine::TypeBuilder<FiniteWaveManager>&) {}

  protected:
    void Update() override;

  private:
    engine::Routine LoadWave();
    // Drops the current condition and starts unloading the current wave's scene.
    void EndCurrentWave();

    bool m_isLooping = false;
    bool m_steppedByEndlessManager = false;
    bool m_isLoading = false;
    int m_currentWaveIndex = 0;
    int m_numWavesCompleted = 0;
    int m_numWavesToComplete = 0;
    std::unique_ptr<Triggers::BaseTrigger> m_currentCondition;
    // The current wave has no condition asset: it holds at once (logged when it was made).
    bool m_conditionMissing = false;
    engine::AssetRef<FiniteWaveCollection> m_source;
    OnWaveCompletedEvent m_onWaveCompleted;
    // The wave scene in place or being loaded.
    engine::Scene m_currentScene;
    // Advanced by Initialize, so that a wave load begun for an earlier list knows it is stale.
    int m_generation = 0;
};

class EndlessWaveManager : public engine::Component, public IWaveManager {
  public:
    using RequiredComponents = engine::Requires<FiniteWaveManager>;

    ~EndlessWaveManager() override;

    const EndlessWave* CurrentWave() const;
    int CurrentWaveIndex() const { return m_currentWaveIndex; }
    bool IsLoading() const { return m_isLoading; }
    Triggers::BaseTrigger* Condition() const { return m_currentCondition.get(); }
    FiniteWaveManager* GetFiniteWaveManager() const { return m_finiteWaveManager.Get(); }

    void Initialize(EndlessWaveCollection* source);
    engine::Routine StartFirstWave() override;

    static void Reflect(engine::TypeBuilder<EndlessWaveManager>&) {}

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Routine LoadGate();
    // Moves to the next endless wave once the gate and the finite wave in place have both ended.
    bool AdvanceGate();
    // The companion manager, found (and made looping) on first use.
    FiniteWaveManager* FindFiniteWaveManager();

    bool m_isLoading = false;
    int m_currentWaveIndex = 0;
    std::unique_ptr<Triggers::BaseTrigger> m_currentCondition;
    engine::AssetRef<EndlessWaveCollection> m_source;
    engine::Ref<FiniteWaveManager> m_finiteWaveManager;
};

}  // namespace Zorbel::Waves
