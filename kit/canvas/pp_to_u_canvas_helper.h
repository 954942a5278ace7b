#pragma once
// `PPToUCanvasHelper`: keeps a canvas's direct child "SafeArea" stretched over the screen's safe
// area, and tells listeners when the screen turns or changes size.
//
// Every live helper is listed in `helpers` (creation order). They share one record of the last
// seen orientation, resolution and safe area, and the screen is polled once a frame, by whichever
// live helper updates first in that frame. On a mobile platform a new orientation raises
// `onOrientationChange` and then, in the same frame, a new safe area is applied to every helper;
// elsewhere a new screen size raises `onResolutionChange`.
//
// The child's anchors become the safe area divided by the canvas's pixel size; a canvas of pixel
// size 0 is skipped with a warning.

#include <vector>

#include "engine/device/device_profile.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

class PPToUCanvasHelper : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PPToUCanvasHelper>& t) {
        t.Method("ApplySafeArea", &PPToUCanvasHelper::ApplySafeArea);
    }

    static engine::SceneEvent<> onOrientationChange;
    static engine::SceneEvent<> onResolutionChange;
    static bool isLandscape() { return isLandscape_; }
    static std::vector<engine::Ref<PPToUCanvasHelper>> helpers;

    // The size delta of the first helper's rectangle; (0, 0) without a helper.
    static engine::Vector2 GetCanvasSize();
    // The size delta of the first listed helper's safe-area child; GetCanvasSize() when none has one.
    static engine::Vector2 GetSafeAreaSize();

    // Stretches the safe-area child (when there is one) over the screen's safe area.
    void ApplySafeArea();

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> safeAreaTransform;

    // Tests only: no helpers, no listeners, the record not taken, portrait.
    static void ResetForTests();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void Poll();
    static void OrientationChanged();
    static void SafeAreaChanged();
    static void ResolutionChanged();

    static inline bool isLandscape_ = false;
    static inline bool screenChangeVarsInitialized = false;
    static inline engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
    static inline engine::Vector2 lastResolution{0.0f, 0.0f};
    static inline engine::Rect lastSafeArea{};
    // The frame the screen was last polled in (-1: never).
    static inline std::int64_t lastPollFrame = -1;
};
