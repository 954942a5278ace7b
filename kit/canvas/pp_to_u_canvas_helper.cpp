/*
 * Fits a "SafeArea" child of each canvas to the screen's safe area and announces screen changes.
 * The helpers share one static list, one set of last-seen screen values and two events, so a
 * change is detected once for all of them. Awake registers a helper and finds its transforms,
 * Start applies the safe area for the first time, and Update polls the screen, which leads to the
 * events or to ApplySafeArea on the listed helpers.
 */
#include "kit/canvas/pp_to_u_canvas_helper.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"

engine::SceneEvent<> PPToUCanvasHelper::onOrientationChange;
engine::SceneEvent<> PPToUCanvasHelper::onResolutionChange;
std::vector<engine::Ref<PPToUCanvasHelper>> PPToUCanvasHelper::helpers;

namespace {

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

void PPToUCanvasHelper::Awake() {
    const bool listed = std::any_of(helpers.begin(), helpers.end(),
                                    [this](const engine::Ref<PPToUCanvasHelper>& h) { return h == this; });
    if (!listed) helpers.emplace_back(this);

    canvas = GetComponent<engine::Canvas>();
    rectTransform = GetComponent<engine::RectTransform>();
    safeAreaTransform = nullptr;
    // The first child with this name is used. Without one, `safeAreaTransform` stays empty and
    // ApplySafeArea returns quietly.
    for (engine::Transform* child : GetTransform().Children()) {
        if (child->GetSceneObject().Name() == "SafeArea") {
            safeAreaTransform = child->GetSceneObject().GetComponent<engine::RectTransform>();
            break;
        }
    }

    // Only the first helper records the baseline. If later ones did so too, they could overwrite a
    // change that has not been polled yet, and it would go unreported.
    if (!screenChangeVarsInitialized) {
        lastOrientation = engine::Screen::orientation();
        lastResolution = ScreenSize();
        lastSafeArea = engine::Screen::safeArea();
        screenChangeVarsInitialized = true;
    }
}

void PPToUCanvasHelper::Start() {
    ApplySafeArea();
}

void PPToUCanvasHelper::Update() {
    const std::int64_t frame = engine::Time::frameCount();
    // The last polled frame is shared: with three helpers in the scene, the first Update of a
    // frame polls and the other two return here.
    if (frame == lastPollFrame) return;
    lastPollFrame = frame;
    Poll();
}

void PPToUCanvasHelper::OnDestroy() {
    // The list is static and outlives its helpers, so each one takes itself out.
    std::erase_if(helpers, [this](const engine::Ref<PPToUCanvasHelper>& h) { return h.Unchecked() == this; });
}

void PPToUCanvasHelper::ApplySafeArea() {
    engine::RectTransform* child = safeAreaTransform.Get();
    if (!child) return;
    engine::Canvas* c = canvas.Get();
    if (!c) {
        engine::LogWarning("PPToUCanvasHelper on '{}': no canvas on the object; the safe area is not applied",
                           GetSceneObject().Name());
        return;
    }
    const engine::Rect pixels = c->pixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        engine::LogWarning(
            "PPToUCanvasHelper on '{}': the canvas has no pixel size; the safe area is not applied",
            GetSceneObject().Name());
        return;
    }
    const engine::Rect s = engine::Screen::safeArea();
    // Anchors are fractions of the canvas. On a 1000 x 2000 pixel canvas, a safe area at y = 100
    // with height 1800 gives vertical anchors of 0.05 and 0.95.
    child->SetAnchors({s.x / pixels.width, s.y / pixels.height},
                      {(s.x + s.width) / pixels.width, (s.y + s.height) / pixels.height});
}

// The first live helper in the list answers, with a zero size if it has no rect transform.
engine::Vector2 PPToUCanvasHelper::GetCanvasSize() {
    for (const auto& h : helpers) {
        if (!h) continue;
        engine::RectTransform* rect = h->rectTransform.Get();
        return rect ? rect->sizeDelta() : engine::Vector2{0.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

engine::Vector2 PPToUCanvasHelper::GetSafeAreaSize() {
    for (const auto& h : helpers) {
        if (!h) continue;
        // Unlike GetCanvasSize, this passes over live helpers that lack a safe area child and
        // keeps looking.
        if (engine::RectTransform* safe = h->safeAreaTransform.Get()) return safe->sizeDelta();
    }
    return GetCanvasSize();
}

void PPToUCanvasHelper::Poll() {
    // Off mobile platforms only the window size is watched; on them, orientation and safe area are
    // compared instead.
    if (!engine::Application::isMobilePlatform()) {
        if (ScreenSize() != lastResolution) ResolutionChanged();
        return;
    }
    if (engine::Screen::orientation() != lastOrientation) OrientationChanged();
    if (engine::Screen::safeArea() != lastSafeArea) SafeAreaChanged();
}

void PPToUCanvasHelper::OrientationChanged() {
    lastOrientation = engine::Screen::orientation();
    // The size is stored along with the orientation, and both before the event, so listeners see
    // the new values.
    lastResolution = ScreenSize();
    isLandscape_ = lastOrientation == engine::ScreenOrientation::LandscapeLeft ||
                   lastOrientation == engine::ScreenOrientation::LandscapeRight;
    onOrientationChange.Invoke();
}

void PPToUCanvasHelper::SafeAreaChanged() {
    const engine::Rect area = engine::Screen::safeArea();
    if (area == lastSafeArea) return;
    lastSafeArea = area;
    // Listed helpers may be destroyed by what runs during the walk: walk a copy.
    const std::vector<engine::Ref<PPToUCanvasHelper>> snapshot = helpers;
    for (const auto& h : snapshot)
        if (h) h->ApplySafeArea();
}

void PPToUCanvasHelper::ResolutionChanged() {
    const engine::Vector2 size = ScreenSize();
    if (size == lastResolution) return;
    lastResolution = size;
    // A square screen counts as not landscape.
    isLandscape_ = size.y < size.x;
    onResolutionChange.Invoke();
}

// Returns the shared state to its starting point, dropping both the listeners added in code and
// the persistent calls. Clearing `screenChangeVarsInitialized` makes the next Awake take a new
// baseline.
void PPToUCanvasHelper::ResetForTests() {
    onOrientationChange.RemoveAllListeners();
    onOrientationChange.MutablePersistentCalls().clear();
    onResolutionChange.RemoveAllListeners();
    onResolutionChange.MutablePersistentCalls().clear();
    helpers.clear();
    isLandscape_ = false;
    screenChangeVarsInitialized = false;
    lastOrientation = engine::ScreenOrientation::Portrait;
    lastResolution = {0.0f, 0.0f};
    lastSafeArea = {};
    // With -1 stored, the next Update polls even within the frame that was polled last.
    lastPollFrame = -1;
}
