/*
 * Runs the logo sequence as a chain of routines: each stage waits, does its work and starts the
 * next. Update and the screen routine share one skip flag, which Update raises and the routine
 * lowers when its screen ends. The `shown` mark on each screen records progress, and the list is
 * searched from the front for an unmarked screen each time one ends. When the list's last screen
 * finishes, Route picks a scene and loads it.
 */
#include "publisher/startup/orv_start_up_screen_manager.h"

#include "core/permissions/permission_manager.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

using Zorbel::Permissions::AuthorizationStatus;
using Zorbel::Permissions::PermissionManager;
using Zorbel::Permissions::PermissionType;

void OrvStartUpScreenManager::Start() {
    StartRoutine(DelayedMovie(), "DelayedMovie");
}

void OrvStartUpScreenManager::Update() {
    if (engine::Input::anyKey() || engine::Input::touchCount() > 0) m_shouldSkipLogo = true;
}

engine::Routine OrvStartUpScreenManager::DelayedMovie() {
    co_await engine::WaitForSeconds(START_DELAY);
    PlayOrvMovie();
}

void OrvStartUpScreenManager::PlayOrvMovie() {
    if (OrvLogoMovieFileName.empty()) {
        engine::LogError("OrvLogoMovieFileName is undefined");
        engine::LogInfo("{}/{}", engine::Files::StreamingAssetsPath().string(), OrvLogoMovieFileName);
        return;
    }
    engine::LogInfo("Playing intro movie: {}", OrvLogoMovieFileName);
    StartRoutine(PlayMovie(), "PlayMovie");
}

engine::Routine OrvStartUpScreenManager::PlayMovie() {
    // Blocks for the movie's length; the frames resume when it returns.
    engine::MoviePlayer::PlayFullScreen(OrvLogoMovieFileName, backgroundMovieColor, controlMod, scalingMod);
    co_await engine::WaitForSeconds(AFTER_MOVIE_DELAY);
    onOrvLogoMovieEnded();
}

void OrvStartUpScreenManager::onOrvLogoMovieEnded() {
    // An entry whose screen has been destroyed reads as null here, so it ends the sequence just as
    // an empty list does.
    OrvStartUpScreen* first = OrvStartUpScreens.empty() ? nullptr : OrvStartUpScreens.front().Get();
    if (!first) {
        engine::LogError("No OrvStartUpScreen in the list!");
        return;
    }
    StartRoutine(ShowScreen(first), "ShowScreen");
}

engine::Routine OrvStartUpScreenManager::ShowScreen(OrvStartUpScreen* screenPtr) {
    if (!screenPtr) {
        engine::LogError("OrvStartUpScreenManager: ShowScreen was given no screen");
        co_return;
    }
    // The screen may be destroyed while it shows; the handle reads empty then.
    const engine::Ref<OrvStartUpScreen> screen(screenPtr);
    // Kept to compare addresses at the end and not dereferenced. The settings below are copied now
    // because the routine runs on even if the screen is destroyed during a wait.
    const OrvStartUpScreen* identity = screenPtr;
    const bool fadeOut = screen->fadeOut;
    const float fadeTime = screen->fadeTime;
    const engine::Color fadeColor = screen->fadeColor;

    m_currentScreen = screen;
    screen->GetSceneObject().SetActive(true);
    // Marked before the first wait, so NextScreen cannot pick this screen again.
    screen->shown = true;
    engine::Ref<engine::Image> image(screen->GetComponent<engine::Image>());
    if (!image) {
        engine::LogWarning("OrvStartUpScreenManager: the screen '{}' has no image to colour",
                           screen->GetSceneObject().Name());
    }
    // Tests the handle at every call, since the image can be destroyed between two frames; the
    // timing then goes on without colour.
    const auto setColor = [&image](const engine::Color& color) {
        if (image) image->color = color;
    };

    if (fadeOut) {
        setColor(fadeColor);
        co_await engine::WaitForEndOfFrame();
        float elapsed = 0.0f;
        // Time is added before the colour is set, so an unskipped fade ends on a ratio of at least
        // 1: with a fadeTime of 1.0 and frames of 0.4 s the ratios are 0.4, 0.8 and 1.2.
        while (elapsed < fadeTime && !m_shouldSkipLogo) {
            elapsed += engine::Time::deltaTime();
            setColor(engine::Lerp(fadeColor, engine::Color::White(), elapsed / fadeTime));
            co_await engine::NextFrame();
        }
        // Without a fade time the loop above never runs: the screen shows in full at once.
        if (fadeTime <= 0.0f) setColor(engine::Color::White());
    }

    engine::LogInfo("showing company logo");

    float held = 0.0f;
    // The skip flag is not cleared here, so one key press ends the fade-in, this hold and the
    // fade-out together.
    while (held < HOLD_TIME && !m_shouldSkipLogo) {
        held += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }

    if (fadeOut) {
        float elapsed = 0.0f;
        while (elapsed < fadeTime && !m_shouldSkipLogo) {
            elapsed += engine::Time::deltaTime();
            setColor(engine::Lerp(engine::Color::White(), fadeColor, elapsed / fadeTime));
            co_await engine::NextFrame();
        }
    }

    // Lowered after all three loops, so the next screen starts unskipped; a key still held raises
    // it again at the next Update.
    m_shouldSkipLogo = false;
    if (screen) screen->GetSceneObject().SetActive(false);

    // With a list of A and B, the end of A goes to NextScreen, which starts B, and the end of B
    // goes to Route. The list is read after the waits, so a screen appended meanwhile is still
    // shown.
    if (!OrvStartUpScreens.empty() && OrvStartUpScreens.back().Get() == identity && screen) {
        Route();
    } else {
        NextScreen();
    }
}

void OrvStartUpScreenManager::NextScreen() {
    for (const engine::Ref<OrvStartUpScreen>& entry : OrvStartUpScreens) {
        OrvStartUpScreen* screen = entry.Get();
        // Passes over entries whose screen is gone as well as those already shown.
        if (screen && !screen->shown) {
            StartRoutine(ShowScreen(screen), "ShowScreen");
            return;
        }
    }
}

void OrvStartUpScreenManager::Route() {
    std::string target;
    // An unset preference reads as 0 and so leads to the privacy policy.
    if (engine::Preferences::GetInt("AgreementAccepted", 0) == 1) {
        PermissionManager* permissions = PermissionManager::Instance();
        // True once both permissions have a status other than NOT_DETERMINED, whatever that status
        // is. Without a permission manager it is false, which leads to permissionsScene.
        const bool granted = permissions &&
                             permissions->GetAuthorizationStatus(PermissionType::CAMERA) !=
                                 AuthorizationStatus::NOT_DETERMINED &&
                             permissions->GetAuthorizationStatus(PermissionType::PHOTOS) !=
                                 AuthorizationStatus::NOT_DETERMINED;
        target = granted ? nextScene : permissionsScene;
    } else {
        target = privacyPolicyScene;
    }
    engine::SceneManager::Get(GetWorld()).LoadScene(target);
}

void OrvStartUpScreenManager::AddScreen() {
    engine::Placement placement;
    placement.parent = &GetTransform();
    OrvStartUpScreen* copy = engine::Instantiate(OrvStartUpScreenTemplate, placement);
    if (!copy) {
        engine::LogError("OrvStartUpScreenManager: no screen could be made from OrvStartUpScreenTemplate");
        return;
    }
    OrvStartUpScreens.emplace_back(copy);
}

void OrvStartUpScreenManager::DeleteScreen() {
    if (OrvStartUpScreens.empty()) {
        engine::LogInfo("deleted 0");
        return;
    }
    engine::LogInfo("deleted last");
    OrvStartUpScreen* last = OrvStartUpScreens.back().Get();
    // The entry leaves the list before its object is destroyed; an entry that is already empty is
    // just dropped.
    OrvStartUpScreens.pop_back();
    if (last) engine::DestroyImmediate(last->GetSceneObjectPtr());
}
