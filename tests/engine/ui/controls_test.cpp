/*
 * Checks the state rules of the toggle, slider, canvas group and image fill: which changes raise
 * an event, how values are clamped, and when a control accepts input. The tests build small
 * element trees under a shared canvas, set values through the setters, the pointer driver or JSON
 * fields, and compare what the getters and listeners report. Listeners collect into a local
 * vector, so both the number and the order of events are checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/type_builder.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::SceneObject;

class ControlsTest : public ui_test::UiTest {
  protected:
    // The initializer runs after the UiTest base is built, so each test starts with a canvas
    // already in that base's world.
    SceneObject& canvas = MakeCanvas();
};

// The toggle starts on, so the first SetIsOn(true) changes nothing. The silent set to false is
// still a real change, which is why the next SetIsOn(true) raises true, and the click then flips
// it and raises false.
TEST_F(ControlsTest, AToggleRaisesItsEventOnlyOnAChange) {
    auto& toggle = MakeElement(canvas, "Sound", {540, 960}).AddComponent<engine::Toggle>();
    // The image sits on a child, so a click that lands on it has to find its way up to the toggle.
    MakeElement(toggle.GetSceneObject(), "Box", {100, 50}).AddComponent<engine::Image>();
    std::vector<bool> raised;
    toggle.onValueChanged.AddListener([&](bool on) { raised.push_back(on); });

    toggle.SetIsOn(true);
    EXPECT_TRUE(raised.empty()) << "set to its current value";
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_TRUE(raised.empty());
    toggle.SetIsOn(true);
    EXPECT_TRUE(ui.Click(toggle)) << ui.LastFailure();

    EXPECT_EQ(raised, std::vector<bool>({true, false}));
    EXPECT_FALSE(toggle.isOn());
}

struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

// The bounds and the whole number flag are set before the value, so the value meets its final
// range. With whole numbers 2.6 becomes 3 and 9.4 ends at the bound 5. The last case has min above
// max, and 20 ends at 10.
class SliderClamps : public ControlsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClamps, KeepsTheValueInRange) {
    auto& slider = MakeElement(canvas, "Slider", {540, 960}).AddComponent<engine::Slider>();
    slider.SetMinValue(GetParam().min);
    slider.SetMaxValue(GetParam().max);
    slider.SetWholeNumbers(GetParam().whole);
    slider.SetValue(GetParam().set);
    EXPECT_FLOAT_EQ(slider.value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamps,
                         ::testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f},
                                           SliderCase{0, 1, false, 3, 1}, SliderCase{0, 1, false, -2, 0},
                                           SliderCase{-5, 5, true, 2.6f, 3}, SliderCase{-5, 5, true, 9.4f, 5},
                                           SliderCase{10, 0, false, 20, 10}));

TEST_F(ControlsTest, ASliderRaisesItsEventOnlyWhenTheValueMoves) {
    auto& slider = MakeElement(canvas, "Slider", {540, 960}).AddComponent<engine::Slider>();
    // Done before the listener is added, so it cannot show up in the recorded events.
    slider.SetMaxValue(10);
    std::vector<float> raised;
    slider.onValueChanged.AddListener([&](float v) { raised.push_back(v); });

    slider.SetValue(8);
    slider.SetValue(12);    // clamps to 10
    slider.SetValue(10);    // no change
    slider.SetMaxValue(6);  // moves the value with the bound
    slider.SetValueWithoutNotify(1);

    // One entry each for 8, for 12 cut to 10, and for the lowered maximum pulling 10 down to 6.
    // The silent set to 1 leaves no entry but does change the value, so the normalized value is (1
    // - 0) / (6 - 0).
    EXPECT_EQ(raised, std::vector<float>({8, 10, 6}));
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f / 6.0f);
}

// One button is kept under two nested groups while single flags change, so each expectation
// depends on the flags left by the steps before it. Keep the order when adding a step.
TEST_F(ControlsTest, AControlTakesInputOnlyWhenEveryGroupAboveItIsInteractable) {
    SceneObject& outer = MakeElement(canvas, "Outer", {540, 960});
    auto& outerGroup = outer.AddComponent<engine::CanvasGroup>();
    SceneObject& inner = MakeElement(outer, "Inner", {100, 50});
    auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
    auto& button = MakeButton(inner, "Button", {100, 50});

    EXPECT_TRUE(button.TakesInput());
    outerGroup.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    innerGroup.ignoreParentGroups = true;
    EXPECT_TRUE(button.IsInteractable()) << "an inner group that ignores its parents decides alone";
    innerGroup.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    // Disabling the inner group also switches off its ignoreParentGroups flag, so the outer group,
    // still not interactable, blocks the button.
    innerGroup.SetEnabled(false);
    EXPECT_FALSE(button.IsInteractable())
        << "a disabled group applies nothing, so the outer one counts again";
    // The inner group's interactable flag is still false here; it has no effect while that group
    // is disabled.
    outerGroup.interactable = true;
    EXPECT_TRUE(button.IsInteractable());
    button.interactable = false;
    EXPECT_FALSE(button.TakesInput());
}

TEST_F(ControlsTest, GroupAlphaAndFillAmountsAreClamped) {
    auto& group = MakeElement(canvas, "Panel", {540, 960}).AddComponent<engine::CanvasGroup>();
    group.SetAlpha(1.7f);
    EXPECT_EQ(group.alpha(), 1.0f);
    group.SetAlpha(-0.2f);
    EXPECT_EQ(group.alpha(), 0.0f);

    auto& bar = MakeElement(group.GetSceneObject(), "Bar", {100, 50}).AddComponent<engine::Image>();
    bar.SetFillAmount(1.25f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    bar.SetFillAmount(-3.0f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);

    group.SetAlpha(0.5f);
    auto& inner = MakeElement(bar.GetSceneObject(), "Inner", {1, 1}).AddComponent<engine::CanvasGroup>();
    inner.SetAlpha(0.5f);
    // Group alphas multiply up the tree, 0.5 * 0.5 = 0.25. The bar between the two has no group
    // and does not interrupt the product.
    EXPECT_FLOAT_EQ(engine::GroupAlpha(inner.GetSceneObject()), 0.25f);
}

// The values arrive through the reflected fields rather than the setters, yet the getters must
// still report them in range: alpha 4 reads as 1, and 9 with a maximum of 5 reads as 5.
TEST_F(ControlsTest, StoredValuesAreClampedWhenRead) {
    auto& group = MakeElement(canvas, "Panel", {540, 960}).AddComponent<engine::CanvasGroup>();
    auto& slider = MakeElement(canvas, "Slider", {540, 960}).AddComponent<engine::Slider>();
    engine::JsonReadContext context;

    // ASSERT ends the test when the read fails, since the checks below would then compare
    // defaults.
    ASSERT_TRUE(engine::ReadFields(engine::TypeInfoOf<engine::CanvasGroup>(),
                                   engine::Json::parse(R"({"alpha": 4, "interactable": false})"), &group,
                                   context))
        << context.error;
    ASSERT_TRUE(engine::ReadFields(engine::TypeInfoOf<engine::Slider>(),
                                   engine::Json::parse(R"({"minValue": 0, "maxValue": 5, "value": 9})"),
                                   &slider, context))
        << context.error;

    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_FALSE(group.interactable);
    EXPECT_EQ(slider.value(), 5.0f);
}

}  // namespace
