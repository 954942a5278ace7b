/*
 * Builds tweens of UI values from a getter and a setter on the component, leaving the animation
 * itself to TweenFloat or TweenVector2.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween TweenAlpha(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return TweenFloat([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration, &group);
}

Tween TweenAlpha(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    // Writes the alpha channel alone, so changes made meanwhile to the other channels are kept.
    return TweenFloat([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end, duration, &graphic);
}

Tween TweenSizeDelta(RectTransform& rect, const Vector2& end, float duration) {
    RectTransform* r = &rect;
    return TweenVector2([r] { return r->sizeDelta(); }, [r](const Vector2& v) { r->SetSizeDelta(v); }, end,
                        duration, &rect);
}

}  // namespace engine
