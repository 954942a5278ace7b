#pragma once
// `OrvStartUpScreenManager`: the logo scene. After it starts it waits 0.5 s, plays the logo movie
// full screen, waits 0.7 s and shows `OrvStartUpScreens` in list order, each faded in from
// `fadeColor`, held 2.0 s and faded out (all on scaled time). A held key or a touch skips the
// screen being shown. After the last screen it loads the next scene by name, chosen by the
// agreement preference and the camera and photo permissions.
//
// Timing: Update runs before routines resume, so a skip set in a frame is seen by the screen's
// routine in that frame, and a screen that ends starts the next one in the same frame (a started
// routine runs to its first wait): a skipped screen lasts one frame.
//
// An empty movie name or an empty screen list logs an error and ends the sequence on this scene.

#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/math/color.h"
#include "engine/plugins/movie_player.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "publisher/startup/orv_start_up_screen.h"

class OrvStartUpScreenManager : public engine::Component {
  public:
    static constexpr float START_DELAY = 0.5f;        // seconds from Start to the movie
    static constexpr float AFTER_MOVIE_DELAY = 0.7f;  // seconds from the movie's end to the first screen
    static constexpr float HOLD_TIME = 2.0f;          // seconds a screen is held between its fades

    engine::MovieControlMode controlMod = engine::MovieControlMode::Full;
    engine::MovieScalingMode scalingMod = engine::MovieScalingMode::AspectFit;
    std::string OrvLogoMovieFileName;  // relative to the streaming-assets folder
    engine::Color backgroundMovieColor = engine::Color::Black();
    std::string nextScene;           // agreement accepted, both permissions granted
    std::string privacyPolicyScene;  // agreement not accepted
    std::string permissionsScene;    // agreement accepted, a permission missing
    engine::TemplateRef<OrvStartUpScreen> OrvStartUpScreenTemplate;
    std::vector<engine::Ref<OrvStartUpScreen>> OrvStartUpScreens;

    static void Reflect(engine::TypeBuilder<OrvStartUpScreenManager>& t) {
        t.Field("controlMod", &OrvStartUpScreenManager::controlMod)
            .Field("scalingMod", &OrvStartUpScreenManager::scalingMod)
            .Field("OrvLogoMovieFileName", &OrvStartUpScreenManager::OrvLogoMovieFileName)
            .Field("backgroundMovieColor", &OrvStartUpScreenManager::backgroundMovieColor)
            .Field("nextScene", &OrvStartUpScreenManager::nextScene)
            .Field("privacyPolicyScene", &OrvStartUpScreenManager::privacyPolicyScene)
            .Field("permissionsScene", &OrvStartUpScreenManager::permissionsScene)
            .Field("OrvStartUpScreenTemplate", &OrvStartUpScreenManager::OrvStartUpScreenTemplate)
            .Field("OrvStartUpScreens", &OrvStartUpScreenManager::OrvStartUpScreens)
            .Method("PlayOrvMovie", &OrvStartUpScreenManager::PlayOrvMovie)
            .Method("onOrvLogoMovieEnded", &OrvStartUpScreenManager::onOrvLogoMovieEnded)
            .Method("ShowScreen", &OrvStartUpScreenManager::ShowScreen)
            .Method("NextScreen", &OrvStartUpScreenManager::NextScreen)
            .Method("AddScreen", &OrvStartUpScreenManager::AddScreen)
            .Method("DeleteScreen", &OrvStartUpScreenManager::DeleteScreen);
    }

    void PlayOrvMovie();
    // Shows the first screen of the list.
    virtual void onOrvLogoMovieEnded();
    engine::Routine ShowScreen(OrvStartUpScreen* screen);
    // Shows the first screen of the list that has not been shown; nothing when all have.
    void NextScreen();

    // Authoring: appends a copy of the template, made a child of this object.
    void AddScreen();
    // Authoring: removes the last screen from the list and destroys its object at once.
    void DeleteScreen();

    OrvStartUpScreen* CurrentScreen() const { return m_currentScreen.Get(); }
    bool ShouldSkipLogo() const { return m_shouldSkipLogo; }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine DelayedMovie();
    engine::Routine PlayMovie();
    void Route();

    engine::Ref<OrvStartUpScreen> m_currentScreen;
    bool m_shouldSkipLogo = false;  // set by a key or a touch, cleared when a screen ends
};
