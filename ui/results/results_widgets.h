#pragma once
// The results screen's own widgets: the count-up of the tokens earned in the level, the star count
// that the star animation reads, and the "next level" button.

#include <string>

#include "core/events/game_events.h"
#include "core/levels/level_data.h"
#include "core/loading/scene_changer.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"

namespace Zorbel::UI::Results {

// On RESULTS_PLAY_COUNT_UP_ANIMATION, counts the text up from 0 to the tokens N earned in the level
// (the object tagged "GameState") over `m_countUpDuration` seconds of scaled time, restarting its
// tick sound every frame. The frame that shows N raises `m_onCountUpComplete` and ends the count.
// N <= 0 raises the completion at once and leaves the text untouched.
class CountUpCurrency : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::AudioSource>;

    float m_countUpDuration = 0.0f;
    engine::Ref<engine::Text> m_textMesh;
    engine::SceneEvent<> m_onCountUpComplete;

    static void Reflect(engine::TypeBuilder<CountUpCurrency>& t) {
        t.Field("m_countUpDuration", &CountUpCurrency::m_countUpDuration)
            .Field("m_textMesh", &CountUpCurrency::m_textMesh)
            .Field("m_onCountUpComplete", &CountUpCurrency::m_onCountUpComplete);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnPlayCountUp(Events::Message message);

    engine::Ref<engine::AudioSource> m_source;
    float m_elapsedTime = 0.0f;
    int m_currentPrismexTokens = 0;
    bool m_shouldStartCounting = false;
    bool m_subscribed = false;
};

// On REWARDS_CLAIMED, sets its animator's integer "NumStars" to the stars earned in the level (the
// `IntermediateLevelRating` of the object tagged "Results").
class SetNumStars : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Animator>;

    static constexpr const char* NUM_STARS_PARAMETER = "NumStars";

    static void Reflect(engine::TypeBuilder<SetNumStars>&) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnRewardsClaimed(Events::Message message);

    engine::Ref<engine::Animator> m_animator;
    bool m_subscribed = false;
};

// On its button's click: after a regular level, holds the level's next level (or `m_defaultData`
// when it has none) and changes to `m_nextLevelScene`; after a boss or endless level, keeps the
// level and changes to `m_noNextLevelScene`. Without a held level one is made from `m_defaultData`.
//
// A click while the scene changer is changing the scene is ignored, so a double tap moves on one
// level only; a next level that the save holds locked is not taken (the held level stays).
class NextLevelOnClick : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<SceneChanger, engine::Button>;

    engine::AssetRef<Levels::LevelData> m_defaultData;
    std::string m_noNextLevelScene;
    std::string m_nextLevelScene;

    static void Reflect(engine::TypeBuilder<NextLevelOnClick>& t) {
        t.Field("m_defaultData", &NextLevelOnClick::m_defaultData)
            .Field("m_noNextLevelScene", &NextLevelOnClick::m_noNextLevelScene)
            .Field("m_nextLevelScene", &NextLevelOnClick::m_nextLevelScene);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> m_button;
    engine::Ref<SceneChanger> m_sceneChanger;
};

}  // namespace Zorbel::UI::Results
