#pragma once
// `RectTransform`: the rectangle of a UI element, laid out against its parent's rectangle.
//
// The element's pivot sits at its transform's local position (relative to the parent's pivot). Its
// size is the parent's size times (anchorMax - anchorMin) plus `sizeDelta`; `anchoredPosition` is
// the pivot's offset from the anchor reference point (the point of the parent's anchor rectangle at
// the pivot's fraction). An element whose parent has no rectangle is sized by `sizeDelta` alone
// and its anchored position is its local position.
//
// When a rectangle changes (new anchors, pivot or size here, or a new screen size on the root
// canvas) the anchored positions of the element and of the rectangles below it are kept, so that
// elements follow their anchors. Setting the transform's local position directly moves the element
// as well (its anchored position follows).
//
// Screen rectangles are pixels (origin at the bottom left) for elements under a screen-space
// canvas; rotations are ignored (rectangles stay axis-aligned), scales are applied.

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);

    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& value);

    // The rectangle in the element's own space: its pivot at (0, 0).
    Rect rect();
    // The rectangle on the screen, in pixels.
    Rect ScreenRect();
    // The closest canvas at or above the element.
    Canvas* GetCanvas() const;

    // Brings the layout up to date with the screen (the getters above do it themselves).
    void UpdateLayout() const;

    // Internal, for the root canvas: covers `size` with the pivot at `centre`, laying out every
    // rectangle below again.
    void CoverAsRoot(const Vector2& size, const Vector2& centre);

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin_)
            .Field("anchorMax", &RectTransform::anchorMax_)
            .Field("pivot", &RectTransform::pivot_)
            .Field("sizeDelta", &RectTransform::sizeDelta_);
    }

  private:
    template <class Change>
    void Rearrange(Change change);
    void SetLayoutValue(Vector2& member, const Vector2& value);
    RectTransform* ParentRect() const;
    Vector2 Size() const;
    Rect LocalRect() const;
    Vector2 AnchorReference() const;
    Vector2 AnchoredFromLocal() const;
    void PlaceAt(const Vector2& anchored);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

// True when the screen point is inside the element's screen rectangle.
bool RectangleContainsScreenPoint(RectTransform& rect, const Vector2& screenPoint);
// The screen point in the element's own space (pivot at the origin); false when the element is
// scaled to nothing.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const Vector2& screenPoint, Vector2& localPoint);

}  // namespace engine
