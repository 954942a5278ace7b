/*
 * Checks engine::Instantiate, which copies a live object, a component's object or a loaded
 * template, along with its children. The fixture opens the content folder and builds an original
 * whose references point both inside and outside its own tree, so tests can see which are
 * redirected to the copy and which are kept. The shared call log shows when lifecycle calls of the
 * copies run. Other tests cover placement and scene choice, and the refusal to copy an
 * unregistered component type.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/test_world.h"
#include "tests/engine/content/content_test_types.h"

namespace {

using content_test::Door;
using content_test::Level;
using content_test::Marker;
using engine::Content;
using engine::SceneObject;
using engine::Vector3;
using engine::testing::TestWorld;

// Left out of registration on purpose; the last test needs a component type the registry does not
// know.
class Unregistered : public engine::Component {};

class InstantiateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_test::RegisterContentTestTypes();
        // The log is shared by the whole program, so entries from an earlier test must go before
        // this one compares it.
        content_test::Calls().clear();
        ASSERT_TRUE(content.Open(content_test::FixtureFolder()));
    }

    // A root "door" with a child "lid": the root's door refers to the lid's door (inside), to an
    // outside object and to an asset; its event calls the lid (inside) and has a run-time listener.
    SceneObject& MakeOriginal() {
        // Both objects are created inactive so that labels, references and event calls are set
        // before their components wake.
        SceneObject& root = world.CreateObject("door", nullptr, false);
        SceneObject& lid = world.CreateObject("lid", &root.GetTransform(), false);
        Door& rootDoor = root.AddComponent<Door>();
        rootDoor.m_label = "root";
        Door& lidDoor = lid.AddComponent<Door>();
        lidDoor.m_label = "lid";
        rootDoor.m_partner = &lidDoor;
        rootDoor.m_target = &outside;
        rootDoor.m_level = content.LoadAsset<Level>("Levels/One");
        rootDoor.m_speed = 7.0f;
        // Two kinds of listener on one event: this call is stored as target, method name and
        // argument, while the listener added next is a closure over the fixture. The copy test
        // expects the first to be carried over and the second not.
        rootDoor.m_onOpen.AddPersistentCall(&lidDoor, "SetLabel", engine::MethodArg::String("called"));
        rootDoor.m_onOpen.AddListener(std::function<void()>([this] { ++runtimeCalls; }), &rootDoor);
        // The child is switched on while its parent is still off, so switching the root on
        // afterwards brings up the finished pair together.
        lid.SetActive(true);
        root.SetActive(true);
        root.AddComponent<Marker>();  // added at run time
        root.GetTransform().SetPosition(Vector3(5, 0, 0));
        // Drops the entries written while the original woke, so later comparisons see calls made
        // after this point.
        content_test::Calls().clear();
        return root;
    }

    // Declaration order matters: content and outside are initialised from world, so world must
    // come first. It is also destroyed last.
    TestWorld world;
    Content& content = Content::Get(world);
    SceneObject& outside = world.CreateObject("outside");
    int runtimeCalls = 0;
};

TEST_F(InstantiateTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    SceneObject& original = MakeOriginal();
    Door& originalDoor = *original.GetComponent<Door>();
    originalDoor.m_speed = 9.0f;  // the current value is copied, not the first one

    SceneObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "door(Clone)");
    // The child comes along although just the root was passed in.
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    SceneObject& copyLid = copy->GetTransform().GetChild(0)->GetSceneObject();
    Door* copyDoor = copy->GetComponent<Door>();
    ASSERT_NE(copyDoor, nullptr);
    EXPECT_NE(copyDoor, &originalDoor);
    EXPECT_FLOAT_EQ(copyDoor->m_speed, 9.0f);
    EXPECT_EQ(copyDoor->m_partner.Get(), copyLid.GetComponent<Door>());  // inside: remapped
    EXPECT_EQ(copyDoor->m_target.Get(), &outside);                       // outside: kept
    EXPECT_EQ(copyDoor->m_level.Get(), originalDoor.m_level.Get());      // assets are shared
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);                    // run-time component
    EXPECT_NEAR(copy->GetTransform().Position().x, 5.0f, 1e-5);

    // The persistent call now targets the copy's lid; the run-time listener stayed behind.
    EXPECT_EQ(copyDoor->m_onOpen.ListenerCount(), 0u);
    // The stored argument makes SetLabel write "called". If the call were still bound to the
    // original lid, that label would change instead, which the check on the original rules out.
    copyDoor->m_onOpen.Invoke();
    EXPECT_EQ(copyLid.GetComponent<Door>()->m_label, "called");
    EXPECT_EQ(original.GetTransform().GetChild(0)->GetSceneObject().GetComponent<Door>()->m_label, "lid");
    EXPECT_EQ(runtimeCalls, 0);
}

TEST_F(InstantiateTest, AwakeAndOnEnableRunInsideTheCallAndStartNextFrame) {
    SceneObject& original = MakeOriginal();
    engine::Instantiate(original);
    // Each object finishes Awake and OnEnable before its child begins, parent first. No Start is
    // listed, because none may run inside the call.
    EXPECT_EQ(content_test::Calls(),
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "lid.Awake", "lid.OnEnable"}));
    content_test::Calls().clear();
    // The original has not been stepped yet either, so this one step starts four doors: the
    // original pair first, then the copied pair.
    world.Step();
    // The original started too; the copies start in the same phase.
    EXPECT_EQ(content_test::Calls(),
              (std::vector<std::string>{"root.Start", "lid.Start", "root.Start", "lid.Start"}));
}

// Passing a component copies the whole object it sits on, then returns the counterpart of that
// component. The "(Clone)" name shows that the result belongs to the new object.
TEST_F(InstantiateTest, ComponentCopyReturnsTheMatchingComponent) {
    SceneObject& original = MakeOriginal();
    Marker& marker = *original.GetComponent<Marker>();
    Marker* copied = engine::Instantiate(marker);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &marker);
    EXPECT_EQ(copied->GetSceneObject().Name(), "door(Clone)");
}

TEST_F(InstantiateTest, PlacementUnderAParentAndIntoScenes) {
    SceneObject& original = MakeOriginal();
    SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition(Vector3(0, 10, 0));
    // Moves the parent out of the active scene, so the scene check below can tell inheriting the
    // parent's scene from using the active one.
    world.DontDestroyOnLoad(&parent);

    // Under a parent: the original's local pose, and the parent's scene.
    SceneObject* child = engine::Instantiate(original, &parent.GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &parent.GetTransform());
    // The original's pose (5, 0, 0) is taken as local to a parent at (0, 10, 0), which puts the
    // child at a world height of 0 + 10.
    EXPECT_NEAR(child->GetTransform().Position().y, 10.0f, 1e-5);
    EXPECT_EQ(child->SceneId(), engine::World::kPersistentScene);

    // A world pose given explicitly; the active scene otherwise.
    const engine::Quaternion turned = engine::Euler(0, 90, 0);
    // The explicit pose replaces the original's (5, 0, 0), and with no parent given the copy
    // belongs to the active scene.
    SceneObject* placed = engine::Instantiate(original, Vector3(1, 2, 3), turned);
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(placed->GetTransform().Position().z, 3.0f, 1e-5);
    EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(placed->SceneId(), world.ActiveSceneId());
}

TEST_F(InstantiateTest, TemplateCopiesAreIndependentAndTyped) {
    // The reference is typed by component, so Instantiate hands back the copy's Door directly
    // instead of its SceneObject.
    engine::TemplateRef<Door> crate(content.LoadTemplate("Crate"));
    ASSERT_TRUE(crate);
    Door* a = engine::Instantiate(crate, Vector3(0, 0, 4), engine::Quaternion(1, 0, 0, 0));
    Door* b = engine::Instantiate(crate);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetSceneObject().Name(), "Crate(Clone)");
    EXPECT_NEAR(a->GetTransform().Position().z, 4.0f, 1e-5);
    EXPECT_NEAR(b->GetTransform().Position().y, 0.5f, 1e-5);  // the template's own pose
    // Each copy's references point into that copy.
    EXPECT_EQ(a->m_target.Get(), &a->GetSceneObject());
    EXPECT_EQ(b->m_target.Get(), &b->GetSceneObject());
    EXPECT_EQ(a->m_partner->GetSceneObjectPtr()->GetTransform().Parent(), &a->GetTransform());
    // Four entries per copy, in the order the copies were made. The log was last cleared in SetUp,
    // so this also shows that loading the template wakes nothing.
    EXPECT_EQ(content_test::Calls(),
              (std::vector<std::string>{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable",
                                        "crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
}

TEST_F(InstantiateTest, UnregisteredComponentTypeMakesNothing) {
    SceneObject& original = world.CreateObject("odd");
    original.AddComponent<Unregistered>();
    // Taken after "odd" exists, so an equal count afterwards means the refused copy left no
    // half-built object in the world.
    const std::size_t before = world.ObjectCount();
    EXPECT_EQ(engine::Instantiate(original), nullptr);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "not registered"));
}

}  // namespace
