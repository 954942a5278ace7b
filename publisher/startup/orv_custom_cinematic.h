#pragma once
// `OrvCustomCinematic`: a first scene that plays an optional intro movie and then loads
// `nextScene`. 0.5 s after it starts it plays the movie full screen, waits 0.7 s and loads the
// scene; without a movie name it logs the error and loads the scene at once.

#include <string>

#include "engine/math/color.h"
#include "engine/plugins/movie_player.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class OrvCustomCinematic : public engine::Component {
  public:
    static constexpr float START_DELAY = 0.5f;
    static constexpr float AFTER_MOVIE_DELAY = 0.7f;

    std::string CustomIntroMovieName;  // relative to the streaming-assets folder
    std::string nextScene;
    engine::MovieControlMode controlMod = engine::MovieControlMode::Full;
    engine::MovieScalingMode scalingMod = engine::MovieScalingMode::AspectFit;
    engine::Color backgroundMovieColor = engine::Color::Black();

    static void Reflect(engine::TypeBuilder<OrvCustomCinematic>& t) {
        t.Field("CustomIntroMovieName", &OrvCustomCinematic::CustomIntroMovieName)
            .Field("nextScene", &OrvCustomCinematic::nextScene)
            .Field("controlMod", &OrvCustomCinematic::controlMod)
            .Field("scalingMod", &OrvCustomCinematic::scalingMod)
            .Field("backgroundMovieColor", &OrvCustomCinematic::backgroundMovieColor)
            .Method("PlayCustomMovie", &OrvCustomCinematic::PlayCustomMovie)
            .Method("onCustomMovieEnded", &OrvCustomCinematic::onCustomMovieEnded);
    }

    void PlayCustomMovie();
    // Loads `nextScene`.
    virtual void onCustomMovieEnded();

  protected:
    void Start() override;

  private:
    engine::Routine DelayedMovie();
    engine::Routine PlayMovie();
};
