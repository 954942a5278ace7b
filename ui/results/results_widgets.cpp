/*
 * Drives the end of a level: token count-up, star animation and the move to the next level. The
 * first two components wait for global dispatcher events and look up their figures in tagged scene
 * objects only when the event arrives, while the button component reacts to a click and swaps the
 * held level before it asks for a scene change. In all three, Awake caches components of the same
 * object, Start attaches the listener and OnDestroy detaches it.
 */
#include "ui/results/results_widgets.h"

#include <algorithm>

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/world.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/level/level_results.h"
#include "progression/rewards/rewards.h"
#include "ui/widgets/decimal_text.h"

namespace Zorbel::UI::Results {

using Events::GameEvents;
using Levels::LevelData;
using Levels::LevelDataContainer;
using Levels::LevelTypes;

void CountUpCurrency::Awake() {
    m_source = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void CountUpCurrency::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION, this,
                                           &CountUpCurrency::OnPlayCountUp);
    m_subscribed = true;
}

// An object destroyed before its Start ran never added the listener, so the flag keeps the removal
// paired with an actual registration.
void CountUpCurrency::OnDestroy() {
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::RESULTS_PLAY_COUNT_UP_ANIMATION, this,
                                              &CountUpCurrency::OnPlayCountUp);
    m_subscribed = false;
}

// Only arms the count; Update does the counting. If the tagged object or its GameState is not
// found, the token count keeps its previous value, which is 0 at first and so completes at once.
void CountUpCurrency::OnPlayCountUp(Events::Message) {
    if (engine::SceneObject* holder = GetWorld().FindWithTag(Gameplay::GAME_STATE_TAG)) {
        if (auto* state = holder->GetComponent<Gameplay::GameState>())
            m_currentPrismexTokens = state->NumPrismexTokens();
    }
    if (m_currentPrismexTokens <= 0) {
        m_onCountUpComplete.Invoke();
        return;
    }
    m_shouldStartCounting = true;
}

void CountUpCurrency::Update() {
    if (!m_shouldStartCounting) return;
    m_elapsedTime += engine::Time::deltaTime();
    // A duration of zero (or less) shows the whole amount at once instead of dividing by it.
    const float t =
        m_countUpDuration > 0.0f ? std::clamp(m_elapsedTime / m_countUpDuration, 0.0f, 1.0f) : 1.0f;
    // With 40 tokens and a duration of 2 s, 0.5 s elapsed gives t = 0.25 and shows 10. A late
    // frame at 2.1 s is clamped to t = 1 and shows 40, not 42.
    const int shown = engine::RoundToInt(static_cast<float>(m_currentPrismexTokens) * t);
    if (engine::Text* text = m_textMesh.Get()) text->SetText(DecimalText(shown));
    if (engine::AudioSource* source = m_source.Get()) source->Play();
    // Tests the unclamped time, so it holds exactly when t has reached 1 and the full amount is
    // already in the text before listeners run. With a duration of zero that is the first frame.
    if (m_elapsedTime >= m_countUpDuration) {
        // The count ends on the frame that shows N, so the completion is raised once.
        m_shouldStartCounting = false;
        m_onCountUpComplete.Invoke();
    }
}

void SetNumStars::Awake() {
    m_animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void SetNumStars::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::REWARDS_CLAIMED, this, &SetNumStars::OnRewardsClaimed);
    m_subscribed = true;
}

void SetNumStars::OnDestroy() {
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::REWARDS_CLAIMED, this,
                                              &SetNumStars::OnRewardsClaimed);
    m_subscribed = false;
}

// Reads the rating at the moment of the event, not in Start, so it reflects the level's state by
// then. Without a results object or rating the animator keeps its current integer.
void SetNumStars::OnRewardsClaimed(Events::Message) {
    engine::SceneObject* results = GetWorld().FindWithTag(Rewards::RESULTS_TAG);
    auto* rating = results ? results->GetComponent<Levels::IntermediateLevelRating>() : nullptr;
    if (!rating) return;
    if (engine::Animator* animator = m_animator.Get())
        animator->SetInteger(NUM_STARS_PARAMETER, static_cast<int>(rating->Rating()));
}

void NextLevelOnClick::Awake() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    m_sceneChanger = engine::Ref<SceneChanger>(GetComponent<SceneChanger>());
}

void NextLevelOnClick::Start() {
    if (engine::Button* button = m_button.Get())
        button->onClick.AddListener(this, &NextLevelOnClick::OnClick);
}

void NextLevelOnClick::OnDestroy() {
    if (engine::Button* button = m_button.Get())
        button->onClick.RemoveListener(this, &NextLevelOnClick::OnClick);
}

// Works in two steps: first settle which level is held, then load the scene that belongs to the
// type of the level just played. Each early return happens before the scene change, so the player
// stays on this screen.
void NextLevelOnClick::OnClick() {
    SceneChanger* changer = m_sceneChanger.Get();
    if (!changer) {
        engine::LogError("NextLevelOnClick on '{}' has no SceneChanger; the click is ignored",
                         GetSceneObject().Name());
        return;
    }
    // A second tap during the change would move the held level on once more.
    if (changer->IsChanging()) return;

    engine::SceneObject* holder = GetWorld().FindWithTag(Levels::LEVEL_DATA_TAG);
    // With no tagged holder, one is made from the default level, and the code below then treats
    // that default as the level just played.
    if (!holder) holder = LevelDataContainer::UpdatePersistentObject(m_defaultData.Get());
    LevelDataContainer* container = holder ? holder->GetComponent<LevelDataContainer>() : nullptr;
    if (!container) return;
    LevelData* level = container->Data();
    if (!level) {
        engine::LogError(
            "NextLevelOnClick on '{}': the held level container has no level; the click is ignored",
            GetSceneObject().Name());
        return;
    }

    const LevelTypes type = level->LevelType();
    const int typeValue = static_cast<int>(type);
    std::string target;
    // The range test relies on the enumerators from ONE to SIX being consecutive, with BOSS and
    // ENDLESS outside them.
    if (typeValue >= static_cast<int>(LevelTypes::ONE) && typeValue <= static_cast<int>(LevelTypes::SIX)) {
        LevelData* next = level->NextLevel();
        if (!next) {
            LevelDataContainer::UpdatePersistentObject(m_defaultData.Get());
        } else if (!Globals::SaveData().GetIsLevelUnlocked(
                       Levels::LevelUtils::ChapterAndLevelToString(next->Chapter(), next->LevelType()))) {
            engine::LogWarning("NextLevelOnClick: the next level '{}' is locked; the held level '{}' stays",
                               next->Name(), level->Name());
        } else {
            LevelDataContainer::UpdatePersistentObject(next);
        }
        // Shared by all three outcomes above: even when the next level is locked the scene
        // changes, only with the old level still held.
        target = m_nextLevelScene;
    } else if (type == LevelTypes::BOSS || type == LevelTypes::ENDLESS) {
        target = m_noNextLevelScene;
    } else {
        // A type that is neither regular, boss nor endless has no target scene, so the click does
        // nothing.
        return;
    }
    changer->loadLevel(target);
}

}  // namespace Zorbel::UI::Results
