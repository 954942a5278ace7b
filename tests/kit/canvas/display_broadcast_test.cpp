/*
 * Sends messages through the static DisplayMessage and follows the text and the opacity of the
 * display they appear on. A message fades in, holds and fades out; if another is showing, that one
 * fades out first and the text is swapped in between. AddDisplay connects the parts while the
 * object is inactive, activates it, then runs one frame. As a fade takes its first step within the
 * call, opacities can be checked straight after DisplayMessage.
 */
#include "kit/canvas/display_broadcast_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

constexpr float kDt = 1.0f / 32.0f;

class DisplayBroadcastTest : public KitTest {
  protected:
    // A display with fades of 0.25 s (8 frames) and a default hold of 1 s.
    DisplayBroadcastManager& AddDisplay(float fadeTime = 0.25f) {
        engine::SceneObject& object = world.CreateObject("broadcast", nullptr, false);
        text = &object.AddComponent<engine::Text>();
        text->SetText("placeholder");
        group = &object.AddComponent<engine::CanvasGroup>();
        auto& d = object.AddComponent<DisplayBroadcastManager>();
        d.displayText = *text;
        d.displayTextCanvasGroup = *group;
        d.displayTime = 1.0f;
        d.fadeTime = fadeTime;
        object.SetActive(true);
        // This frame sets the frame time that the first fade step reads inside DisplayMessage.
        world.Step(kDt);
        return d;
    }

    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(DisplayBroadcastTest, MessageFadesInHoldsAndFadesOut) {
    AddDisplay();
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(group->alpha(), 0.0f);

    DisplayBroadcastManager::DisplayMessage("Wave 2", 0.0f);
    EXPECT_EQ(text->text, "Wave 2");
    // One frame of a 0.25 s fade is (1/32) / 0.25 = 0.125. A hold of 0 passed with the message
    // stands for the default displayTime.
    EXPECT_FLOAT_EQ(group->alpha(), 0.125f);
    world.StepFrames(8, kDt);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    world.StepSeconds(0.9f, kDt);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "held for displayTime";
    world.StepSeconds(0.5f, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
    // Fading out hides the text through the opacity alone; the string stays until another message
    // replaces it.
    EXPECT_EQ(text->text, "Wave 2");
}

TEST_F(DisplayBroadcastTest, ASecondMessageCancelsTheHoldAndFadesOutFromTheShowingOpacity) {
    AddDisplay();
    DisplayBroadcastManager::DisplayMessage("First", 10.0f);
    world.StepFrames(12, kDt);
    ASSERT_FLOAT_EQ(group->alpha(), 1.0f);

    DisplayBroadcastManager::DisplayMessage("Second", 0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.875f) << "from the showing opacity, not from 0";
    // The old text stays until it has faded out, so the words do not change while they can be
    // seen.
    EXPECT_EQ(text->text, "First");
    world.StepFrames(7, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
    world.StepFrames(9, kDt);
    EXPECT_EQ(text->text, "Second");
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Its own hold (displayTime, 1 s) ends long before the first's 10 s would have.
    world.StepSeconds(1.5f, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(DisplayBroadcastTest, ASecondMessageDuringAFadeInFadesOutFromThere) {
    AddDisplay();
    DisplayBroadcastManager::DisplayMessage("First", 0.0f);
    world.StepFrames(3, kDt);  // 0.5
    DisplayBroadcastManager::DisplayMessage("Second", 0.0f);
    // The call and three frames make four steps of 0.125, which is 0.5. The fade out then takes
    // its first step from there, down to 0.375.
    EXPECT_FLOAT_EQ(group->alpha(), 0.375f);
}

TEST_F(DisplayBroadcastTest, AnEmptyMessageFadesOutAndLeavesTheDisplayEmpty) {
    AddDisplay();
    DisplayBroadcastManager::DisplayMessage("Hello", 5.0f);
    world.StepFrames(10, kDt);
    DisplayBroadcastManager::DisplayMessage("", 0.0f);
    world.StepFrames(10, kDt);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(group->alpha(), 0.0f);
    world.StepSeconds(2.0f, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(DisplayBroadcastTest, AFadeTimeOfZeroShowsAtOnceEvenAtAFrameTimeOfZero) {
    AddDisplay(0.0f);
    // Zero frame time and zero fade time together would divide 0 by 0, so the opacity is checked
    // for NaN before its value.
    world.Step(0.0f);
    DisplayBroadcastManager::DisplayMessage("Now", 0.5f);
    EXPECT_FALSE(std::isnan(group->alpha()));
    EXPECT_EQ(group->alpha(), 1.0f);
    world.StepSeconds(0.6f, kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(DisplayBroadcastTest, WithoutADisplayAMessageWarnsAndDoesNothing) {
    // No display has been created, so the static call has nothing to write to and must return
    // after the warning.
    DisplayBroadcastManager::DisplayMessage("Lost", 1.0f);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no broadcast display"));
}

}  // namespace
