/*
 * Computes rectangles on demand from anchors, pivot, size delta and the transform's local
 * position; neither the final size nor the anchored position is stored. The private helpers work
 * on the values as they stand, while the public calls that measure or move first run UpdateLayout,
 * which lets the topmost canvas sync to the screen. Changes to the layout values go through
 * Rearrange, which records anchored positions, applies the change and then moves the transforms to
 * match.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vector2 Xy(const Vector3& v) {
    return Vector2(v.x, v.y);
}

void CollectRects(RectTransform& rect, std::vector<Ref<RectTransform>>& out) {
    out.emplace_back(&rect);
    // The walk stops at a child without a rectangle. ParentRect looks only one level up, so
    // rectangles further down do not depend on this one.
    for (Transform* child : rect.GetTransform().Children())
        if (auto* childRect = child->GetSceneObject().GetComponent<RectTransform>())
            CollectRects(*childRect, out);
}

}  // namespace

// ---- layout without syncing ------------------------------------------------------------------

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta_;
    // Recurses up to the first element without a parent rectangle. With a parent 800 wide, anchors
    // 0 to 1 and a delta of -20 give 780; equal anchors leave the delta alone.
    return parent->Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vector2(0.0f, 0.0f);
    const Rect p = parent->LocalRect();
    const Vector2 low = p.min() + anchorMin_ * p.size();
    const Vector2 high = p.min() + anchorMax_ * p.size();
    // For a parent 200 wide with its pivot at 0.5, anchors 0.25 and 0.75 give low -50 and high 50;
    // a pivot of 1 here then refers to 50.
    return low + pivot_ * (high - low);
}

Vector2 RectTransform::AnchoredFromLocal() const {
    return Xy(GetTransform().LocalPosition()) - AnchorReference();
}

void RectTransform::PlaceAt(const Vector2& anchored) {
    // Starts from the current position so that z is kept.
    Vector3 local = GetTransform().LocalPosition();
    const Vector2 at = AnchorReference() + anchored;
    local.x = at.x;
    local.y = at.y;
    GetTransform().SetLocalPosition(local);
}

// Keeps the anchored positions of this rectangle and of every rectangle below it across `change`.
template <class Change>
void RectTransform::Rearrange(Change change) {
    std::vector<Ref<RectTransform>> rects;
    CollectRects(*this, rects);
    std::vector<Vector2> anchored;
    anchored.reserve(rects.size());
    // Must be measured before the change, because AnchorReference reads the very anchors, pivots
    // and sizes that the change alters.
    for (const auto& r : rects) anchored.push_back(r->AnchoredFromLocal());
    change();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (RectTransform* r = rects[i].Get()) r->PlaceAt(anchored[i]);
}

// The root canvas takes the screen's size first, so that reads are always current.
void RectTransform::UpdateLayout() const {
    Canvas* top = nullptr;
    // Does not stop at the first canvas: the last one met on the way up is the topmost, and that
    // one is synced.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetSceneObject().GetComponent<Canvas>()) top = canvas;
    if (top) top->SyncToScreen();
}

void RectTransform::CoverAsRoot(const Vector2& size, const Vector2& centre) {
    const Vector3 local = GetTransform().LocalPosition();
    // Leaves early when nothing differs, which spares a walk over the whole subtree.
    if (sizeDelta_ == size && pivot_ == Vector2(0.5f, 0.5f) && local.x == centre.x && local.y == centre.y)
        return;
    Rearrange([&] {
        sizeDelta_ = size;
        pivot_ = Vector2(0.5f, 0.5f);
    });
    // Has to follow Rearrange, which has just put this element back at its old anchored position.
    // It also resets z to 0.
    GetTransform().SetLocalPosition(Vector3(centre.x, centre.y, 0.0f));
}

// ---- public API ------------------------------------------------------------------------------

void RectTransform::SetLayoutValue(Vector2& member, const Vector2& value) {
    // Syncs first, so that the anchored positions are recorded against the current screen size.
    UpdateLayout();
    Rearrange([&] { member = value; });
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetLayoutValue(anchorMin_, value);
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    SetLayoutValue(anchorMax_, value);
}
void RectTransform::SetPivot(const Vector2& value) {
    SetLayoutValue(pivot_, value);
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    SetLayoutValue(sizeDelta_, value);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

Vector2 RectTransform::anchoredPosition() {
    UpdateLayout();
    return AnchoredFromLocal();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    UpdateLayout();
    // Moving changes no size or pivot, so the rectangles below keep their anchored positions
    // without a Rearrange.
    PlaceAt(value);
}

Rect RectTransform::rect() {
    UpdateLayout();
    return LocalRect();
}

Rect RectTransform::ScreenRect() {
    UpdateLayout();
    const Rect local = LocalRect();
    const Vector3 at = GetTransform().Position();
    const Vector3 scale = GetTransform().LossyScale();
    const float x0 = at.x + local.xMin() * scale.x;
    const float x1 = at.x + local.xMax() * scale.x;
    const float y0 = at.y + local.yMin() * scale.y;
    const float y1 = at.y + local.yMax() * scale.y;
    // A negative scale swaps the edges: local 0 to 100 at x 200 with scale -1 gives 200 and 100,
    // reordered here to 100 and 200.
    return Rect::MinMaxRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool RectangleContainsScreenPoint(RectTransform& rect, const Vector2& screenPoint) {
    return rect.ScreenRect().Contains(screenPoint);
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, const Vector2& screenPoint,
                                        Vector2& localPoint) {
    rect.UpdateLayout();
    const Vector3 at = rect.GetTransform().Position();
    const Vector3 scale = rect.GetTransform().LossyScale();
    constexpr float kTiny = 1e-6f;
    // Avoids dividing by a scale near zero; localPoint is then left as the caller had it.
    if (std::fabs(scale.x) < kTiny || std::fabs(scale.y) < kTiny) return false;
    localPoint = Vector2((screenPoint.x - at.x) / scale.x, (screenPoint.y - at.y) / scale.y);
    return true;
}

}  // namespace engine
