/*
 * Keeps the record of a level run: its outcome, its playing time and the tokens earned. Reset()
 * opens a run, the first game-over event closes the current segment through End(), and GAME_RESET
 * banks that segment's time and opens another. The results are differences between a start and a
 * stop snapshot, so both are set to the same value when a run opens. CreateGameState supplies the
 * object that carries the record across scene loads.
 */
#include "gameplay/level/game_state.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Gameplay {

using Events::GameEvents;

void GameState::Reset() {
    // A run that gets no end event therefore reads as a failure.
    m_state = GameStates::FAILURE;
    m_elapsedTime = 0.0f;
    m_startTime = m_stopTime = engine::Time::time();
    m_numPrismexTokensAtStart = m_numPrismexTokensAtStop = Globals::SaveData().NumPrismexTokens();
    m_hasEnded = false;
}

// With 100 tokens at the start, 130 at the stop and 135 saved now, earned is 30: the stop snapshot
// becomes 160, so NumPrismexTokens() reads 60, and the saved balance becomes 165.
void GameState::DoublePrismexTokens() {
    // Added to the balance as it is now, so tokens paid after the game-over snapshot stay.
    const int earned = NumPrismexTokens();
    m_numPrismexTokensAtStop += earned;
    Save::SaveData& save = Globals::SaveData();
    save.SetNumPrismexTokens(save.NumPrismexTokens() + earned);
}

void GameState::Start() {
    Events::EventDispatcher& bus = Globals::EventDispatcher();
    bus.AddListener(GameEvents::GAME_OVER_FAILURE, this, &GameState::OnGameOverFailure);
    bus.AddListener(GameEvents::GAME_OVER_SUCCESS, this, &GameState::OnGameOverSuccess);
    bus.AddListener(GameEvents::GAME_RESET, this, &GameState::OnGameReset);
    m_subscribed = true;
}

void GameState::OnDestroy() {
    // Start() may not have run, in which case there is nothing to remove.
    if (!m_subscribed) return;
    Events::EventDispatcher& bus = Globals::EventDispatcher();
    bus.RemoveListener(GameEvents::GAME_OVER_FAILURE, this, &GameState::OnGameOverFailure);
    bus.RemoveListener(GameEvents::GAME_OVER_SUCCESS, this, &GameState::OnGameOverSuccess);
    bus.RemoveListener(GameEvents::GAME_RESET, this, &GameState::OnGameReset);
    m_subscribed = false;
}

void GameState::End(GameStates state) {
    if (m_hasEnded) return;  // the first outcome of the segment holds
    m_hasEnded = true;
    m_state = state;
    m_stopTime = engine::Time::time();
    m_numPrismexTokensAtStop = Globals::SaveData().NumPrismexTokens();
}

void GameState::OnGameOverFailure(Events::Message) {
    End(GameStates::FAILURE);
}

void GameState::OnGameOverSuccess(Events::Message) {
    End(GameStates::SUCCESS);
}

void GameState::OnGameReset(Events::Message) {
    // Must come before the snapshots are overwritten. A segment from 10 to 70 adds 60 seconds; a
    // segment without an end event has equal snapshots and adds 0.
    m_elapsedTime += m_stopTime - m_startTime;
    m_startTime = m_stopTime = engine::Time::time();
    m_hasEnded = false;
}

GameState* CreateGameState::FindOrCreate() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::SceneObject* object = world->FindWithTag(GAME_STATE_TAG);
    if (!object) {
        object = &world->CreateObject(GAME_STATE_NAME);
        object->SetTag(GAME_STATE_TAG);
        object->AddComponent<GameState>();
        world->DontDestroyOnLoad(object);
    }
    GameState* state = object->GetComponent<GameState>();
    // Covers an object that carries the tag but was not set up here.
    if (!state) {
        engine::LogWarning("The object tagged \"{}\" had no GameState; one is added", GAME_STATE_TAG);
        state = &object->AddComponent<GameState>();
    }
    return state;
}

void CreateGameState::Start() {
    if (GameState* state = FindOrCreate()) state->Reset();
}

}  // namespace Zorbel::Gameplay
