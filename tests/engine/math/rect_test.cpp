/*
 * Checks the 2D rectangle, stored as corner plus extent, and the 3D box, stored as centre plus
 * half-size. The two treat their borders differently: a Rect leaves out its max edges and needs
 * shared area to overlap, while Bounds count their faces as inside and intersect on mere contact.
 * Each test builds its own values, so the order of the tests does not matter.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Rect, DerivesEdgesCentreAndSizeFromCornerAndExtent) {
    const Rect r{1.0f, 2.0f, 4.0f, 6.0f};
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), Vector2(3.0f, 5.0f));
    EXPECT_EQ(r.size(), Vector2(4.0f, 6.0f));
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f), r);
}

struct ContainsCase {
    Vector2 point;
    bool inside;
};

TEST(Rect, ContainsIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    const Rect r{0.0f, 0.0f, 10.0f, 5.0f};
    // Half-open edges mean that two rects side by side never both claim a point: x = 10 belongs to
    // a neighbour that starts at 10, not to r.
    const ContainsCase cases[] = {
        {{5.0f, 2.0f}, true},   {{0.0f, 0.0f}, true},  {{0.0f, 4.9f}, true},
        {{10.0f, 2.0f}, false}, {{5.0f, 5.0f}, false}, {{-0.1f, 2.0f}, false},
    };
    for (const ContainsCase& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(Rect, OverlapsOnlyWhenTheInteriorsShareArea) {
    const Rect r{0.0f, 0.0f, 10.0f, 10.0f};
    EXPECT_TRUE(r.Overlaps(Rect{5.0f, 5.0f, 10.0f, 10.0f}));
    // Containment is tried in both directions, because no corner of r lies in the small rect and a
    // test of corners alone would miss it.
    EXPECT_TRUE(r.Overlaps(Rect{2.0f, 2.0f, 1.0f, 1.0f}));
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((Rect{2.0f, 2.0f, 1.0f, 1.0f}.Overlaps(r)));
    EXPECT_FALSE(r.Overlaps(Rect{10.0f, 0.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(r.Overlaps(Rect{0.0f, -5.0f, 5.0f, 5.0f}));
    EXPECT_FALSE(r.Overlaps(Rect{20.0f, 20.0f, 1.0f, 1.0f}));
}

TEST(Bounds, DerivesMinMaxAndSizeFromCentreAndExtents) {
    // Extents are half the size, so on x the box runs from 1 - 0.5 = 0.5 to 1 + 0.5 = 1.5.
    const Bounds b{Vector3(1.0f, 2.0f, 3.0f), Vector3(0.5f, 1.0f, 2.0f)};
    EXPECT_EQ(b.min(), Vector3(0.5f, 1.0f, 1.0f));
    EXPECT_EQ(b.max(), Vector3(1.5f, 3.0f, 5.0f));
    EXPECT_EQ(b.size(), Vector3(1.0f, 2.0f, 4.0f));
    EXPECT_EQ(Bounds::FromCenterSize(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 4.0f)), b);
    EXPECT_EQ(Bounds::FromMinMax(Vector3(0.5f, 1.0f, 1.0f), Vector3(1.5f, 3.0f, 5.0f)), b);
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
    const Bounds b = Bounds::FromMinMax(Vector3(0.0f), Vector3(2.0f));
    EXPECT_TRUE(b.Contains(Vector3(1.0f)));
    EXPECT_TRUE(b.Contains(Vector3(2.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(b.Contains(Vector3(2.1f, 1.0f, 1.0f)));
    EXPECT_FALSE(b.Contains(Vector3(1.0f, 1.0f, -0.1f)));

    EXPECT_TRUE(b.Intersects(Bounds::FromMinMax(Vector3(1.0f), Vector3(3.0f))));
    EXPECT_TRUE(b.Intersects(Bounds::FromMinMax(Vector3(2.0f, 0.0f, 0.0f), Vector3(3.0f, 1.0f, 1.0f))));
    // The boxes overlap on x and z but leave a gap from 2 to 2.5 on y, and one separated axis is
    // enough.
    EXPECT_FALSE(b.Intersects(Bounds::FromMinMax(Vector3(0.0f, 2.5f, 0.0f), Vector3(1.0f, 3.0f, 1.0f))));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b = Bounds::FromMinMax(Vector3(0.0f), Vector3(1.0f));
    b.Encapsulate(Vector3(3.0f, 0.5f, -1.0f));
    EXPECT_EQ(b.min(), Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 1.0f, 1.0f));
    // A point already inside must not shrink or move the box.
    b.Encapsulate(Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 1.0f, 1.0f));
    b.Encapsulate(Bounds::FromMinMax(Vector3(-2.0f, 0.0f, 0.0f), Vector3(0.0f, 4.0f, 0.0f)));
    EXPECT_EQ(b.min(), Vector3(-2.0f, 0.0f, -1.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 4.0f, 1.0f));
}

TEST(Bounds, MeasuresDistanceToTheNearestPointOfTheBox) {
    const Bounds b = Bounds::FromMinMax(Vector3(0.0f), Vector3(2.0f));
    EXPECT_EQ(b.SqrDistance(Vector3(1.0f)), 0.0f);
    EXPECT_EQ(b.ClosestPoint(Vector3(1.0f, 0.5f, 1.5f)), Vector3(1.0f, 0.5f, 1.5f));
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(5.0f, 1.0f, 1.0f)), 9.0f);
    EXPECT_EQ(b.ClosestPoint(Vector3(5.0f, 1.0f, -1.0f)), Vector3(2.0f, 1.0f, 0.0f));
    // Each axis adds its own overshoot: 3 - 2 = 1, 4 - 2 = 2 and 0 - (-2) = 2, squared and summed
    // to 9.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3.0f, 4.0f, -2.0f)), 1.0f + 4.0f + 4.0f);
}

}  // namespace
}  // namespace engine
