/*
 * Checks how anchors, pivot, size and scale turn into rectangles, both local ones around the pivot
 * and ones in screen pixels. Place builds an element under a parent, and the tests then change the
 * screen, the parent or the transform and read the rectangle again without stepping the world. A
 * Rect holds its lower left corner and its size, with y growing upwards, on a screen of 1080 by
 * 1920.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/device/screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

class RectTransformTest : public ui_test::UiTest {
  protected:
    SceneObject& canvas = MakeCanvas();

    RectTransform& Place(SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 size, Vector2 anchored) {
        auto& rect = world.CreateObject("Element", &parent.GetTransform()).AddComponent<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchored);
        return rect;
    }
};

TEST_F(RectTransformTest, TheRootCanvasCoversTheScreen) {
    auto* rect = canvas.GetComponent<RectTransform>();
    ExpectRect(rect->ScreenRect(), Rect{0, 0, 1080, 1920});
    // The local rectangle is measured from the pivot, here the centre, so its corner lies at minus
    // half the size.
    ExpectRect(rect->rect(), Rect{-540, -960, 1080, 1920});
    ExpectRect(canvas.GetComponent<engine::Canvas>()->pixelRect(), Rect{0, 0, 1080, 1920});
}

// The size is added to the span between the anchors: equal anchors make it the plain size, while
// stretched anchors make a negative value a margin.
struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, size, anchored;
    Rect screen;
};

class RectTransformPlaces : public RectTransformTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(RectTransformPlaces, ElementsInScreenPixels) {
    const Placement& p = GetParam();
    ExpectRect(Place(canvas, p.anchorMin, p.anchorMax, p.pivot, p.size, p.anchored).ScreenRect(), p.screen);
}

// TopRight: 1080 - 10 - 100 = 970 and 1920 - 10 - 50 = 1860. StretchWithMargins: 1080 - 20 = 1060
// wide, with the 20 split into 10 on each side. The names become part of the test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformPlaces,
    ::testing::Values(
        Placement{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, Rect{10, 20, 100, 50}},
        Placement{"TopRight", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, Rect{970, 1860, 100, 50}},
        Placement{
            "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, Rect{440, 910, 200, 100}},
        Placement{
            "StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, Rect{10, 20, 1060, 1880}},
        Placement{
            "BelowANotch", {0, 0}, {1, 0.9402f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect{0, 0, 1080, 1805.18f}}),
    [](const ::testing::TestParamInfo<Placement>& p) { return std::string(p.param.name); });

TEST_F(RectTransformTest, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
    RectTransform& corner = Place(canvas, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10});
    RectTransform& fill = Place(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    (void)corner.ScreenRect();

    // The corner's rectangle was read just before this, so a result kept from the portrait screen
    // would show up as a failure. The screen becomes 1920 by 1080, giving 1920 - 10 - 100 = 1810
    // and 1080 - 10 - 50 = 1020.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);

    ExpectRect(corner.ScreenRect(), Rect{1810, 1020, 100, 50});
    ExpectRect(fill.ScreenRect(), Rect{10, 10, 1900, 1060});
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, ResizingAParentKeepsTheAnchoredPositionsBelowIt) {
    RectTransform& panel = Place(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
    RectTransform& badge = Place(panel.GetSceneObject(), {1, 0}, {1, 0}, {1, 0}, {50, 50}, {0, 0});
    ExpectRect(badge.ScreenRect(), Rect{690, 760, 50, 50});

    // The panel grows around its centre at x = 540, so its right edge moves from 740 to 840 and
    // the 50 wide badge from 690 to 790.
    panel.SetSizeDelta({600, 400});

    SCOPED_TRACE("still at the panel's bottom right");
    ExpectRect(badge.ScreenRect(), Rect{790, 760, 50, 50});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElement) {
    RectTransform& dot = Place(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    // Anchor and canvas pivot are both the centre, so local and anchored position agree. The
    // corner is 540 - 100 - 5 = 435 and 960 + 50 - 5 = 1005.
    dot.GetTransform().SetLocalPosition(engine::Vector3(-100, 50, 0));

    ExpectRect(dot.ScreenRect(), Rect{435, 1005, 10, 10});
    EXPECT_EQ(dot.anchoredPosition(), Vector2(-100, 50));
}

// The pivot stays at (200, 200) while the size becomes 200 by 50. Local points are in unscaled
// units, so 60 pixels to the right give 60 / 2 = 30. The point (290, 210) is inside only because
// of the wider x scale, and (290, 230) is outside because the top edge is now at 225.
TEST_F(RectTransformTest, ScaleGrowsTheScreenRectangleAroundThePivot) {
    RectTransform& icon = Place(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {200, 200});
    icon.GetTransform().SetLocalScale(engine::Vector3(2, 0.5f, 1));

    ExpectRect(icon.ScreenRect(), Rect{100, 175, 200, 50});
    Vector2 local;
    ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(icon, Vector2(260, 200), local));
    EXPECT_EQ(local, Vector2(30, 0));
    EXPECT_TRUE(engine::RectangleContainsScreenPoint(icon, Vector2(290, 210)));
    EXPECT_FALSE(engine::RectangleContainsScreenPoint(icon, Vector2(290, 230)));
}

TEST_F(RectTransformTest, AnElementWithoutAParentRectangleIsSizedByItsSizeDelta) {
    auto& loose = world.CreateObject("Loose").AddComponent<RectTransform>();
    // Stretched anchors add nothing without a parent rectangle, so the size stays 30 by 40 around
    // a central pivot.
    loose.SetAnchors({0, 0}, {1, 1});
    loose.SetSizeDelta({30, 40});
    ExpectRect(loose.rect(), Rect{-15, -20, 30, 40});
}

}  // namespace
