/*
 * Runs the whole banner as one routine that drives the image's colour by elapsed time and then
 * loads the next scene. SetColor skips a missing image, so the sequence still reaches the load.
 */
#include "publisher/startup/orv_prompt.h"

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

void OrvPrompt::Start() {
    if (!backgroundImage) {
        engine::LogWarning("OrvPrompt on '{}': no backgroundImage; the timing runs without it",
                           GetSceneObject().Name());
    }
    StartRoutine(ShowPrompt(), "ShowPrompt");
}

engine::Routine OrvPrompt::ShowPrompt() {
    const engine::Color black = engine::Color::Black();
    const engine::Color clear = engine::Color::Clear();
    SetColor(black);
    co_await engine::WaitForSeconds(START_DELAY);
    float elapsed = 0.0f;
    do {
        // Time is added before the colour is set: with 0.1 s frames the first step is already at
        // 0.1 / 0.5 = 0.2 of the fade.
        elapsed += engine::Time::deltaTime();
        SetColor(engine::Lerp(black, clear, elapsed / FADE_TIME));
        co_await engine::NextFrame();
    } while (elapsed < FADE_TIME);
    co_await engine::WaitForSeconds(HOLD_TIME);
    // Restarting from zero drops any time by which the first fade overran FADE_TIME.
    elapsed = 0.0f;
    do {
        elapsed += engine::Time::deltaTime();
        SetColor(engine::Lerp(clear, black, elapsed / FADE_TIME));
        co_await engine::NextFrame();
    } while (elapsed < FADE_TIME);
    engine::SceneManager::Get(GetWorld()).LoadScene(nextScene);
    engine::LogInfo("Banner done");
}

void OrvPrompt::SetColor(const engine::Color& color) {
    if (engine::Image* image = backgroundImage.Get()) image->color = color;
}
