/*
 * One live manager, held in s_instance, gates ads by a played-level count and a countdown, and
 * carries each request through to its answer. PlayAdWithCallback stores the callback, PlayAd
 * records the occasion and asks the controller, and the controller's later status message reaches
 * OnAdEvent, which ends the request in Answer. Answer restarts the timer and, for two of the
 * occasions, the count, then calls the callback. The static entry points look up the instance
 * first and do nothing, or refuse, without one.
 */
#include "progression/ads/ad_manager.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "publisher/video/free_wheel_controller.h"

engine::Ref<AdManager> AdManager::s_instance;

void AdManager::ResetForTests() {
    s_instance.Reset();
}

void AdManager::Awake() {
    if (s_instance) {
        // A second manager destroys its own object and returns before subscribing, so its
        // m_subscribed stays false and OnDestroy has no listener to remove.
        engine::Destroy(&GetSceneObject());
        return;
    }
    s_instance = engine::Ref<AdManager>(this);
    FreeWheelController::onAdEvent.AddListener(this, &AdManager::OnAdEvent);
    m_subscribed = true;
}

void AdManager::OnDestroy() {
    if (m_subscribed) FreeWheelController::onAdEvent.RemoveListener(this, &AdManager::OnAdEvent);
    m_subscribed = false;
}

void AdManager::Update() {
    if (m_adTimer > 0.0f) m_adTimer -= engine::Time::deltaTime();
}

bool AdManager::CountRule(int between) const {
    const int n = m_numLevelsPlayed;
    // The test for 0 comes first to keep the modulo from dividing by zero. With between = 3,
    // counts 3 and 6 pass while 0, 2 and 4 do not; with between = 0 only the timer decides.
    return n >= between && (between == 0 || n % between == 0) && TimerRule();
}

bool AdManager::CanPlayLevelAd() {
    AdManager* manager = s_instance.Get();
    return manager && manager->CountRule(manager->m_levelsBetweenAds);
}

bool AdManager::CanPlayFailAd() {
    AdManager* manager = s_instance.Get();
    return manager && manager->CountRule(manager->m_failsBetweenAds);
}

bool AdManager::CanPlayShopAd() {
    AdManager* manager = s_instance.Get();
    return manager && manager->TimerRule();
}

bool AdManager::CanPlayResultsAd() {
    AdManager* manager = s_instance.Get();
    return manager && manager->TimerRule();
}

bool AdManager::CanPlayAd(AdType type) {
    switch (type) {
        case AdType::LEVEL:
            return CanPlayLevelAd();
        case AdType::FAIL:
            return CanPlayFailAd();
        case AdType::SHOP:
            return CanPlayShopAd();
        case AdType::RESULTS:
            return CanPlayResultsAd();
    }
    return false;
}

void AdManager::IncrementNumLevelsPlayed() {
    if (AdManager* manager = s_instance.Get()) manager->m_numLevelsPlayed += 1;
}

void AdManager::Reset(AdType type) {
    AdManager* manager = s_instance.Get();
    if (!manager) return;
    manager->m_adTimer = SECONDS_BETWEEN_ADS;
    // SHOP and RESULTS ads restart the timer but leave the level count running.
    if (type == AdType::LEVEL || type == AdType::FAIL) manager->m_numLevelsPlayed = 0;
}

void AdManager::PlayAd(AdType type) {
    AdManager* manager = s_instance.Get();
    if (!manager) return;
    // Status messages carry no occasion, so it is kept here for Answer to pass to Reset.
    manager->m_cachedAdType = type;
    FreeWheelController* controller = FreeWheelController::instance.Get();
    if (!controller) {
        engine::LogWarning("AdManager: no video-ad controller; the ad request failed");
        manager->Answer(false);
        return;
    }
    controller->RequestPrerollAd();
}

void AdManager::PlayAdWithCallback(AdType type, AdCallback callback) {
    AdManager* manager = s_instance.Get();
    if (!manager) {
        if (callback) callback(false);
        return;
    }
    // The member is emptied before the old callback runs, since that callback may call back into
    // this method.
    if (AdCallback replaced = std::exchange(manager->m_callback, nullptr)) {
        engine::LogWarning("AdManager: an ad request replaced a pending one, which is answered false");
        replaced(false);
    }
    // The replaced callback may have asked for an ad of its own; this request supersedes it.
    if (AdCallback replaced = std::exchange(manager->m_callback, std::move(callback))) replaced(false);
    PlayAd(type);
}

void AdManager::OnAdEvent(const std::string& status) {
    if (status == "SHOW_ENDED")
        Answer(true);
    else if (status == "REQUEST_FAILED" || status == "ERROR")
        Answer(false);
}

void AdManager::Answer(bool success) {
    // Runs for failures too, and before the callback: a callback that requests another ad
    // overwrites m_cachedAdType, and the wrong occasion would be reset.
    Reset(m_cachedAdType);
    if (AdCallback callback = std::exchange(m_callback, nullptr)) callback(success);
}

void IncrementNumLevelsPlayedOnStart::Start() {
    AdManager::IncrementNumLevelsPlayed();
}

void SetInteractableIfAdPlayable::Awake() {
    m_button = engine::Ref<engine::Button>(GetSceneObject().GetComponent<engine::Button>());
}

void SetInteractableIfAdPlayable::Update() {
    if (engine::Button* button = m_button.Get()) button->interactable = AdManager::CanPlayAd(m_adType);
}
