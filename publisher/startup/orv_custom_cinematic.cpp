/*
 * Chains a delay, the movie and the scene load through routines. The paths with and without a
 * movie name both end in onCustomMovieEnded, which is virtual, so a subclass can change what
 * follows.
 */
#include "publisher/startup/orv_custom_cinematic.h"

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

void OrvCustomCinematic::Start() {
    StartRoutine(DelayedMovie(), "DelayedMovie");
}

engine::Routine OrvCustomCinematic::DelayedMovie() {
    co_await engine::WaitForSeconds(START_DELAY);
    PlayCustomMovie();
}

void OrvCustomCinematic::PlayCustomMovie() {
    if (CustomIntroMovieName.empty()) {
        engine::LogError("CustomIntroMovieName is undefined");
        engine::LogInfo("{}/{}", engine::Files::StreamingAssetsPath().string(), CustomIntroMovieName);
        onCustomMovieEnded();
        return;
    }
    engine::LogInfo("Playing custom movie: {}", CustomIntroMovieName);
    StartRoutine(PlayMovie(), "PlayMovie");
}

engine::Routine OrvCustomCinematic::PlayMovie() {
    engine::MoviePlayer::PlayFullScreen(CustomIntroMovieName, backgroundMovieColor, controlMod, scalingMod);
    // The wait begins once PlayFullScreen returns; this routine does not ask the player whether
    // the movie has ended.
    co_await engine::WaitForSeconds(AFTER_MOVIE_DELAY);
    onCustomMovieEnded();
}

void OrvCustomCinematic::onCustomMovieEnded() {
    engine::SceneManager::Get(GetWorld()).LoadScene(nextScene);
}
