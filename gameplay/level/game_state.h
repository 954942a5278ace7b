#pragma once
// The outcome of a level run: `GameState` on the persistent object "Game State (Singleton)" (tag
// "GameState"), made or found and reset by `CreateGameState` when a level starts.
//
// The record keeps the first end event of a run (GAME_OVER_SUCCESS or GAME_OVER_FAILURE): later end
// events do not move the state, the stop time or the stop balance until GAME_RESET opens a new
// segment or Reset() a new run. Times are on the scaled game clock, so pauses do not count.

#include "core/events/game_events.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Gameplay {

inline constexpr const char* GAME_STATE_TAG = "GameState";
inline constexpr const char* GAME_STATE_NAME = "Game State (Singleton)";

enum class GameStates { FAILURE = 0, SUCCESS = 1 };

class GameState : public engine::Component {
  public:
    GameStates State() const { return m_state; }
    // Time of the earlier segments plus the last one, in seconds.
    float ElapsedTime() const { return m_elapsedTime + (m_stopTime - m_startTime); }
    // Tokens earned in the level.
    int NumPrismexTokens() const { return m_numPrismexTokensAtStop - m_numPrismexTokensAtStart; }
    bool HasEnded() const { return m_hasEnded; }

    // Starts a new run record at the current time and saved balance.
    void Reset();
    // Pays the earned tokens a second time onto the current saved balance.
    void DoublePrismexTokens();

    static void Reflect(engine::TypeBuilder<GameState>& t) {
        t.Method("Reset", &GameState::Reset).Method("DoublePrismexTokens", &GameState::DoublePrismexTokens);
    }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnGameOverFailure(Events::Message message);
    void OnGameOverSuccess(Events::Message message);
    void OnGameReset(Events::Message message);
    void End(GameStates state);

    GameStates m_state = GameStates::FAILURE;
    float m_elapsedTime = 0.0f;
    float m_startTime = 0.0f;
    float m_stopTime = 0.0f;
    int m_numPrismexTokensAtStart = 0;
    int m_numPrismexTokensAtStop = 0;
    bool m_hasEnded = false;
    bool m_subscribed = false;
};

// Placed in the level scene: makes the persistent record if there is none, then resets it.
class CreateGameState : public engine::Component {
  public:
    // The persistent record of the current world, made when missing.
    static GameState* FindOrCreate();

    static void Reflect(engine::TypeBuilder<CreateGameState>&) {}

  protected:
    void Start() override;
};

}  // namespace Zorbel::Gameplay
