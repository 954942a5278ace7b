/*
 * Plays wave lists: a collection adds its manager to an object, and the manager loads each wave's
 * scene, makes its condition and polls it until it holds. Initialize comes first and leaves the
 * manager disabled; StartFirstWave then waits out the delay and enables it. For endless lists a
 * second manager drives a looping finite manager on the same object and swaps its list when a gate
 * holds. Loads are coroutines that can outlast a list or a manager, so they check their state
 * again after waiting.
 */
#include "gameplay/waves/wave_collections.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Waves {

namespace {

void DispatchGameOverSuccess() {
    Globals::EventDispatcher().DispatchEvent(Events::Message(Events::GameEvents::GAME_OVER_SUCCESS));
}

}  // namespace

// A wave without a condition asset counts. The casts also match types derived from TimedAsset and
// TrueAsset, so those are left out too.
bool FiniteWave::IsCounted() const {
    const Triggers::BaseTriggerAsset* condition = m_condition.Get();
    if (!condition) return true;
    return !dynamic_cast<const Triggers::TimedAsset*>(condition) &&
           !dynamic_cast<const Triggers::TrueAsset*>(condition);
}

IWaveManager* FiniteWaveCollection::Initialize(engine::SceneObject& owner) {
    FiniteWaveManager& manager = owner.AddComponent<FiniteWaveManager>();
    manager.Initialize(this);
    return &manager;
}

IWaveManager* EndlessWaveCollection::Initialize(engine::SceneObject& owner) {
    EndlessWaveManager& manager = owner.AddComponent<EndlessWaveManager>();
    manager.Initialize(this);
    return &manager;
}

// --- FiniteWaveManager ---

FiniteWaveManager::~FiniteWaveManager() = default;

const FiniteWave* FiniteWaveManager::CurrentWave() const {
    const FiniteWaveCollection* source = m_source.Get();
    if (!source || m_currentWaveIndex < 0 || m_currentWaveIndex >= static_cast<int>(source->Waves().size()))
        return nullptr;
    return &source->Waves()[static_cast<std::size_t>(m_currentWaveIndex)];
}

bool FiniteWaveManager::IsCurrentWaveSatisfied() const {
    if (m_isLoading) return false;
    if (m_currentCondition) return m_currentCondition->IsSatisfied();
    return m_conditionMissing;
}

// Counts at most one wave, the one at the old index, however far the index moves. In a list of
// three, going from 2 to 3 counts wave 2 if IsCounted allows it; a looping manager then wraps to
// 0, while any other stays at 3, for which CurrentWave returns null.
void FiniteWaveManager::SetCurrentWaveIndex(int value) {
    const int old = m_currentWaveIndex;
    m_currentWaveIndex = value;
    const FiniteWaveCollection* source = m_source.Get();
    const int count = source ? static_cast<int>(source->Waves().size()) : 0;
    if (old < value && old >= 0 && old < count &&
        source->Waves()[static_cast<std::size_t>(old)].IsCounted()) {
        ++m_numWavesCompleted;
        m_onWaveCompleted.Invoke(m_numWavesCompleted, m_numWavesToComplete);
    }
    // Wrapping comes after the event, so a listener that reads the index at the end of the list
    // sees the list's size, not 0.
    if (m_isLooping && m_currentWaveIndex >= count) m_currentWaveIndex = 0;
}

// Each part is skipped when absent, so a call with no wave in place changes nothing. OnRemoved
// runs while the condition still exists, and only then is it destroyed.
void FiniteWaveManager::EndCurrentWave() {
    if (m_currentCondition) {
        m_currentCondition->OnRemoved();
        m_currentCondition.reset();
    }
    m_conditionMissing = false;
    if (m_currentScene.IsValid() && m_currentScene.IsLoaded())
        engine::SceneManager::Get(GetWorld()).UnloadSceneAsync(m_currentScene);
    m_currentScene = engine::Scene();
}

void FiniteWaveManager::Initialize(FiniteWaveCollection* source) {
    if (m_source) EndCurrentWave();
    // A wave load still in flight belongs to the old list: its routine sees the new generation and
    // unloads the scene once it has come.
    ++m_generation;
    m_isLoading = false;
    // Stays disabled until StartFirstWave has waited out the delay.
    SetEnabled(false);
    m_source.Reset(source);
    if (!source)
        engine::LogError("FiniteWaveManager on '{}' was given no wave collection", GetSceneObject().Name());
    // Going to 0 is not a forward move from any valid index, so this raises no completion event.
    SetCurrentWaveIndex(0);
    m_numWavesCompleted = 0;
    m_numWavesToComplete = 0;
    // The total covers one pass through the list. While looping, the completed count carries on
    // from pass to pass, so two counted waves can report 3 of 2.
    if (source)
        for (const FiniteWave& wave : source->Waves())
            if (wave.IsCounted()) ++m_numWavesToComplete;
}

engine::Routine FiniteWaveManager::StartFirstWave() {
    engine::Ref<FiniteWaveManager> self(this);
    const FiniteWaveCollection* source = m_source.Get();
    co_await engine::WaitForSeconds(source ? source->DelayBeforeStart() : 0.0f);
    if (!self) co_return;
    // Enabled before the scene has come. Step returns early until then, since a load is under way
    // or no condition is in place.
    SetEnabled(true);
    co_await LoadWave();
}

engine::Routine FiniteWaveManager::LoadWave() {
    engine::Ref<FiniteWaveManager> self(this);
    const int generation = m_generation;
    const FiniteWave* wave = CurrentWave();
    if (!wave) {
        engine::LogError("FiniteWaveManager on '{}' has no wave {} to load", GetSceneObject().Name(),
                         m_currentWaveIndex);
        co_return;
    }
    m_isLoading = true;
    // Taken before the wait because the manager may be destroyed by the time the scene has loaded,
    // and the unload below still needs the world.
    engine::World& world = GetWorld();
    engine::SceneOperation load =
        engine::SceneManager::Get(world).LoadSceneAsync(wave->Scene(), engine::LoadSceneMode::Additive);
    co_await load;
    // The self test must come first, since m_generation can be read only while the manager exists.
    // m_isLoading is left alone on this path: Initialize has already cleared it, and a newer load
    // may have set it again.
    if (!self || generation != m_generation) {
        // Loaded for a list that has been replaced (or a manager that is gone): nobody plays it.
        if (load.GetScene().IsValid() && load.GetScene().IsLoaded())
            engine::SceneManager::Get(world).UnloadSceneAsync(load.GetScene());
        co_return;
    }
    m_isLoading = false;
    m_currentScene = load.GetScene();
    // Looked up again because the index or the list's contents can change during the wait.
    wave = CurrentWave();
    Triggers::BaseTriggerAsset* asset = wave ? wave->Condition() : nullptr;
    if (!asset) {
        engine::LogError("Wave {} ('{}') has no condition asset; it counts as satisfied", m_currentWaveIndex,
                         wave ? wave->Scene() : std::string());
        m_conditionMissing = true;
        co_return;
    }
    m_currentCondition = asset->Make();
    if (m_currentCondition) m_currentCondition->OnAdded();
}

void FiniteWaveManager::Update() {
    if (!m_steppedByEndlessManager) Step();
}

void FiniteWaveManager::Step() {
    if (m_isLoading) return;
    if (m_currentCondition) {
        m_currentCondition->OnUpdated();
        if (!m_currentCondition->IsSatisfied()) return;
    } else if (!m_conditionMissing) {
        return;  // no wave in place
    }
    // The old wave is dropped before the index moves, so listeners of the completion event find no
    // condition in place and the old scene already on its way out.
    EndCurrentWave();
    SetCurrentWaveIndex(m_currentWaveIndex + 1);
    const FiniteWaveCollection* source = m_source.Get();
    // A looping manager has already wrapped to 0 here, so it loads the first wave again instead of
    // reaching the success event.
    if (source && m_currentWaveIndex < static_cast<int>(source->Waves().size())) {
        StartRoutine(LoadWave(), "LoadWave");
        return;
    }
    SetEnabled(false);
    DispatchGameOverSuccess();
}

// --- EndlessWaveManager ---

EndlessWaveManager::~EndlessWaveManager() = default;

void EndlessWaveManager::Awake() {
    FindFiniteWaveManager();
}

// Called from Awake, Initialize and LoadGate; whichever finds the manager first sets both flags.
// Looping keeps the finite list from ending the level, and the stepping flag stops the finite
// manager's own Update from polling. Returns null when the object has no finite manager.
FiniteWaveManager* EndlessWaveManager::FindFiniteWaveManager() {
    if (!m_finiteWaveManager) {
        m_finiteWaveManager.Reset(GetComponent<FiniteWaveManager>());
        if (FiniteWaveManager* finite = m_finiteWaveManager.Get()) {
            finite->SetIsLooping(true);
            finite->SetSteppedByEndlessManager(true);
        }
    }
    return m_finiteWaveManager.Get();
}

const EndlessWave* EndlessWaveManager::CurrentWave() const {
    const EndlessWaveCollection* source = m_source.Get();
    if (!source || m_currentWaveIndex < 0 || m_currentWaveIndex >= static_cast<int>(source->Waves().size()))
        return nullptr;
    return &source->Waves()[static_cast<std::size_t>(m_currentWaveIndex)];
}

// Without a first wave the finite manager is given null, so it drops its old list and logs an
// error of its own.
void EndlessWaveManager::Initialize(EndlessWaveCollection* source) {
    SetEnabled(false);
    m_currentWaveIndex = 0;
    m_source.Reset(source);
    const EndlessWave* first = CurrentWave();
    if (!first) engine::LogError("EndlessWaveManager on '{}' has no endless wave", GetSceneObject().Name());
    if (FiniteWaveManager* finite = FindFiniteWaveManager())
        finite->Initialize(first ? first->Collection() : nullptr);
}

// The delays add up: this list's delay runs here, then the finite collection's own delay inside
// LoadGate. With 2 and 3 seconds the first scene starts loading after about 5.
engine::Routine EndlessWaveManager::StartFirstWave() {
    engine::Ref<EndlessWaveManager> self(this);
    const EndlessWaveCollection* source = m_source.Get();
    co_await engine::WaitForSeconds(source ? source->DelayBeforeStart() : 0.0f);
    if (!self) co_return;
    SetEnabled(true);
    co_await LoadGate();
}

engine::Routine EndlessWaveManager::LoadGate() {
    engine::Ref<EndlessWaveManager> self(this);
    // Holds back the gate until the first finite wave is in place. Update keeps running meanwhile
    // and steps the finite manager once that is enabled.
    m_isLoading = true;
    if (FiniteWaveManager* finite = FindFiniteWaveManager()) co_await finite->StartFirstWave();
    if (!self) co_return;
    m_isLoading = false;
    const EndlessWave* wave = CurrentWave();
    Triggers::BaseTriggerAsset* asset = wave ? wave->Condition() : nullptr;
    if (!asset) {
        // Without a gate the current collection keeps looping.
        engine::LogError("Endless wave {} has no gate condition; its waves loop for good",
                         m_currentWaveIndex);
        co_return;
    }
    m_currentCondition = asset->Make();
    if (m_currentCondition) m_currentCondition->OnAdded();
}

// When the gate moves on, the finite manager is not stepped from here in that frame. The Enabled
// test keeps it idle during its start delay.
void EndlessWaveManager::Update() {
    if (!AdvanceGate())
        if (FiniteWaveManager* finite = m_finiteWaveManager.Get(); finite && finite->Enabled())
            finite->Step();
}

// A satisfied gate is not enough by itself: while the finite wave is unfinished this returns
// false, and the gate stays in place to be updated again on the next call.
bool EndlessWaveManager::AdvanceGate() {
    if (m_isLoading || !m_currentCondition) return false;
    m_currentCondition->OnUpdated();
    if (!m_currentCondition->IsSatisfied()) return false;
    // The finite manager is never re-initialised while it loads a wave: the satisfied condition it
    // may still hold then belongs to the wave that has just ended.
    FiniteWaveManager* finite = m_finiteWaveManager.Get();
    if (!finite || !finite->IsCurrentWaveSatisfied()) return false;
    m_currentCondition->OnRemoved();
    m_currentCondition.reset();
    // In a list of three, leaving index 2 gives 3, for which CurrentWave returns null; the log
    // then subtracts one to name the wave just finished.
    ++m_currentWaveIndex;
    const EndlessWave* next = CurrentWave();
    if (!next) {
        engine::LogError("EndlessWaveManager on '{}' has no endless wave after {}", GetSceneObject().Name(),
                         m_currentWaveIndex - 1);
        SetEnabled(false);
        finite->SetSteppedByEndlessManager(false);  // the last list keeps looping on its own
        return true;
    }
    // This ends the finite wave in place and disables the finite manager; LoadGate starts it again
    // through StartFirstWave, including the new collection's delay.
    finite->Initialize(next->Collection());
    StartRoutine(LoadGate(), "LoadGate");
    return true;
}

}  // namespace Zorbel::Waves
