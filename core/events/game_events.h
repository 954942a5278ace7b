/*
 * Gives each kind a fixed number and wraps one in a small value type that is passed by copy from
 * dispatcher to handler.
 */
#pragma once
// The forty game event kinds and the message that carries one.

namespace Zorbel::Events {

// The values run from 0 to 39 without gaps, and EventDispatcher uses them as the keys of its map.
enum class GameEvents {
    SPECIAL_ABILITY_BUTTON_DOWN = 0,
    SPECIAL_ABILITY_BUTTON_UP = 1,
    SPECIAL_ABILITY_BUTTON_ENABLED = 2,
    SPECIAL_ABILITY_BUTTON_DISABLED = 3,
    ATTACK_ENABLE = 4,
    ATTACK_DISABLE = 5,
    ATTACK_TRY_TO_ATTACK = 6,
    GAME_OVER_SUCCESS = 7,
    GAME_OVER_FAILURE = 8,
    SPECIAL_ABILITY_START = 9,
    SPECIAL_ABILITY_STOP = 10,
    PRISMEX_TRANSFORMATION_ENTER = 11,
    PRISMEX_TRANSFORMATION_EXIT = 12,
    REWARDS_CLAIMED = 13,
    RESULTS_STAR_ANIMATION_ENTER = 14,
    RESULTS_STAR_ANIMATION_EXIT = 15,
    GAME_OVER_QUIT = 16,
    LOADING_ANIMATION_IN_ENTER = 17,
    // When a scene change has just shown a hidden loading screen, it waits for this kind before it
    // goes on.
    LOADING_ANIMATION_IN_EXIT = 18,
    LOADING_ANIMATION_OUT_ENTER = 19,
    LOADING_ANIMATION_OUT_EXIT = 20,
    AD_REQUEST_ACCEPTED = 21,
    AD_REQUEST_DECLINED = 22,
    AD_COMPLETE = 23,
    RESULTS_PLAY_COUNT_UP_ANIMATION = 24,
    MISSION_GOAL_PROGRESS = 25,
    GAME_RESET = 26,
    LOOT_BOX_FADE_OUT_ENTER = 27,
    LOOT_BOX_FADE_OUT_EXIT = 28,
    LOOT_BOX_FADE_IN_ENTER = 29,
    LOOT_BOX_FADE_IN_EXIT = 30,
    LOOT_BOX_OPEN_ENTER = 31,
    LOOT_BOX_OPEN_EXIT = 32,
    ATTACK_BUTTON_DOWN = 33,
    ATTACK_BUTTON_UP = 34,
    HYDRAX_SPECIAL_ANIMATION_ENTER = 35,
    HYDRAX_SPECIAL_ANIMATION_EXIT = 36,
    BOULDRON_BALL_RETURNED_TO_PLAYER = 37,
    ENABLE_TUTORIAL_RESULTS_SCREEN = 38,
    ALL_COLLECTIBLES_RETRIEVED = 39,
};

// The value passed to every listener: only the kind.
class Message {
  public:
    // A default message carries value 0, which is a real kind, so dispatching it unset reaches
    // that kind's listeners.
    Message() = default;
    explicit Message(GameEvents type) : m_type(type) {}
    GameEvents Type() const { return m_type; }
    void SetType(GameEvents type) { m_type = type; }

  private:
    GameEvents m_type = GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
};

}  // namespace Zorbel::Events
