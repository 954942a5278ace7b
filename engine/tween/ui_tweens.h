#pragma once
// Tweens of UI values: a canvas group's alpha, a graphic's (image's) colour alpha, a rect's size.
// Each ends silently when its component is destroyed. A material's float goes through TweenFloat
// with the material's getter and setter.

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

Tween TweenAlpha(CanvasGroup& group, float end, float duration);
Tween TweenAlpha(Graphic& graphic, float end, float duration);
// The rect's size delta (its size when its anchors meet).
Tween TweenSizeDelta(RectTransform& rect, const Vector2& end, float duration);

}  // namespace engine
