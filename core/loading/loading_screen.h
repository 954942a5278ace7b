#pragma once
// The persistent loading screen: one object tagged "LoadingScreen", found or made from a template
// by `InstantiateOrGetLoadingScreen`, shown and hidden through its animator's "IsLoading" flag.
// Its entry animation raises LOADING_ANIMATION_IN_EXIT on the game bus when it has covered the
// screen.

#include "engine/anim/animator.h"
#include "engine/content/template.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Loading {

class LoadingScreen : public engine::Component {
  public:
    static constexpr const char* IS_LOADING_PARAMETER = "IsLoading";

    engine::Ref<engine::Animator> m_animator;

    bool IsShowing() const { return m_isShowing; }
    void SetIsShowing(bool value) { m_isShowing = value; }
    void ShowLoadingScreen();
    void HideLoadingScreen();

    static void Reflect(engine::TypeBuilder<LoadingScreen>& t) {
        t.Field("m_animator", &LoadingScreen::m_animator)
            .Method("ShowLoadingScreen", &LoadingScreen::ShowLoadingScreen)
            .Method("HideLoadingScreen", &LoadingScreen::HideLoadingScreen);
    }

  protected:
    // Takes IsShowing from the animator's flag.
    void Start() override;

  private:
    void SetShowing(bool value);
    bool m_isShowing = false;
};

class InstantiateOrGetLoadingScreen : public engine::Component {
  public:
    static constexpr const char* LOADING_SCREEN_TAG = "LoadingScreen";

    engine::TemplateRef<> m_loadingScreenTemplate;

    // Null (logged when created) when there was no loading screen to find or make.
    LoadingScreen* GetLoadingScreen() const { return m_loadingScreen.Get(); }

    static void Reflect(engine::TypeBuilder<InstantiateOrGetLoadingScreen>& t) {
        t.Field("m_loadingScreenTemplate", &InstantiateOrGetLoadingScreen::m_loadingScreenTemplate);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<LoadingScreen> m_loadingScreen;
};

class ShowLoadingScreenOnStart : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetLoadingScreen>;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
};

class HideLoadingScreenOnStart : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<InstantiateOrGetLoadingScreen>;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<InstantiateOrGetLoadingScreen> m_instantiateOrGetLoadingScreen;
};

}  // namespace Zorbel::Loading
