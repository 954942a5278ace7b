#pragma once
// The scene components that start display ads: the start-up banner scene (`BannerOnLoad`), the
// interstitial shown over a scene (`InterstitialOnPlay`), the native ad laid onto a mesh
// (`ApplyNativeAd`), and the debug components that list partner apps and open links
// (`SchemeStart`, `SchemeTest`; for debug scenes only).

#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

// Shows a banner that loaded earlier for five seconds over a fading background, then loads
// `NextScene`; without a network or a banner it loads `NextScene` at once.
class BannerOnLoad : public engine::Component {
  public:
    std::string NextScene;
    engine::Ref<engine::Image> backgroundImage;

    void StartWaiting();

    static void Reflect(engine::TypeBuilder<BannerOnLoad>& t) {
        t.Field("NextScene", &BannerOnLoad::NextScene)
            .Field("backgroundImage", &BannerOnLoad::backgroundImage)
            .Method("StartWaiting", &BannerOnLoad::StartWaiting);
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine ShowRoutine();
    engine::Routine FiveSecondRoutine();
    engine::Routine Fade(engine::Color from, engine::Color to);
    void LoadNextScene();

    bool m_offline = false;
    bool m_loadRequested = false;
};

// Requests an interstitial with the shared counters when it starts; it shows once loaded.
class InterstitialOnPlay : public engine::Component {
  protected:
    void Start() override;
};

// Requests a custom native template ad for its parent object when it starts.
class ApplyNativeAd : public engine::Component {
  public:
    std::string AdUnitId;
    std::vector<std::string> TemplateIds;

    static void Reflect(engine::TypeBuilder<ApplyNativeAd>& t) {
        t.Field("AdUnitId", &ApplyNativeAd::AdUnitId).Field("TemplateIds", &ApplyNativeAd::TemplateIds);
    }

  protected:
    void Start() override;
};

// Debug: probes the configured partner packages and logs which are installed.
class SchemeStart : public engine::Component {
  public:
    std::vector<std::string> installed;
    std::vector<std::string> notInstalled;

    void BeginTest();
    bool IsAppInstalled(std::string bundleID);
    void openApp(std::string url);
    void getPackage(bool tf);
    void testURL(std::string url);

    static void Reflect(engine::TypeBuilder<SchemeStart>& t) {
        t.Method("BeginTest", &SchemeStart::BeginTest)
            .Method("openApp", &SchemeStart::openApp)
            .Method("getPackage", &SchemeStart::getPackage)
            .Method("testURL", &SchemeStart::testURL);
    }
};

// Debug: opens a link in the system.
class SchemeTest : public engine::Component {
  public:
    void openApp(std::string url);

    static void Reflect(engine::TypeBuilder<SchemeTest>& t) { t.Method("openApp", &SchemeTest::openApp); }
};
