/*
 * Checks the kit's value helpers against worked numbers: fuzzy logic and awareness scores, range
 * and angle arithmetic, timer text, words and lists, and small scene utilities. Pure functions run
 * as plain TEST cases, several as tables whose results are computed while the table is built and
 * compared in a loop afterwards. Helpers that need objects, input or logs use a fixture with a
 * live world, and where time, input or destruction is involved world.Step runs before the result
 * is read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/ui/controls/slider.h"
#include "kit/ai/ai_core.h"
#include "kit/extensions/collection_extensions.h"
#include "kit/math/utility_math.h"
#include "kit/utility/utility.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using kit_testing::KitTest;

// Adds only a suite name to KitTest: GoogleTest refuses to mix TEST and TEST_F under one name, so
// world-based cases need their own.
class UtilitySceneTest : public KitTest {};

TEST(FuzzyTest, OperatorTable) {
    struct Case {
        const char* name;
        float result;
        float expected;
    };
    const std::array<float, 8> ones = {1, 1, 1, 1, 1, 1, 1, 1};
    std::array<float, 8> onlyRow5 = {};
    onlyRow5[5] = 1.0f;  // bits 2 and 0: c2 * (1 - c1) * c0
    // Or is a sum capped at 1, And a product. The cap applies after each term: 0.6 + 0.6 becomes
    // 1, then 1 - 0.5 = 0.5, where capping only the total would give 0.7. Empty lists give the
    // neutral value, 1 for And and 0 for Or. Row 5 comes to 0.36, and IsItMin(3, 2, 6) is 1 - 1/4.
    const std::vector<Case> cases = {
        {"Or(0.7, 0.6)", AICore::Or(0.7f, 0.6f), 1.0f},
        {"Or(0.2, 0.3)", AICore::Or(0.2f, 0.3f), 0.5f},
        {"And()", AICore::And(std::vector<float>{}), 1.0f},
        {"Or()", AICore::Or(std::vector<float>{}), 0.0f},
        {"And(0.5, 0.5, 0.5)", AICore::And(std::vector<float>{0.5f, 0.5f, 0.5f}), 0.125f},
        {"Or(0.6, 0.6, -0.5)", AICore::Or(std::vector<float>{0.6f, 0.6f, -0.5f}), 0.5f},
        {"Not(0.25)", AICore::Not(0.25f), 0.75f},
        {"Defuzzify(0.5, 10, 20)", AICore::Defuzzify(0.5f, 10.0f, 20.0f), 15.0f},
        {"BehaviorMatrix3 all 1 at 0.5", AICore::BehaviorMatrix3(ones, {0.5f, 0.5f, 0.5f}), 1.0f},
        {"BehaviorMatrix3 row 5", AICore::BehaviorMatrix3(onlyRow5, {0.5f, 0.2f, 0.9f}), 0.9f * 0.8f * 0.5f},
        {"IsItMax(min)", AICore::IsItMax(2.0f, 2.0f, 6.0f), 0.0f},
        {"IsItMax(max)", AICore::IsItMax(6.0f, 2.0f, 6.0f), 1.0f},
        {"IsItMax clamps below", AICore::IsItMax(-9.0f, 2.0f, 6.0f), 0.0f},
        {"IsItMax clamps above", AICore::IsItMax(9.0f, 2.0f, 6.0f), 1.0f},
        {"IsItMin(3, 2, 6)", AICore::IsItMin(3.0f, 2.0f, 6.0f), 0.75f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.result, c.expected) << c.name;
}

TEST_F(UtilitySceneTest, FuzzyMatchingComparesAtMostTheShorterList) {
    AICore& core = world.CreateObject("ai").AddComponent<AICore>();
    // The mismatch is the Euclidean distance over the root of the number of compared values, here
    // about 0.707.
    EXPECT_FLOAT_EQ(core.DoTheyNotMatch(2, {1.0f, 0.0f}, {0.0f, 0.0f}), std::sqrt(1.0f) / std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(core.DoTheyMatch(2, {0.5f, 0.5f}, {0.5f, 0.5f}), 1.0f);
    EXPECT_FLOAT_EQ(core.DoTheyNotMatch(0, {1.0f}, {0.0f}), 0.0f) << "no condition: no mismatch";
    // Five values are asked for but the shorter list holds one, so the divisor shrinks too: 1 /
    // sqrt(1), not 1 / sqrt(5).
    EXPECT_FLOAT_EQ(core.DoTheyNotMatch(5, {1.0f}, {0.0f, 1.0f}), 1.0f);
    EXPECT_TRUE(core.AreFloatsEqual(1.0f, 1.05f, 0.1f));
    // As floats, 1.1 - 1.0 lies slightly above 0.1, so this does not settle whether a difference
    // equal to the tolerance passes.
    EXPECT_FALSE(core.AreFloatsEqual(1.0f, 1.1f, 0.1f));
}

TEST(UtilityMathTest, ValueTable) {
    EXPECT_FLOAT_EQ(UtilityMath::Remap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_FLOAT_EQ(UtilityMath::Remap(20, 0, 10, 100, 200), 300.0f) << "unclamped";
    EXPECT_FLOAT_EQ(UtilityMath::AbsoluteValue(-2.5f), 2.5f);
    // Angles run clockwise from +y: 90 degrees lies on +x, and 0 degrees from centre (1, 2) with
    // radius 2 gives (1, 4).
    const Vector2 east = UtilityMath::PointOnCircle(Vector3(0, 0, 0), 1.0f, 90.0f);
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.y, 0.0f, 1e-6f);
    const Vector2 north = UtilityMath::PointOnCircle(Vector3(1, 2, 0), 2.0f, 0.0f);
    EXPECT_NEAR(north.x, 1.0f, 1e-6f);
    EXPECT_NEAR(north.y, 4.0f, 1e-6f);
    EXPECT_FLOAT_EQ(UtilityMath::SignedAngleBetween(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)),
                    90.0f);
    EXPECT_FLOAT_EQ(UtilityMath::SignedAngleBetween(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1)),
                    -90.0f);
    EXPECT_FLOAT_EQ(UtilityMath::GeneralizedLogisticFunction(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f), 0.5f);
}

TEST(UtilityTest, TimerStrings) {
    // Seconds are cut, not rounded, so 59.9 stays below 1:00; they are padded to two digits,
    // minutes are not.
    const std::vector<std::pair<float, std::string>> cases = {
        {125.7f, "2:05"}, {59.9f, "0:59"}, {0.0f, "0:00"}, {600.0f, "10:00"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(Utility::ConvertToTimerString(t), text) << t;
}

TEST(ExtensionsTest, UpperCaseWordsCapitalisesAfterBlanksOnly) {
    // A tab or line break does not start a new word, and repeated blanks are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello big world", "Hello Big World"},
        {"two  blanks", "Two  Blanks"},
        {"tab\tbreak\nend", "Tab\tbreak\nend"},
        {"1st place", "1st Place"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Extensions::UpperCaseWords(in), out);
    // Neither order nor repeats matter: the second 1 needs no partner in the other list.
    EXPECT_TRUE(Extensions::IsSubsetOf(std::vector<int>{1, 1, 2}, std::vector<int>{2, 1}));
    EXPECT_FALSE(Extensions::IsSubsetOf(std::vector<int>{1, 3}, std::vector<int>{2, 1}));
    const Vector3 xz = Extensions::ToXZ(Vector2(3, 4));
    EXPECT_EQ(xz, Vector3(3, 0, 4));
}

TEST_F(UtilitySceneTest, LayersAreSetDownTheHierarchyAndAMissingObjectIsLogged) {
    auto& root = world.CreateObject("root");
    auto& child = world.CreateObject("child", &root.GetTransform());
    auto& grandchild = world.CreateObject("grandchild", &child.GetTransform());
    Utility::SetLayerOnAllRecursive(&root, 9);
    EXPECT_EQ(root.Layer(), 9);
    EXPECT_EQ(grandchild.Layer(), 9);
    Utility::SetLayerOnAllRecursive(nullptr, 3);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "No ship model in start function."));
}

TEST_F(UtilitySceneTest, UnscaledTimerAndMouseMovement) {
    float seconds = 0.25f;
    world.Step(0.1f);
    // True means time is left. The call takes the frame's time off the variable: 0.25 - 0.1 leaves
    // 0.15, and the next 0.2 uses that up. Without the stored remainder, 0.2 would still be below
    // 0.25.
    EXPECT_TRUE(Utility::UnscaledTimer(seconds));
    world.Step(0.2f);
    EXPECT_FALSE(Utility::UnscaledTimer(seconds));

    EXPECT_FALSE(Utility::MouseIsMoving());
    engine::InputSystem::Get(world).SetAxis("Mouse Y", 0.5f);
    world.Step();
    EXPECT_TRUE(Utility::MouseIsMoving());
}

TEST_F(UtilitySceneTest, ChildUiIsReparentedWithAResetPlacement) {
    auto& parent = world.CreateObject("panel");
    parent.GetTransform().SetLocalPosition(Vector3(5, 5, 5));
    auto& child = world.CreateObject("label");
    child.GetTransform().SetLocalPosition(Vector3(1, 2, 3));
    child.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    // Keeping the world position would leave the label at (-4, -3, -2) under this panel, so zero
    // shows that the placement is really reset.
    Utility::AddChildUI(&parent.GetTransform(), &child.GetTransform());
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(child.GetTransform().LocalScale(), Vector3(1, 1, 1));
}

TEST_F(UtilitySceneTest, DestroyChildrenAndDestroyAllObjects) {
    auto& root = world.CreateObject("root");
    world.CreateObject("a", &root.GetTransform());
    world.CreateObject("b", &root.GetTransform());
    Extensions::DestroyChildren(&root.GetTransform());
    world.Step();
    EXPECT_EQ(root.GetTransform().ChildCount(), 0);

    Utility::DestroyAllObjects();
    world.Step();
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(UtilitySceneTest, SliderTakesTheRange) {
    auto& slider = world.CreateObject("slider").AddComponent<engine::Slider>();
    Extensions::MatchValues(slider, MinMaxFloat(2.0f, 8.0f, 5.0f));
    EXPECT_EQ(slider.minValue(), 2.0f);
    EXPECT_EQ(slider.maxValue(), 8.0f);
    EXPECT_EQ(slider.value(), 5.0f);
    // The new range lies wholly above the old one, so nothing of 2 to 8 may limit the new value
    // 15.
    Extensions::MatchValues(slider, MinMaxInt(10, 20, 15));
    EXPECT_EQ(slider.minValue(), 10.0f);
    EXPECT_EQ(slider.value(), 15.0f);
}

TEST_F(UtilitySceneTest, SpatialAwarenessReadsTheTargetAgainstTheSourceAxes) {
    auto& source = world.CreateObject("source");
    auto& target = world.CreateObject("target");
    // The distance is 5 and the direction (0.6, 0, 0.8). Each score maps a dot product from -1..1
    // to 0..1, so front is 0.9, right 0.8, and above 0.5 because the target is level.
    target.GetTransform().SetPosition(Vector3(3, 0, 4));  // ahead and to the right
    float dist, behind, front, left, right, above, below;
    AICore::_GetSpatialAwareness3D(&source.GetTransform(), &target.GetTransform(), dist, behind, front, left,
                                   right, above, below);
    EXPECT_FLOAT_EQ(dist, 5.0f);
    EXPECT_FLOAT_EQ(front, (1.0f + 0.8f) / 2.0f);
    EXPECT_FLOAT_EQ(behind, 1.0f - front);
    EXPECT_FLOAT_EQ(right, (1.0f + 0.6f) / 2.0f);
    EXPECT_FLOAT_EQ(above, 0.5f);

    // The outputs still hold the previous results, so the zeros prove that they are written even
    // for a null source.
    AICore::_GetSpatialAwareness3D(nullptr, &target.GetTransform(), dist, behind, front, left, right, above,
                                   below);
    EXPECT_EQ(dist, 0.0f);
    EXPECT_EQ(front, 0.0f);
    EXPECT_FLOAT_EQ(AICore::_GetTargetDistance(&source.GetTransform(), nullptr), 0.0f);

    target.GetTransform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));  // faces +x
    float sameForward, sameRight, sameUp;
    bool roll, pitch, yawRight;
    AICore::_GetOrientationAwareness3D(&source.GetTransform(), &target.GetTransform(), sameForward, roll,
                                       sameRight, pitch, sameUp, yawRight);
    // Perpendicular forwards have dot product 0, which maps to 0.5; the shared up axis maps to 1.
    EXPECT_NEAR(sameForward, 0.5f, 1e-5f);
    EXPECT_NEAR(sameUp, 1.0f, 1e-5f);
    EXPECT_TRUE(yawRight) << "the target's right (-z) points against the source's forward";
    EXPECT_FALSE(roll);
    EXPECT_FALSE(pitch);
}

}  // namespace
