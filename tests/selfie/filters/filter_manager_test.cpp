/*
 * Follows a filter choice from the manager's methods, called by name as buttons do, to the image
 * effects on the registered cameras. Cameras register themselves with the tagged manager and
 * receive all thirty effects disabled; choosing a filter then only changes which one is enabled.
 * Other tests use the factory without a manager, check that photo copies follow their originals,
 * and check the switches that read a filter's unlock flag. Registration, effect removal and the
 * switches are checked after a world step, which completes them.
 */
#include "selfie/filters/filter_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/effects/effect_pack.h"
#include "engine/scene/messages.h"
#include "engine/ui/controls/button.h"
#include "selfie/filters/filter_factory.h"
#include "selfie/filters/filter_unlock_switches.h"
#include "selfie/filters/register_with_filter_manager.h"
#include "selfie/filters/take_picture.h"
#include "tests/selfie/selfie_fixture.h"

namespace {

using namespace Zorbel::SelfieMode;
using Zorbel::UI::SelfieMode::TakePicture;
using Kind = engine::ImageEffectKind;
using F = SelfieModeFilters;

class FilterTest : public selfie_testing::SelfieTest {
  protected:
    FilterManager& MakeManager() {
        // The tag matters as much as the component: cameras find their manager through it, and a
        // manager on an untagged object gets no cameras.
        engine::SceneObject& object = world.CreateObject("Filter Manager");
        object.SetTag("FilterManager");
        return object.AddComponent<FilterManager>();
    }
    engine::Camera& MakeCamera(const std::string& name, bool registers = true) {
        // The object starts inactive so that the camera is already in place when the registering
        // component wakes up. Passing false for registers gives a camera that the manager never
        // hears of by itself.
        engine::SceneObject& object = world.CreateObject(name, nullptr, false);
        auto& camera = object.AddComponent<engine::Camera>();
        if (registers) object.AddComponent<RegisterWithFilterManager>();
        object.SetActive(true);
        return camera;
    }
    // Disabled effects are included, which is why a camera with no active filter still counts
    // thirty.
    static std::vector<engine::KindedImageEffect*> Effects(const engine::SceneObject& object) {
        return object.GetComponents<engine::KindedImageEffect>();
    }
    // Comparing the result with a one-element vector checks two things at once: the wanted effect
    // is on, and the other twenty-nine are off.
    static std::vector<Kind> EnabledKinds(const engine::SceneObject& object) {
        std::vector<Kind> kinds;
        for (engine::KindedImageEffect* effect : Effects(object))
            if (effect->Enabled()) kinds.push_back(effect->Kind());
        return kinds;
    }
};

TEST_F(FilterTest, EachButtonEnablesExactlyItsFilterKindOnEveryRegisteredCamera) {
    FilterManager& manager = MakeManager();
    engine::Camera& first = MakeCamera("Main Camera");
    engine::Camera& second = MakeCamera("AR Camera");
    world.Step();
    // The step before this lets both cameras register. Every effect is added at that point, so
    // later button calls add nothing.
    ASSERT_EQ(Effects(first.GetSceneObject()).size(), 30u);
    EXPECT_TRUE(EnabledKinds(first.GetSceneObject()).empty()) << "filters start disabled";

    struct Case {
        const char* method;
        Kind kind;
    };
    // The pairs are written out rather than computed, so two swapped methods would show. Eleven to
    // Twenty cover the ten gradient maps, which puts Anomaly at TwentyOne.
    const Case cases[] = {
        {"EnableFilterOne", Kind::Ascii},
        {"EnableFilterTwo", Kind::ArcadeTv},
        {"EnableFilterThree", Kind::OldMovieTv},
        {"EnableFilterFour", Kind::NightVision},
        {"EnableFilterFive", Kind::Blueprint},
        {"EnableFilterSix", Kind::PaperDrawing},
        {"EnableFilterSeven", Kind::WavingFlag},
        {"EnableFilterEight", Kind::WaterDrops},
        {"EnableFilterNine", Kind::HexagonMask},
        {"EnableFilterTen", Kind::Funk},
        {"EnableFilterEleven", Kind::GradientMap1},
        {"EnableFilterTwelve", Kind::GradientMap2},
        {"EnableFilterThirteen", Kind::GradientMap3},
        {"EnableFilterFourteen", Kind::GradientMap4},
        {"EnableFilterFifteen", Kind::GradientMap5},
        {"EnableFilterSixteen", Kind::GradientMap6},
        {"EnableFilterSeventeen", Kind::GradientMap7},
        {"EnableFilterEighteen", Kind::GradientMap8},
        {"EnableFilterNineteen", Kind::GradientMap9},
        {"EnableFilterTwenty", Kind::GradientMap10},
        {"EnableFilterTwentyOne", Kind::Anomaly},
        {"EnableFilterTwentyTwo", Kind::BinaryGlyphs},
        {"EnableFilterTwentyThree", Kind::Snow},
        {"EnableFilterTwentyFour", Kind::GreenScreen},
        {"EnableFilterTwentyFive", Kind::Crosshatch},
        {"EnableFilterTwentySix", Kind::Mist},
        {"EnableFilterTwentySeven", Kind::OldFilmCuts},
        {"EnableFilterTwentyEight", Kind::Blizzard},
        {"EnableFilterTwentyNine", Kind::FallingCode},
        {"EnableFilterThirty", Kind::Rain},
    };
    // Nothing is reset between rounds, so each call must also switch off the filter before it:
    // after EnableFilterTwo the list holds ArcadeTv alone, with Ascii gone.
    for (const Case& c : cases) {
        // Buttons reach the manager by method name.
        ASSERT_TRUE(engine::CallMethod(manager, c.method)) << c.method;
        EXPECT_EQ(EnabledKinds(first.GetSceneObject()), std::vector<Kind>{c.kind}) << c.method;
        EXPECT_EQ(EnabledKinds(second.GetSceneObject()), std::vector<Kind>{c.kind}) << c.method;
    }
    manager.DisableAllFilters();
    EXPECT_TRUE(EnabledKinds(first.GetSceneObject()).empty());
    EXPECT_TRUE(EnabledKinds(second.GetSceneObject()).empty());
}

TEST_F(FilterTest, ValuesPastTheTableMeanRainForAddFindAndRemove) {
    engine::SceneObject& object = world.CreateObject("Camera");
    // With thirty filters counted from zero, 29 is the last place, while 30 and -1 lie just
    // outside either end. All three must lead to Rain.
    for (int value : {29, 30, -1}) {
        const auto type = static_cast<F>(value);
        EXPECT_EQ(FilterFactory::EffectKindOf(type), Kind::Rain) << value;
        FilterFactory::AddFilter(object, type);
        engine::KindedImageEffect* found = FilterFactory::GetFilterOfType(object, type);
        ASSERT_NE(found, nullptr) << value;
        EXPECT_EQ(found->Kind(), Kind::Rain) << value;
        // The same address for both lookups shows that an out-of-range value and FILTER_THIRTY
        // share one component, rather than each having a Rain effect of its own.
        EXPECT_EQ(found, FilterFactory::GetFilterOfType(object, F::FILTER_THIRTY)) << value;
        FilterFactory::RemoveFilterOfType(object, type);
        // The lookup stops finding the effect at once, although the component itself goes only
        // with the next step. That step also leaves the object bare for the next value.
        EXPECT_EQ(FilterFactory::GetFilterOfType(object, type), nullptr) << value;
        world.Step();  // the removal completes at the end of the frame
        EXPECT_TRUE(Effects(object).empty()) << value;
    }
}

TEST_F(FilterTest, RemovingAllFiltersLeavesTheCameraBare) {
    engine::SceneObject& object = world.CreateObject("Camera");
    FilterFactory::AddAllFilters(object);
    EXPECT_EQ(Effects(object).size(), 30u);
    // The count is read only after a step, because removed components leave at the end of the
    // frame.
    FilterFactory::RemoveAllFilters(object);
    world.Step();
    EXPECT_TRUE(Effects(object).empty());
}

TEST_F(FilterTest, ACameraAddedTwiceGetsItsFiltersOnceAndRemovedLosesThem) {
    FilterManager& manager = MakeManager();
    engine::Camera& camera = MakeCamera("Camera");
    world.Step();
    // The camera has already registered itself during the step, so this is its second
    // registration. The count must stay at 30 and not grow to 60.
    manager.AddCamera(&camera);
    EXPECT_EQ(Effects(camera.GetSceneObject()).size(), 30u);

    manager.RemoveCamera(&camera);
    // Registration ends immediately, whereas the effects need the following step to disappear.
    EXPECT_FALSE(manager.IsRegistered(camera));
    world.Step();
    EXPECT_TRUE(Effects(camera.GetSceneObject()).empty());
    manager.EnableFilterThirty();  // an unregistered camera is left alone
    EXPECT_TRUE(Effects(camera.GetSceneObject()).empty());
}

TEST_F(FilterTest, WithoutATaggedManagerCamerasStayUnfilteredWithoutFailing) {
    // A manager on an untagged object is not the scene's manager.
    world.CreateObject("Untagged").AddComponent<FilterManager>();
    // This camera does carry the registering component. Finding no tagged manager must leave it
    // without effects and log no error.
    engine::Camera& camera = MakeCamera("Camera");
    world.Step();
    EXPECT_TRUE(Effects(camera.GetSceneObject()).empty());
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(FilterTest, ADestroyedRegisteredCameraIsSkipped) {
    FilterManager& manager = MakeManager();
    engine::Camera& gone = MakeCamera("Gone");
    engine::Camera& kept = MakeCamera("Kept");
    world.Step();
    // The camera is never passed to RemoveCamera, and no step runs before the next button method,
    // so the manager has to cope with an object that has just vanished.
    engine::DestroyImmediate(&gone.GetSceneObject());
    manager.EnableFilterFour();
    EXPECT_EQ(EnabledKinds(kept.GetSceneObject()), std::vector<Kind>{Kind::NightVision});
}

TEST_F(FilterTest, TwoButtonsInTurnLeaveOnlyTheSecondOnOriginalsAndPhotoCopies) {
    FilterManager& manager = MakeManager();
    engine::Camera& main = MakeCamera("Main Camera");
    engine::Camera& head = MakeCamera("Head Camera");
    // The button object stays inactive until the target cameras are assigned, since the copies are
    // made from that list when it wakes up.
    engine::SceneObject& buttonObject = world.CreateObject("Photo Button", nullptr, false);
    buttonObject.AddComponent<engine::Button>();
    auto& picture = buttonObject.AddComponent<TakePicture>();
    picture.m_targetCameras = {engine::Ref<engine::Camera>(&main), engine::Ref<engine::Camera>(&head)};
    buttonObject.SetActive(true);
    world.Step();

    ASSERT_EQ(picture.CopiedCameras().size(), 2u);
    // Originals and copies go into one list because the same expectations hold for all four.
    std::vector<engine::SceneObject*> cameras = {&main.GetSceneObject(), &head.GetSceneObject()};
    for (const auto& copy : picture.CopiedCameras()) {
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_FALSE(copy->Enabled()) << "a copy only renders on request";
        EXPECT_TRUE(manager.IsRegistered(*copy.Get()));
        cameras.push_back(&copy->GetSceneObject());
    }

    // Crosshatch is switched on first and must be off again after the second call, leaving
    // ArcadeTv alone.
    manager.EnableFilterTwentyFive();
    manager.EnableFilterTwo();
    for (engine::SceneObject* camera : cameras) {
        // Thirty on a copy as well shows that its effects were added exactly once, neither missing
        // nor doubled.
        EXPECT_EQ(Effects(*camera).size(), 30u) << camera->Name();
        EXPECT_EQ(EnabledKinds(*camera), std::vector<Kind>{Kind::ArcadeTv}) << camera->Name();
    }
}

TEST_F(FilterTest, SwitchesFollowTheFilterUnlockFlagAtStart) {
    struct Case {
        bool unlocked;
        bool valueToSet;
        bool expected;
    };
    // An unlocked filter applies the value as given, a locked one its opposite. So locked with
    // value false expects true, as in the last case.
    const Case cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        // The flag is set before the holder is activated, because the switches read it when they
        // start.
        Globals::SaveData().SetIsFilterUnlocked(F::FILTER_SEVEN, c.unlocked);
        engine::SceneObject& target = world.CreateObject("Target");
        engine::SceneObject& holder = world.CreateObject("Switches", nullptr, false);
        auto& control = holder.AddComponent<engine::Button>();
        // Each target begins in the opposite state, so a switch that did nothing would fail the
        // case.
        control.interactable = !c.expected;
        auto& toggled = world.CreateObject("Toggled").AddComponent<engine::Button>();
        toggled.SetEnabled(!c.expected);
        target.SetActive(!c.expected);

        auto& active = holder.AddComponent<SetActiveIfFilterUnlocked>();
        // References go by object, not by name, so the equally named targets left over from
        // earlier rounds do not interfere.
        active.m_objectToActivate.Reset(&target);
        active.m_valueToSet = c.valueToSet;
        active.m_filter = F::FILTER_SEVEN;
        auto& enabled = holder.AddComponent<SetEnabledIfFilterUnlocked>();
        enabled.m_behaviourToEnable.Reset(&toggled);
        enabled.m_valueToSet = c.valueToSet;
        enabled.m_filter = F::FILTER_SEVEN;
        // This switch is given no target: it acts on the button that shares its object, which is
        // why that button was added to the holder.
        auto& interactable = holder.AddComponent<SetInteractableIfFilterUnlocked>();
        interactable.m_valueToSet = c.valueToSet;
        interactable.m_filter = F::FILTER_SEVEN;
        holder.SetActive(true);
        world.Step();

        const std::string label =
            "unlocked " + std::to_string(c.unlocked) + ", value " + std::to_string(c.valueToSet);
        EXPECT_EQ(target.ActiveSelf(), c.expected) << label;
        EXPECT_EQ(toggled.Enabled(), c.expected) << label;
        EXPECT_EQ(control.interactable, c.expected) << label;
    }
}

TEST_F(FilterTest, SwitchesWithoutTargetsWarnAndChangeNothing) {
    engine::SceneObject& holder = world.CreateObject("Switches", nullptr, false);
    // The first two switches lack their reference, and the third has no control beside it on the
    // holder.
    holder.AddComponent<SetActiveIfFilterUnlocked>();
    holder.AddComponent<SetEnabledIfFilterUnlocked>();
    holder.AddComponent<SetInteractableIfFilterUnlocked>();
    holder.SetActive(true);
    world.Step();
    // The searched text is the ending shared by the three class names, so one warning from each
    // switch gives three.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "FilterUnlocked"), 3u);
}

}  // namespace
