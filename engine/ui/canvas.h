#pragma once
// `Canvas`: the root of a UI tree. A root canvas in a screen-space mode covers the screen: its
// rectangle is the screen's size in pixels, centred on the screen, and follows the screen when it
// changes size or turns. Camera-mode canvases are laid out and reached by the pointer exactly like
// overlay ones (a camera that covers the screen sees them there); world-space canvases keep their
// own rectangle and are not reached by the pointer (there is no camera projection for them yet).
//
// Canvases draw, and take the pointer, in `sortingOrder` order, then in the order their objects
// were made; inside a canvas later elements (depth first, in sibling order) lie on top. A canvas
// below another canvas is part of its parent's order.

#include "engine/core/lifetime.h"
#include "engine/math/rect.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  public:
    using RequiredComponents = Requires<RectTransform>;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas() const;
    // The screen for screen-space canvases; the canvas's own rectangle for world-space ones.
    Rect pixelRect();
    float scaleFactor() const { return 1.0f; }
    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

    // Brings every canvas of the current world up to date with the screen.
    static void ForceUpdateCanvases();
    // For a root screen-space canvas: takes the screen's size and centre (does nothing otherwise).
    void SyncToScreen();

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode)
            .Field("worldCamera", &Canvas::worldCamera)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("sortingOrder", &Canvas::sortingOrder);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
