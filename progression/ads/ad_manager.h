#pragma once
// `AdManager`: decides whether a video ad may be offered at one of four occasions, asks the scene's
// video-ad controller to play one, and turns the controller's status messages into one answer for
// the caller. It counts the levels played between ads.
//
// One answer per callback: a request that replaces a pending one answers the replaced callback
// false first; a request with no live controller fails at once; "SHOW_ENDED" answers true and
// "REQUEST_FAILED" or "ERROR" false, every other message nothing. The stored callback is cleared
// before it is called, so a callback may request the next ad.
//
// `IncrementNumLevelsPlayedOnStart` counts a played level when it starts.
// `SetInteractableIfAdPlayable` keeps its button interactable only while its occasion may play.

#include <functional>
#include <string>

#include "engine/core/lifetime.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"

enum class AdType { LEVEL = 0, FAIL = 1, SHOP = 2, RESULTS = 3 };

using AdCallback = std::function<void(bool success)>;

class AdManager : public engine::Component {
  public:
    // The value the ad timer is reset to.
    static constexpr float SECONDS_BETWEEN_ADS = 0.0f;

    // The one manager; empty once it is destroyed.
    static engine::Ref<AdManager> s_instance;

    // The number of levels that must be played before an ad can be played.
    int m_levelsBetweenAds = 0;
    // The number of times the player has to fail a level before an ad can be played.
    int m_failsBetweenAds = 0;

    int NumLevelsPlayed() const { return m_numLevelsPlayed; }

    // The four rules; false without a manager.
    static bool CanPlayLevelAd();
    static bool CanPlayFailAd();
    static bool CanPlayShopAd();
    static bool CanPlayResultsAd();

    // False without a manager and for a value outside the four occasions.
    static bool CanPlayAd(AdType type);
    static void IncrementNumLevelsPlayed();
    static void Reset(AdType type);
    static void PlayAd(AdType type);
    static void PlayAdWithCallback(AdType type, AdCallback callback);

    // The status handler, subscribed to the controllers' messages while this is the instance.
    void OnAdEvent(const std::string& status);

    // Tests only: forgets the instance.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<AdManager>& t) {
        t.Field("m_levelsBetweenAds", &AdManager::m_levelsBetweenAds)
            .Field("m_failsBetweenAds", &AdManager::m_failsBetweenAds);
    }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // At least `between` levels, and `between` 0 or dividing the count, and the timer run out.
    bool CountRule(int between) const;
    bool TimerRule() const { return m_adTimer <= 0.0f; }
    void Answer(bool success);

    float m_adTimer = 0.0f;
    int m_numLevelsPlayed = 0;
    AdType m_cachedAdType = AdType::LEVEL;
    AdCallback m_callback;
    bool m_subscribed = false;
};

class IncrementNumLevelsPlayedOnStart : public engine::Component {
  protected:
    void Start() override;
};

class SetInteractableIfAdPlayable : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<engine::Button>;

    AdType m_adType = AdType::LEVEL;

    static void Reflect(engine::TypeBuilder<SetInteractableIfAdPlayable>& t) {
        t.Field("m_adType", &SetInteractableIfAdPlayable::m_adType);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<engine::Button> m_button;
};
