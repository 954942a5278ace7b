/*
 * Tests the chapter table of the location select screen: turning it by arrow or swipe, showing and
 * hiding chapter props, and coming back to the chapter chosen last. The first fixture wires the
 * components by hand around one RotateToTarget: arrows and swipe start turns on the table, and its
 * completion event re-arms them and feeds the fixture's counter. The second fixture loads small
 * JSON scenes from memory, because the chosen chapter has to outlive a scene change. Both step the
 * world by hand and reset the shared singletons before and after a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/register_gameplay_types.h"
#include "progression/register_progression_types.h"
#include "ui/location_select/diorama_manager.h"
#include "ui/location_select/last_selected_chapter.h"
#include "ui/location_select/table_rotation.h"
#include "ui/register_game_ui_types.h"

namespace {

using namespace Zorbel::UI::LocationSelect;

const engine::Vector3 kUp{0.0f, 1.0f, 0.0f};
// Degrees of one step; five steps close the circle (5 * 72 = 360), one place for each of the five
// chapters.
constexpr float kStep = 72.0f;
constexpr float kDuration = 0.5f;
// Five steps of this length make one kDuration. The midway angles checked below (0.4 and 0.6 of a
// turn) hold only for this ratio.
constexpr float kDt = 0.1f;

::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                        const engine::Quaternion& expected) {
    // Compares with a tolerance, because a rotation composed from several turns can differ from
    // the expected one by rounding. The Euler angles are worked out only for the failure message,
    // where they read better than quaternion parts.
    if (engine::Approximately(actual, expected)) return ::testing::AssertionSuccess();
    const engine::Vector3 a = engine::EulerAngles(actual), e = engine::EulerAngles(expected);
    return ::testing::AssertionFailure() << "rotation (" << a.x << ", " << a.y << ", " << a.z
                                         << ") instead of (" << e.x << ", " << e.y << ", " << e.z << ")";
}

// Runs before each test against one process-wide registry, so the register functions must cope
// with types that are already there.
void RegisterAll() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterProgressionTypes(registry);
    RegisterGameUiTypes(registry);
}

// The diorama: a table that turns, four props per chapter, two arrow buttons on an overlay canvas
// that re-arm on completion, and the swipe with its re-arming.
class DioramaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        LastSelectedChapter::ResetForTests();
        RegisterAll();
        table = &world.CreateObject("Table");
        turner = &table->AddComponent<RotateToTarget>();
        // Copies the rotation inside the callback, so a test can tell that the table had already
        // reached its target when completion was announced, and not a frame later.
        turner->OnRotationComplete().AddListener(std::function<void()>([this] {
            ++completions;
            atCompletion = table->GetTransform().Rotation();
        }));

        // Created inactive so that the records are filled in before SetActive(true) brings the
        // manager to life. The canvas, the arrows and the swipe are built in the same order.
        engine::SceneObject& dioramaObject = world.CreateObject("Diorama", nullptr, false);
        diorama = &dioramaObject.AddComponent<DioramaManager>();
        for (int c = 0; c < 5; ++c) {
            LocationSelectComponents record;
            // Each record gets four props of its own, 4 * 5 = 20 in all. The same pointers go into
            // props under the chapter's zero-based index, so chapter THREE is props[2].
            for (auto* field : {&record.m_levelButtons, &record.m_trekhaul, &record.m_selectionCircle,
                                &record.m_locationButtonDiscs}) {
                engine::SceneObject& prop =
                    world.CreateObject("Prop" + std::to_string(c), &table->GetTransform());
                field->Reset(&prop);
                props[static_cast<std::size_t>(c)].push_back(&prop);
            }
            diorama->m_locationSelectComponents.push_back(record);
        }
        dioramaObject.SetActive(true);

        canvas = &world.CreateObject("Canvas", nullptr, false);
        canvas->AddComponent<engine::Canvas>();
        canvas->SetActive(true);
        // A positive yaw belongs to the left arrow and a negative one to the right. The swipe's
        // m_angleToRotate below has the left arrow's sign, so a swipe to the left and a click on
        // the left arrow must turn the table the same way.
        left = &MakeArrow("Left", {200, 300}, kStep);
        right = &MakeArrow("Right", {880, 300}, -kStep);

        engine::SceneObject& swipeObject = world.CreateObject("Swipe", nullptr, false);
        swipe = &swipeObject.AddComponent<SwipeToRotate>();
        swipe->m_arrowLeft.Reset(left);
        swipe->m_arrowRight.Reset(right);
        swipe->m_dioramaManager.Reset(diorama);
        swipe->m_objectToRotate.Reset(&table->GetTransform());
        swipe->m_swipeThreshold = 200.0f;
        swipe->m_angleToRotate = kStep;
        swipe->m_duration = kDuration;
        // A swipe that turns the table leaves its own component disabled. This one enables it
        // again on completion; without it a test could swipe only once.
        auto& rearm = swipeObject.AddComponent<SetEnabledOnRotationComplete>();
        rearm.m_rotateToTarget.Reset(turner);
        rearm.m_behaviourToEnable.Reset(swipe);
        rearm.m_valueToSet = true;
        swipeObject.SetActive(true);
        // One frame before the test proper, so that input does not arrive in the very first frame
        // of the components.
        world.Step(kDt);
    }
    void TearDown() override {
        // The time scale is static and not part of the world, so a scale of 0 left by the pause
        // test would freeze the turns of later tests.
        engine::Time::SetTimeScale(1.0f);
        LastSelectedChapter::ResetForTests();
        Globals::ResetForTests();
    }

    // Builds an arrow that starts a turn of the given yaw and becomes clickable again when the
    // table's turn completes. The unlocking matters after a swipe, which locks both arrows.
    engine::Button& MakeArrow(const std::string& name, engine::Vector2 centre, float yaw) {
        engine::SceneObject& o = world.CreateObject(name, &canvas->GetTransform(), false);
        auto& rect = o.AddComponent<engine::RectTransform>();
        // Both anchors sit in the same corner, so the anchored position is a plain offset from it
        // and the two arrows, 680 apart and 200 wide, cannot overlap.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 150});
        rect.SetAnchoredPosition(centre);
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        auto& rotate = o.AddComponent<RotateOnClick>();
        rotate.m_objectToRotate.Reset(&table->GetTransform());
        rotate.m_eulerAngles = {0.0f, yaw, 0.0f};
        rotate.m_duration = kDuration;
        auto& unlock = o.AddComponent<SetInteractableOnRotationComplete>();
        unlock.m_rotateToTarget.Reset(turner);
        unlock.m_valueToSet = true;
        o.SetActive(true);
        return button;
    }

    // Puts the finger down in one frame and lifts it in the next, so that begin and end are seen
    // separately. A turn started by the swipe is already running on return, and one that was
    // running before has moved on by two frames.
    void Swipe(engine::Vector2 from, engine::Vector2 to) {
        input.TouchBegin(0, from);
        world.Step(kDt);
        input.TouchEnd(0, to);
        world.Step(kDt);
    }
    // Steps until the running turn is over (or a second has passed).
    void FinishTurn() {
        // The bound keeps a turn that never ends from hanging the test; the assertions after the
        // call then fail instead. With no turn running, no frame is stepped.
        for (int i = 0; i < 20 && turner->IsRotating(); ++i) world.Step(kDt);
    }
    engine::Quaternion TableRotation() const { return table->GetTransform().Rotation(); }
    // Counts the props' own active flags, whatever the state of their parents.
    int ActiveProps(int chapter) const {
        int n = 0;
        for (engine::SceneObject* prop : props[static_cast<std::size_t>(chapter)])
            n += prop->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Must stay ahead of the driver and the input system: members are initialised in the order of
    // declaration, and both are set up from the world.
    engine::testing::TestWorld world;
    engine::testing::UiDriver ui{world};
    engine::InputSystem& input = engine::InputSystem::Get(world);
    engine::SceneObject* table = nullptr;
    RotateToTarget* turner = nullptr;
    DioramaManager* diorama = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    SwipeToRotate* swipe = nullptr;
    // The pointers do not own the props; the objects are created by the world.
    std::array<std::vector<engine::SceneObject*>, 5> props;
    int completions = 0;
    // Starts at no rotation, so a completion that never came cannot pass for one at the 72 degree
    // target.
    engine::Quaternion atCompletion = engine::Identity();
};

TEST_F(DioramaTest, SwipeOfExactlyTheThresholdHidesThePropsLocksTheArrowsAndTurnsOnce) {
    // From x 300 to x 100 is exactly 200, the value of m_swipeThreshold, so the limit itself must
    // count as a swipe.
    Swipe({300, 500}, {100, 500});
    for (int c = 0; c < 5; ++c) EXPECT_EQ(ActiveProps(c), 0) << "chapter " << c;
    EXPECT_FALSE(left->interactable);
    EXPECT_FALSE(right->interactable);
    EXPECT_FALSE(swipe->Enabled());
    EXPECT_TRUE(turner->IsRotating());

    const engine::Quaternion target = engine::AngleAxis(kStep, kUp);  // a swipe to the left
    FinishTurn();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SameRotation(atCompletion, target));
    EXPECT_TRUE(SameRotation(TableRotation(), target));
    EXPECT_TRUE(swipe->Enabled());
    EXPECT_TRUE(left->interactable);
    EXPECT_TRUE(right->interactable);
    // Further frames after the end show that completion is announced once per turn and that the
    // table stays put.
    world.StepFrames(5, kDt);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(std::isnan(TableRotation().w));
}

TEST_F(DioramaTest, TurnMovesAlongTheWayAndAPauseHoldsIt) {
    ASSERT_TRUE(ui.Click(*right)) << ui.LastFailure();
    world.StepFrames(3, kDt);  // the third frame shows 0.2 of its 0.5 s
    const engine::Quaternion midway = TableRotation();
    // 0.2 / 0.5 = 0.4 of the way, which is -28.8 of the -72 degrees. The first frame shows the
    // start, so three frames have shown only two steps of time.
    EXPECT_TRUE(SameRotation(midway, engine::AngleAxis(-kStep * 0.4f, kUp)));

    engine::Time::SetTimeScale(0.0f);
    world.Step(kDt);  // shows the time counted up to the pause
    const engine::Quaternion held = TableRotation();
    // The frame's own 0.1 s was counted before the scale went to 0, so this step still moves the
    // table to 0.3 / 0.5 = 0.6, or -43.2 degrees. Only the frames after it hold still.
    EXPECT_TRUE(SameRotation(held, engine::AngleAxis(-kStep * 0.6f, kUp)));
    world.StepFrames(10, kDt);
    EXPECT_TRUE(SameRotation(TableRotation(), held));
    EXPECT_EQ(completions, 0);

    engine::Time::SetTimeScale(1.0f);
    FinishTurn();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SameRotation(TableRotation(), engine::AngleAxis(-kStep, kUp)));
}

TEST_F(DioramaTest, SecondArrowClickMidTurnAddsAWholeStep) {
    ASSERT_TRUE(ui.Click(*left)) << ui.LastFailure();
    world.StepFrames(3, kDt);
    ASSERT_TRUE(turner->IsRotating());
    // The new turn has to build on the target of the running one, 72 + 72 = 144. Building on the
    // rotation reached so far would leave the table between two chapters.
    ASSERT_TRUE(ui.Click(*left)) << ui.LastFailure();
    FinishTurn();
    EXPECT_EQ(completions, 1);  // the first turn was taken over by the second
    EXPECT_TRUE(SameRotation(TableRotation(), engine::AngleAxis(2.0f * kStep, kUp)));
}

TEST_F(DioramaTest, SwipeDuringAnArrowTurnAlsoAddsAWholeStep) {
    ASSERT_TRUE(ui.Click(*left)) << ui.LastFailure();
    world.StepFrames(2, kDt);
    // Two frames of the arrow's turn have passed and the swipe takes two more, so the table is
    // still moving when the finger lifts. As with a second click, the step is added to the old
    // target and completion comes once.
    Swipe({300, 500}, {100, 500});
    ASSERT_TRUE(turner->IsRotating());
    FinishTurn();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SameRotation(TableRotation(), engine::AngleAxis(2.0f * kStep, kUp)));
}

TEST_F(DioramaTest, TurnOfNoLengthLandsInItsFirstFrame) {
    const engine::Quaternion target = engine::AngleAxis(30.0f, kUp);
    // With a duration of 0 the share of elapsed time would be 0 / 0, hence the NaN check below.
    // The turn must go straight to its target and still announce completion.
    turner->Rotate(engine::Identity(), target, 0.0f);
    world.Step(kDt);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(turner->IsRotating());
    EXPECT_TRUE(SameRotation(TableRotation(), target));
    EXPECT_FALSE(std::isnan(TableRotation().x));
}

struct SwipeCase {
    const char* name;
    engine::Vector2 from, to;
    float turnedBy;  // 0: no turn
};

TEST_F(DioramaTest, SwipeDirectionAndLength) {
    // The cases run one after another on the same table, so its rotation carries over: 72, then 0,
    // then -72, where the last case leaves it. Length is measured in both directions: the straight
    // downward swipe is 250 long without moving sideways. The last case is 199 long, one short of
    // the threshold.
    const SwipeCase cases[] = {
        {"left, exactly the threshold", {300, 500}, {100, 500}, kStep},
        {"right", {100, 500}, {400, 500}, -kStep},
        {"straight down counts as right", {300, 800}, {300, 550}, -kStep},
        {"shorter than the threshold", {300, 500}, {101, 500}, 0.0f},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the props hidden by the previous case, so that four active ones at the end
        // prove that nothing was hidden.
        diorama->ShowChapterOne();
        const engine::Quaternion before = TableRotation();
        const int completed = completions;
        Swipe(c.from, c.to);
        FinishTurn();
        if (c.turnedBy == 0.0f) {
            EXPECT_EQ(completions, completed);
            EXPECT_TRUE(swipe->Enabled());
            EXPECT_EQ(ActiveProps(0), 4);
        } else {
            EXPECT_EQ(completions, completed + 1);
        }
        // A turnedBy of 0 gives the identity, so the same check also shows that a swipe that was
        // too short left the table alone.
        EXPECT_TRUE(SameRotation(TableRotation(), before * engine::AngleAxis(c.turnedBy, kUp)));
        world.Step(kDt);  // the ended touch goes
    }
}

TEST_F(DioramaTest, OnlyTheFirstTouchAndOnlyItsEndCount) {
    input.TouchBegin(0, {500, 500});
    world.Step(kDt);
    input.TouchBegin(1, {300, 500});
    world.Step(kDt);
    // The second finger travels 300, which would be enough for a turn, but only finger 0 counts.
    input.TouchEnd(1, {0, 500});
    world.Step(kDt);
    EXPECT_FALSE(turner->IsRotating());
    // Finger 0 is now 400 from its start and past the threshold, yet the turn waits until the
    // finger is lifted.
    input.TouchMove(0, {100, 500});
    world.Step(kDt);
    EXPECT_FALSE(turner->IsRotating());  // a move is not an end
    input.TouchEnd(0, {100, 500});
    world.Step(kDt);
    EXPECT_TRUE(turner->IsRotating());
}

TEST_F(DioramaTest, TouchThatBeganBeforeTheSwipeWasArmedDoesNotTurn) {
    Swipe({300, 500}, {100, 500});  // leaves a start position behind
    FinishTurn();
    // While disabled, the swipe does not see the touch begin at 900. When it is enabled again, the
    // only start it could still hold is the old one at 300.
    swipe->SetEnabled(false);
    input.TouchBegin(0, {900, 500});
    world.Step(kDt);
    swipe->SetEnabled(true);
    // Measured from the stale start (300 to 100) or from the real one (900 to 100), this would
    // reach the threshold. It must be dropped because its beginning was not seen, and completions
    // stays at the 1 of the first swipe.
    input.TouchEnd(0, {100, 500});
    world.Step(kDt);
    EXPECT_FALSE(turner->IsRotating());
    EXPECT_TRUE(swipe->Enabled());
    EXPECT_EQ(completions, 1);
}

TEST_F(DioramaTest, ShowingAChapterHidesTheOthersAndSkipsWhatIsMissing) {
    diorama->ShowChapterThree();
    // Chapter THREE has index 2: its four props are active and the other chapters have none.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(ActiveProps(c), c == 2 ? 4 : 0) << "chapter " << c;
    diorama->HideChapter(Chapter::THREE);
    EXPECT_EQ(ActiveProps(2), 0);
    diorama->ShowChapterOne();
    EXPECT_EQ(ActiveProps(0), 4);
    EXPECT_EQ(ActiveProps(2), 0);
}

TEST_F(DioramaTest, RecordsBeyondTheChaptersAreIgnoredAndMissingOnesLeaveChaptersWithout) {
    // Makes a manager whose records have level buttons and discs unset, and with withUnset the
    // selection circle too. Showing and hiding must pass over unset references and still handle
    // the ones that are set.
    auto build = [&](std::size_t records, bool withUnset) -> DioramaManager& {
        engine::SceneObject& o = world.CreateObject("Short", nullptr, false);
        auto& manager = o.AddComponent<DioramaManager>();
        for (std::size_t i = 0; i < records; ++i) {
            LocationSelectComponents record;
            record.m_trekhaul.Reset(&world.CreateObject("Camper" + std::to_string(i)));
            if (!withUnset) record.m_selectionCircle.Reset(&world.CreateObject("Ring" + std::to_string(i)));
            manager.m_locationSelectComponents.push_back(record);
        }
        o.SetActive(true);
        return manager;
    };
    DioramaManager& shortList = build(3, true);
    // Chapter five would be index 4 in a list of three records, so the manager has to check the
    // length of the list before it reads.
    shortList.ShowChapterFive();  // no props of its own: only the others go
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(shortList.m_locationSelectComponents[i].m_trekhaul->ActiveSelf()) << i;
    shortList.ShowChapterTwo();
    EXPECT_TRUE(shortList.m_locationSelectComponents[1].m_trekhaul->ActiveSelf());

    DioramaManager& longList = build(6, false);
    // The sixth record, index 5, belongs to no chapter, so even hiding all chapters leaves its
    // props active, while index 4, chapter five, is hidden.
    longList.HideAllChapters();
    EXPECT_FALSE(longList.m_locationSelectComponents[4].m_selectionCircle->ActiveSelf());
    EXPECT_TRUE(longList.m_locationSelectComponents[5].m_trekhaul->ActiveSelf());
    EXPECT_TRUE(longList.m_locationSelectComponents[5].m_selectionCircle->ActiveSelf());
}

// ---- the return to the diorama ----------------------------------------------------------------

// clang-format off
const char* kDioramaScene = R"({"objects": [
  {"id": 1, "name": "Table", "rotation": {"x": 0, "y": 10, "z": 0},
   "components": [{"id": 2, "type": "Zorbel.UI.LocationSelect.RotateToTarget"}]},
  {"id": 10, "name": "Chapter1", "parent": 1}, {"id": 11, "name": "Chapter2", "parent": 1},
  {"id": 12, "name": "Chapter3", "parent": 1}, {"id": 13, "name": "Chapter4", "parent": 1},
  {"id": 14, "name": "Chapter5", "parent": 1},
  {"id": 20, "name": "Diorama", "components": [
    {"id": 21, "type": "Zorbel.UI.LocationSelect.DioramaManager", "fields": {"m_locationSelectComponents": [
      {"m_levelButtons": {"ref": 10}}, {"m_levelButtons": {"ref": 11}}, {"m_levelButtons": {"ref": 12}},
      {"m_levelButtons": {"ref": 13}}, {"m_levelButtons": {"ref": 14}}]}},
    {"id": 22, "type": "Zorbel.UI.LocationSelect.ShowAndOrientToLastSelectedChapter", "fields": {
      "m_dioramaManager": {"ref": 21}, "m_objectToRotate": {"ref": 1}, "m_eulerAngle": {"x": 0, "y": 72, "z": 0}}}]}
]})";
// clang-format on

class ReturnToDioramaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        LastSelectedChapter::ResetForTests();
        RegisterAll();
        engine::ProjectSettings settings;
        // Load asks for scenes by bare name, so the paths listed here and the files added below
        // must agree with each other and with that name.
        settings.scenes = {"scenes/Diorama.scene.json", "scenes/Overview.scene.json"};
        content.SetSettings(settings);
        content.AddFile("scenes/Diorama.scene.json", kDioramaScene);
        content.AddFile("scenes/Overview.scene.json", R"({"objects": [{"id": 1, "name": "Overview"}]})");
    }
    void TearDown() override {
        LastSelectedChapter::ResetForTests();
        Globals::ResetForTests();
    }

    // Steps once after the load, so that the checks see the scene after its components have had a
    // frame to run.
    void Load(const char* scene) {
        scenes.LoadScene(scene);
        world.Step();
    }
    // Relies on Find passing over inactive objects: a chapter that the manager has hidden drops
    // out of the list.
    std::vector<std::string> ActiveChapters() const {
        std::vector<std::string> out;
        for (int c = 1; c <= 5; ++c)
            if (world.Find("Table/Chapter" + std::to_string(c))) out.push_back("Chapter" + std::to_string(c));
        return out;
    }
    engine::Quaternion TableRotation() const { return world.Find("Table")->GetTransform().Rotation(); }

    engine::testing::TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    engine::testing::UiDriver ui{world};
};

// Goes through the whole round trip: open the diorama with no choice made, choose a chapter by
// clicking a level button, leave for another scene and come back.
TEST_F(ReturnToDioramaTest, TableTurnsStraightToTheChosenChapter) {
    Load("Diorama");
    ASSERT_NE(world.Find("Table"), nullptr);
    EXPECT_TRUE(SameRotation(TableRotation(), engine::Euler(0, 10, 0)));  // as authored before any choice
    EXPECT_EQ(ActiveChapters().size(), 5u);

    engine::SceneObject& canvas = world.CreateObject("Canvas", nullptr, false);
    canvas.AddComponent<engine::Canvas>();
    canvas.SetActive(true);
    engine::SceneObject& levelButton = world.CreateObject("Level 3-1", &canvas.GetTransform(), false);
    levelButton.AddComponent<engine::RectTransform>().SetSizeDelta({200, 100});
    levelButton.AddComponent<engine::Image>();
    auto& button = levelButton.AddComponent<engine::Button>();
    levelButton.AddComponent<SetLastSelectedChapterOnClick>().m_chapter = Chapter::THREE;
    levelButton.SetActive(true);
    ASSERT_TRUE(ui.Click(button)) << ui.LastFailure();
    ASSERT_NE(LastSelectedChapter::Instance(), nullptr);
    EXPECT_TRUE(LastSelectedChapter::Instance()->IsModified());

    // Going through another scene makes the second load build the diorama afresh, so the chapter
    // can only come from the singleton that lived through both loads.
    Load("Overview");
    Load("Diorama");
    // Chapter THREE is two steps from the first, 2 * 72 = 144, applied on top of the authored 10
    // degrees. It is already there after the one frame of Load, with no animated turn.
    EXPECT_TRUE(SameRotation(TableRotation(), engine::Euler(0, 10, 0) * engine::Euler(0, 144, 0)));
    EXPECT_EQ(ActiveChapters(), std::vector<std::string>{"Chapter3"});
}

TEST_F(ReturnToDioramaTest, ChapterIsRememberedOnlyWhileTheButtonIsEnabled) {
    // After the reset in SetUp the first call has to create the singleton, since no scene contains
    // one.
    LastSelectedChapter* last = LastSelectedChapter::Instance();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetSceneObject().Name(), "Last Selected Chapter (Singleton)");
    // The value alone cannot tell "chapter one was chosen" from "nothing was chosen"; IsModified
    // makes that difference.
    EXPECT_EQ(last->Value(), Chapter::ONE);
    EXPECT_FALSE(last->IsModified());

    engine::SceneObject& o = world.CreateObject("Level");
    auto& button = o.AddComponent<engine::Button>();
    auto& remember = o.AddComponent<SetLastSelectedChapterOnClick>();
    remember.m_chapter = Chapter::FOUR;
    remember.SetEnabled(false);
    // Fires the button's event directly, so the click is certain to arrive and only the disabled
    // component can be the reason that nothing is stored.
    button.onClick.Invoke();
    EXPECT_FALSE(last->IsModified());
    remember.SetEnabled(true);
    button.onClick.Invoke();
    EXPECT_EQ(last->Value(), Chapter::FOUR);
    EXPECT_TRUE(last->IsModified());
    // Storing a chapter must reuse the singleton and not replace it.
    EXPECT_EQ(LastSelectedChapter::Instance(), last);
}

}  // namespace
