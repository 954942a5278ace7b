/*
 * Checks when the engine calls a component's lifecycle methods, in which order, and what happens
 * when those calls change or destroy the objects being walked. Probe components append their calls
 * to the shared g_log and then run an optional hook, through which a test acts from inside a
 * callback. A typical test builds objects, adds probes with AddProbe, clears the log of the setup
 * calls, triggers one change or steps the world, and compares the log with the exact sequence
 * expected. Engine handles (Ref) are used to see whether an object is gone, since a plain
 * reference cannot tell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::testing::TestWorld;

// Holds strings rather than pointers to probes, so entries stay readable after the probe that
// wrote them is destroyed.
std::vector<std::string> g_log;

// Records every lifecycle call as "name.Call".
class Probe : public Component {
  public:
    std::string id;
    // Each hook runs inside its callback, after the entry is logged. Calls that the hook sets off
    // therefore appear later in g_log than the callback they came from.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    // Update is counted here and not logged, which is why the expected logs hold no Update entries
    // even after several frames.
    int updates = 0;
    engine::DestroyReason reasonSeen = engine::DestroyReason::Destroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    // The reason is read and the entry written before the hook, because the hook may destroy the
    // whole object; nothing of the probe is read after the hook returns.
    void OnDestroy() override {
        reasonSeen = GetDestroyReason();
        g_log.push_back(id + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
    void OnApplicationFocus(bool f) override { g_log.push_back(id + (f ? ".Focus" : ".Blur")); }

  private:
    void Note(const char* what, const std::function<void(Probe&)>& hook) {
        g_log.push_back(id + "." + what);
        if (hook) hook(*this);
    }
};

class Companion : public Component {};
// Awake runs while the component is being added, so sawCompanion becomes true only if the required
// Companion was already on the object by then.
class NeedsCompanion : public Component {
  public:
    using RequiredComponents = engine::Requires<Companion>;
    bool sawCompanion = false;
    void Awake() override { sawCompanion = GetComponent<Companion>() != nullptr; }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The log is global, so entries left by an earlier test in the same process would otherwise
    // show up in this one.
    void SetUp() override { g_log.clear(); }
    Probe& AddProbe(SceneObject& o, const std::string& id, bool enabled = true) {
        // Add to an inactive holder so that the id is set before Awake.
        auto p = std::make_unique<Probe>();
        // The id and the enabled flag are set while the probe belongs to no object yet. On an
        // active object AddComponent calls Awake, and OnEnable if enabled, before it returns, and
        // those entries already need the id.
        p->id = id;
        p->SetEnabled(enabled);
        return static_cast<Probe&>(o.AddComponent(std::move(p)));
    }
    TestWorld world;
};

TEST_F(LifecycleTest, TreeActivationRunsAwakeAndOnEnableParentsFirstThenStartNextStep) {
    SceneObject& root = world.CreateObject("root", nullptr, false);
    SceneObject& child = world.CreateObject("child", &root.GetTransform());
    AddProbe(root, "r1");
    AddProbe(root, "r2");
    AddProbe(child, "c");
    EXPECT_TRUE(g_log.empty());
    // Up to here the child is inactive through its root, so adding probes called nothing. The
    // cascade now finishes Awake and OnEnable on one component before it turns to the next, and
    // finishes the root's components before the child's. Start waits for the next step.
    root.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r1.Awake", "r1.OnEnable", "r2.Awake", "r2.OnEnable",
                                               "c.Awake", "c.OnEnable"}));
    g_log.clear();
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r1.Start", "r2.Start", "c.Start"}));
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakensBeforeReturningAndAddsRequiredFirst) {
    SceneObject& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    auto& needs = o.AddComponent<NeedsCompanion>();
    EXPECT_TRUE(needs.sawCompanion);
    // Index 0 is the probe and index 1 the Companion, which puts NeedsCompanion behind the
    // component it requires.
    EXPECT_EQ(o.ComponentAt(1), o.GetComponent<Companion>());
    EXPECT_EQ(p.updates, 0);
}

TEST_F(LifecycleTest, DisabledComponentAwakensButStartsOnlyOnceEnabled) {
    SceneObject& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p", false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake"}));
    world.StepFrames(2);
    EXPECT_FALSE(p.HasStarted());
    EXPECT_EQ(p.updates, 0);
    // OnEnable comes within this call, but Start waits for the next step, which then also gives
    // the first Update; hence one update after three frames.
    p.SetEnabled(true);
    EXPECT_EQ(g_log.back(), "p.OnEnable");
    world.Step();
    EXPECT_TRUE(p.HasStarted());
    EXPECT_EQ(p.updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    SceneObject& o = world.CreateObject("o");
    auto& spawner = AddProbe(o, "spawner");
    Probe* added = nullptr;
    spawner.onUpdate = [&](Probe& self) {
        // The check on added keeps the spawner, whose Update runs again in the second step, from
        // adding another probe.
        if (!added) added = &AddProbe(self.GetSceneObject(), "late");
    };
    world.Step();
    ASSERT_NE(added, nullptr);
    // A component added in the middle of a frame gets neither Start nor Update in that frame; the
    // second step gives it both.
    EXPECT_FALSE(added->HasStarted());
    EXPECT_EQ(added->updates, 0);
    world.Step();
    EXPECT_TRUE(added->HasStarted());
    EXPECT_EQ(added->updates, 1);
}

TEST_F(LifecycleTest, SetActiveCascadesThroughTheSubtreeAndSkipsInactiveChildren) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", &root.GetTransform());
    SceneObject& hidden = world.CreateObject("hidden", &root.GetTransform(), false);
    AddProbe(child, "c");
    AddProbe(hidden, "h");
    world.Step();
    g_log.clear();
    // Only c is told: hidden is inactive by its own flag, so h was not awakened and has nothing to
    // disable. The child's own flag stays true, which is what lets the root bring it back below.
    root.SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    g_log.clear();
    root.SetActive(true);
    // No second Awake: a component is awakened once, and reactivation brings OnEnable alone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, SetActiveFalseInsideAwakeStopsTheCascadeAndResumesLater) {
    SceneObject& root = world.CreateObject("root", nullptr, false);
    auto& first = AddProbe(root, "first");
    AddProbe(root, "second");
    // Deactivating the object from the first Awake means that the first component misses its
    // OnEnable and the second is not awakened at all.
    first.onAwake = [](Probe& self) { self.GetSceneObject().SetActive(false); };
    root.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first.Awake"}));
    first.onAwake = nullptr;
    g_log.clear();
    root.SetActive(true);
    // The second activation picks up what the first left undone: first has had its Awake and gets
    // OnEnable, while second gets both calls.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first.OnEnable", "second.Awake", "second.OnEnable"}));
    world.Step();
    EXPECT_TRUE(first.HasStarted());
}

TEST_F(LifecycleTest, SetActiveInsideADispatchTakesEffectAtOnce) {
    SceneObject& target = world.CreateObject("target");
    auto& p = AddProbe(target, "t");
    SceneObject& listenerObj = world.CreateObject("listener");
    auto& listener = AddProbe(listenerObj, "l");
    engine::Event<> e;
    // The listeners run in the order they were added. This one must have finished the whole
    // deactivation, OnDisable included, before the next one looks at the target.
    e.AddListener([&] { target.SetActive(false); }, &listener);
    e.AddListener([&] { g_log.push_back(target.ActiveInHierarchy() ? "still-active" : "inactive"); },
                  &listener);
    g_log.clear();
    e.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.OnDisable", "inactive"}));
    EXPECT_FALSE(p.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveOwnerStillReceivesEventsButDestroyedOwnerDoesNot) {
    SceneObject& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    int calls = 0;
    engine::Event<> e;
    e.AddListener([&] { ++calls; }, &p);
    // Being inactive does not silence an owner, so this Invoke counts. Once the owner is destroyed
    // its listener is skipped, and the count stays at 1.
    o.SetActive(false);
    e.Invoke();
    EXPECT_EQ(calls, 1);
    world.Destroy(&o);
    world.Step();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    SceneObject& o = world.CreateObject("o");
    SceneObject& child = world.CreateObject("child", &o.GetTransform());
    auto& p = AddProbe(o, "p");
    AddProbe(child, "c");
    engine::Ref<Probe> handle(&p);
    engine::Ref<SceneObject> childHandle(&child);
    world.Step();
    g_log.clear();
    world.Destroy(&o);
    // Until the frame ends the object is fully usable: the handle still resolves and no callback
    // has run.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(g_log.empty());
    world.Step();
    // The whole tree is disabled first and only then told OnDestroy, parents before children in
    // both passes, so the parent's OnDestroy comes after the child's OnDisable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(handle.IsDestroyed());
}

TEST_F(LifecycleTest, DestroyImmediateAndDelayedDestroy) {
    SceneObject& now = world.CreateObject("now");
    SceneObject& later = world.CreateObject("later");
    engine::Ref<SceneObject> nowRef(&now), laterRef(&later);
    world.DestroyImmediate(&now);
    EXPECT_FALSE(nowRef);
    world.Destroy(&later, 0.1f);
    // Four steps of 0.02 s make 0.08 s, short of the 0.1 s delay; the fifth step reaches it and
    // the object goes in that frame.
    world.StepFrames(4, 0.02f);
    EXPECT_TRUE(laterRef);
    world.Step(0.02f);
    EXPECT_FALSE(laterRef);
}

// The object was inactive from its creation, so its probe had no Awake, and a component without
// Awake is destroyed without OnDisable or OnDestroy.
TEST_F(LifecycleTest, OnDestroyRunsOnlyForAwokenComponents) {
    SceneObject& o = world.CreateObject("o", nullptr, false);
    AddProbe(o, "never");
    world.Destroy(&o);
    world.Step();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& o = world.CreateObject("o");
    auto& a = AddProbe(o, "a");
    AddProbe(o, "b");
    world.Destroy(&a);
    world.Step();
    EXPECT_EQ(o.ComponentCount(), 1u);
    // The remaining component moves down to index 0.
    EXPECT_EQ(static_cast<Probe*>(o.ComponentAt(0))->id, "b");
}

TEST_F(LifecycleTest, QuitNotifiesActiveComponentsThenDestroysWithTheQuitReason) {
    SceneObject& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    SceneObject& off = world.CreateObject("off");
    AddProbe(off, "off");
    // The probe on this object was awakened and has had its OnDisable before the log is cleared.
    // Quit therefore sends it neither the quit notice nor a second OnDisable, just OnDestroy.
    off.SetActive(false);
    world.Step();
    g_log.clear();
    engine::DestroyReason seen = engine::DestroyReason::Destroy;
    // Read in OnDisable to show that the reason is set before the first destruction callback, not
    // just by the time of OnDestroy.
    p.onDisable = [&](Probe& self) { seen = self.GetDestroyReason(); };
    world.Quit();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Quit", "p.OnDisable", "p.OnDestroy", "off.OnDestroy"}));
    EXPECT_EQ(seen, engine::DestroyReason::Quit);
    EXPECT_TRUE(world.HasQuit());
}

TEST_F(LifecycleTest, FocusIsSentOnChangeOnly) {
    SceneObject& o = world.CreateObject("o");
    AddProbe(o, "p");
    g_log.clear();
    // The world starts out focused, so this call changes nothing and sends nothing. The same holds
    // for the second of the two false calls.
    world.SetFocus(true);
    world.SetFocus(false);
    world.SetFocus(false);
    world.SetFocus(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Blur", "p.Focus"}));
}

TEST_F(LifecycleTest, FindByTagNameAndTypeSeeActiveObjectsInCreationOrder) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    for (SceneObject* o : {&a, &b, &c}) o->SetTag("Enemy");
    // Deactivated before its probe is added, so the type search has an earlier but inactive match
    // to pass over: it yields pc by default, and pb when inactive objects are included.
    b.SetActive(false);
    AddProbe(b, "pb");
    AddProbe(c, "pc");
    EXPECT_EQ(world.FindWithTag("Enemy"), &a);
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&a, &c}));
    EXPECT_EQ(world.FindObjectOfType<Probe>()->id, "pc");
    EXPECT_EQ(world.FindObjectOfType<Probe>(true)->id, "pb");
    // An inactive object is not found by name either.
    EXPECT_EQ(world.Find("b"), nullptr);
    SceneObject& child = world.CreateObject("kid", &c.GetTransform());
    EXPECT_EQ(world.Find("c/kid"), &child);
}

TEST_F(LifecycleTest, GetComponentInParentAndChildrenRespectActiveState) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& mid = world.CreateObject("mid", &root.GetTransform());
    SceneObject& leaf = world.CreateObject("leaf", &mid.GetTransform());
    auto& top = AddProbe(root, "top");
    auto& low = AddProbe(leaf, "low");
    // The search upward begins with the object itself, so leaf finds its own probe; mid has none
    // and gets the one on root.
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &low);
    EXPECT_EQ(mid.GetComponentInParent<Probe>(), &top);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 2u);
    // This makes leaf inactive through its parent, so the default search keeps only the probe on
    // root itself. Passing true counts both again.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, DontDestroyOnLoadMovesRootsToThePersistentScene) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", &root.GetTransform());
    // The child cannot leave its root's scene by itself: the call has no effect but a warning.
    // Moving the root takes the child along, which is why the child's scene is the one checked.
    world.DontDestroyOnLoad(&child);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "root objects"));
    world.DontDestroyOnLoad(&root);
    EXPECT_EQ(child.SceneId(), engine::World::kPersistentScene);
    world.DestroySceneObjects(0, engine::DestroyReason::SceneUnload);
    EXPECT_TRUE(root.IsAlive());
}

TEST_F(LifecycleTest, SceneUnloadTellsOnDestroyTheReason) {
    SceneObject& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    engine::Ref<Probe> ref(&p);
    // Starts with a reason other than the expected one, so a match proves that the hook ran and
    // stored it.
    engine::DestroyReason seen = engine::DestroyReason::Quit;
    p.onDisable = [&](Probe& self) { seen = self.GetDestroyReason(); };
    world.DestroySceneObjects(o.SceneId(), engine::DestroyReason::SceneUnload);
    // Empty without a step in between: unloading destroys at once, not at the end of the frame.
    EXPECT_FALSE(ref);
    EXPECT_EQ(seen, engine::DestroyReason::SceneUnload);
}

TEST_F(LifecycleTest, FixedUpdateRunsPerFixedStepAndNotAtTimeScaleZero) {
    struct Fixed : Component {
        int steps = 0;
        float seenDelta = 0;
        // Inside a fixed step deltaTime is the fixed 0.02 s and not the frame's length, as the
        // 0.05 s frame below shows.
        void FixedUpdate() override {
            ++steps;
            seenDelta = engine::Time::deltaTime();
        }
    };
    SceneObject& o = world.CreateObject("o");
    auto& f = o.AddComponent<Fixed>();
    world.Step(0.02f);  // Start runs before the first fixed step of this frame, which it gets
    EXPECT_EQ(f.steps, 1);
    world.Step(0.05f);  // 0.05 s holds two fixed steps of 0.02 s, with 0.01 s left over
    EXPECT_EQ(f.steps, 3);
    EXPECT_FLOAT_EQ(f.seenDelta, 0.02f);
    world.Step(0.01f);  // the remainder completes a fourth
    EXPECT_EQ(f.steps, 4);
    // Fixed steps are fed by scaled time, so the 0.25 s stepped next adds nothing at scale 0.
    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(5, 0.05f);
    EXPECT_EQ(f.steps, 4);
    // The scale is set through a static call and not on this test's world, so it is put back.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, ClockClampsTheScaledDeltaAndKeepsTheUnscaledOne) {
    engine::Time::SetTimeScale(0.5f);
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.0f);
    // The clamp comes before the scale: 1 s is cut to 1/3 s and then halved to about 0.167 s.
    // Scaling first would give 0.5 s, clamped to 1/3 s. The unscaled value keeps the full second.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), (1.0f / 3.0f) * 0.5f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, LayerOutsideTheRangeIsRefused) {
    SceneObject& o = world.CreateObject("o");
    o.SetLayer(5);
    // 31 is the highest layer, so 32 is one past the end. The refusal logs an error and leaves the
    // earlier layer 5 in place.
    o.SetLayer(32);
    EXPECT_EQ(o.Layer(), 5);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "between 0 and 31"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject& off = world.CreateObject("off", nullptr, false);
    SceneObject& o = world.CreateObject("o");
    AddProbe(o, "p");
    g_log.clear();
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable"}));
    // By now o is a child of off, so this would close a loop; SetParent refuses by returning
    // false.
    EXPECT_FALSE(off.GetTransform().SetParent(&o.GetTransform()));
}

// Callbacks that destroy their own object in the middle of a cascade end it there; the cascade
// never touches the freed object or its children.
TEST_F(LifecycleTest, DestroyingTheOwnObjectInsideACascadeEndsTheCascade) {
    struct Case {
        const char* name;
        bool inAwake;  // else in OnDisable
    };
    for (const Case& tc : {Case{"awake", true}, Case{"disable", false}}) {
        SCOPED_TRACE(tc.name);
        g_log.clear();
        // For the Awake case the root starts inactive, so that the hook can be set before Awake
        // runs. For the OnDisable case it starts active, so the probes are awakened and enabled
        // when added.
        SceneObject& root = world.CreateObject("root", nullptr, !tc.inAwake);
        SceneObject& child = world.CreateObject("child", &root.GetTransform());
        auto& first = AddProbe(root, "first");
        AddProbe(root, "second");
        AddProbe(child, "c");
        engine::Ref<SceneObject> rootRef(&root), childRef(&child);
        auto destroySelf = [](Probe& self) { engine::DestroyImmediate(&self.GetSceneObject()); };
        g_log.clear();
        if (tc.inAwake) {
            first.onAwake = destroySelf;
            root.SetActive(true);
            // first is destroyed between its Awake and OnEnable, so it gets OnDestroy without
            // OnDisable. The other two had no Awake yet and stay silent.
            EXPECT_EQ(g_log, (std::vector<std::string>{"first.Awake", "first.OnDestroy"}));
        } else {
            first.onDisable = destroySelf;
            root.SetActive(false);
            // The destruction starts inside first's OnDisable and disables the others itself,
            // without calling OnDisable on first again. The OnDestroy calls follow once the tree
            // is disabled.
            EXPECT_EQ(g_log,
                      (std::vector<std::string>{"first.OnDisable", "second.OnDisable", "c.OnDisable",
                                                "first.OnDestroy", "second.OnDestroy", "c.OnDestroy"}));
        }
        EXPECT_FALSE(rootRef);
        EXPECT_FALSE(childRef);
    }
    // A further frame walks the world's lists, which must hold nothing of the freed objects.
    world.Step();
}

// A child whose OnDestroy destroys its parent at once, and a child that its OnDisable moves out of
// the tree being destroyed, leave no object pointing at freed memory.
TEST_F(LifecycleTest, DestructionCallbacksThatDestroyTheParentOrReparentLeaveNoDanglingLinks) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent.GetTransform());
    AddProbe(parent, "p");
    // The parent's destruction comes back to the child that is already being destroyed, so the
    // child has to be dealt with once and both handles end up empty.
    AddProbe(child, "c").onDestroy = [&](Probe&) { engine::DestroyImmediate(&parent); };
    engine::Ref<SceneObject> parentRef(&parent), childRef(&child);
    world.DestroyImmediate(&child);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentRef);

    SceneObject& root = world.CreateObject("root");
    SceneObject& leaving = world.CreateObject("leaving", &root.GetTransform());
    SceneObject& other = world.CreateObject("other");
    // Moving away during the teardown does not save the object. It is still destroyed with the old
    // root and must also be unlinked from its new parent.
    AddProbe(leaving, "l").onDisable = [&](Probe& self) {
        self.GetTransform().SetParent(&other.GetTransform(), false);
    };
    world.DestroyImmediate(&root);
    EXPECT_EQ(other.GetTransform().ChildCount(), 0);
    // The one object left is other; the first half of the test leaves nothing behind.
    EXPECT_EQ(world.ObjectCount(), 1u);
    world.Step();
}

// A component destroyed on its own, whose OnDisable or OnDestroy destroys its whole object, gets
// each call once and is never touched after its memory went.
TEST_F(LifecycleTest, ComponentWhoseDestructionCallbackDestroysItsObjectGetsEachCallOnce) {
    struct Case {
        const char* name;
        bool inOnDestroy;  // else in OnDisable
        std::vector<std::string> expected;
    };
    // In the first case the object's destruction begins while a is in OnDisable, so b is disabled
    // before either OnDestroy. In the second, a is already in OnDestroy, so b gets both calls
    // after it. Neither sequence repeats a call on a.
    const Case cases[] = {
        {"disable", false, {"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
        {"destroy", true, {"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        SceneObject& o = world.CreateObject("o");
        auto& a = AddProbe(o, "a");
        AddProbe(o, "b");
        auto destroyObject = [](Probe& self) { engine::DestroyImmediate(&self.GetSceneObject()); };
        (tc.inOnDestroy ? a.onDestroy : a.onDisable) = destroyObject;
        engine::Ref<SceneObject> ref(&o);
        g_log.clear();
        world.DestroyImmediate(&a);
        EXPECT_EQ(g_log, tc.expected);
        EXPECT_FALSE(ref);
    }
    world.Step();
}

}  // namespace

namespace {

// What an earlier component's Update does to a later one decides, in the same walk, whether the
// later one gets its Update: the walk looks at the state each component is in when it is reached.
TEST_F(LifecycleTest, ChangesMadeDuringUpdateDecideWhetherALaterComponentUpdatesInTheSameFrame) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&, SceneObject& holder, Probe& later)> change;
        int laterUpdates;  // in the frame of the change
        int laterUpdatesNextFrame;
    };
    // Even a deferred Destroy stops the later component's Update in the same frame, although its
    // memory stays until the frame ends. Disabling and enabling again costs it nothing, as the
    // state counts at the moment the walk arrives.
    const Case cases[] = {
        {"nothing", [](TestWorld&, SceneObject&, Probe&) {}, 1, 1},
        {"disabled", [](TestWorld&, SceneObject&, Probe& p) { p.SetEnabled(false); }, 0, 0},
        {"disabled and enabled again",
         [](TestWorld&, SceneObject&, Probe& p) {
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         1, 1},
        {"its object deactivated",
         [](TestWorld&, SceneObject&, Probe& p) { p.GetSceneObject().SetActive(false); }, 0, 0},
        {"its parent deactivated", [](TestWorld&, SceneObject& h, Probe&) { h.SetActive(false); }, 0, 0},
        {"moved under an inactive parent",
         [](TestWorld& w, SceneObject&, Probe& p) {
             SceneObject& off = w.CreateObject("off", nullptr, false);
             p.GetTransform().SetParent(&off.GetTransform(), true);
         },
         0, 0},
        {"destroyed at the end of the frame", [](TestWorld& w, SceneObject&, Probe& p) { w.Destroy(&p); }, 0,
         0},
        {"destroyed at once", [](TestWorld& w, SceneObject&, Probe& p) { w.DestroyImmediate(&p); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Creation order matters: first is made before child, so that earlier is reached before
        // later in the Update walk.
        SceneObject& first = world.CreateObject("first");
        SceneObject& holder = world.CreateObject("holder");
        SceneObject& child = world.CreateObject("child", &holder.GetTransform());
        Probe& earlier = AddProbe(first, "earlier");
        Probe& later = AddProbe(child, "later");
        int laterUpdates = 0;
        // Counted in a local and not read from the probe's own counter, because some cases destroy
        // the probe before the checks.
        later.onUpdate = [&](Probe&) { ++laterUpdates; };
        world.Step();  // both start
        laterUpdates = 0;
        bool changed = false;
        earlier.onUpdate = [&](Probe&) {
            if (changed) return;
            // The change is made once. In the following frame later may already be gone, and using
            // the reference again would touch freed memory.
            changed = true;
            c.change(world, holder, later);  // `later` is alive until this call returns
        };
        world.Step();
        EXPECT_EQ(laterUpdates, c.laterUpdates);
        laterUpdates = 0;
        world.Step();
        EXPECT_EQ(laterUpdates, c.laterUpdatesNextFrame);
        // The handles are collected first because destroying objects alters the list being walked.
        // A root takes its children along, so their handles turn empty and are skipped. The next
        // case then starts with an empty world, including any object the change created.
        std::vector<engine::Ref<SceneObject>> left;
        for (SceneObject* o : world.Objects()) left.emplace_back(o);
        for (const auto& o : left)
            if (o) world.DestroyImmediate(o.Get());
    }
}

}  // namespace
