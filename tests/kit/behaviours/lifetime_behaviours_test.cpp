/*
 * Checks small components that switch, destroy, copy or keep scene objects, each driven by a
 * delay, a trigger, a tag or a scene change. A test builds objects in the shared world, adds the
 * component, sets its fields and then steps frames, since most effects only show after a step.
 * Scene tests first load a starting scene, because the world's own one raises no unload event.
 * Weak references tell whether an object is gone, and a static counter of Awake calls tells how
 * many copies were made.
 */
#include "kit/behaviours/lifetime_behaviours.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

// A power of two, so summed steps stay exact: 0.5 s is 16 frames with no drift near a deadline.
constexpr float kDt = 1.0f / 32.0f;

class LifetimeBehavioursTest : public KitTest {
  protected:
    engine::SceneManager& scenes = engine::SceneManager::Get(world);

    // Empty scenes "First", "Next" and "Other", with "First" loaded (the world's starting scene is
    // not a loaded one and raises no unload event).
    void AddEmptyScenes() {
        for (const char* name : {"First", "Next", "Other"})
            scenes.AddScene(std::string("scenes/") + name + ".scene.json", R"({"objects": []})");
        Load("First");
    }
    void Load(const char* name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
        // Two frames follow the request so that both the switch and the removal of the old scene's
        // objects are finished when a caller checks its references.
        scenes.LoadScene(name, mode);
        world.Step(kDt);
        world.Step(kDt);
    }
    // A reference to an object marked for destruction stays valid until the end of the frame, so
    // testing the reference alone would report it alive too long.
    bool Alive(const engine::Ref<engine::SceneObject>& ref) const { return ref && !ref->IsDestroying(); }
};

// Counts the copies made of its object (each copy runs Awake).
class AwakeCounter : public engine::Component {
  public:
    // Shared by all instances and not reset by the fixture, so a test sets it to 0 before
    // counting.
    inline static int awoken = 0;

  protected:
    void Awake() override { ++awoken; }
};

struct DelayCase {
    const char* name;
    // The behaviour sits on the host and acts on a separate target, which lets it run even while
    // the target is inactive.
    std::function<void(engine::SceneObject& host, engine::SceneObject& target)> add;
    bool targetStartsActive;
};

TEST_F(LifetimeBehavioursTest, DelayedSwitchesActAfterTheirScaledDelayOnly) {
    const DelayCase cases[] = {
        {"activate",
         [](engine::SceneObject& host, engine::SceneObject& target) {
             auto& c = host.AddComponent<ActivateAfterTime>();
             c.objectToActivate = target;
             c.sec = 0.5f;
         },
         false},
        {"deactivate",
         [](engine::SceneObject& host, engine::SceneObject& target) {
             auto& c = host.AddComponent<DeActivateAfterTime>();
             c.objectToActivate = target;
             c.sec = 0.5f;
         },
         true},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& target = world.CreateObject("target", nullptr, c.targetStartsActive);
        engine::SceneObject& host = world.CreateObject("host");
        c.add(host, target);
        // Scaled time reaches 0.25 s here, gains nothing from the paused second, comes to about
        // 0.45 s after the next stretch and passes the 0.5 s delay only with the last one.
        world.StepSeconds(0.25f, kDt);
        engine::Time::SetTimeScale(0.0f);
        world.StepSeconds(1.0f, kDt);
        EXPECT_EQ(target.ActiveSelf(), c.targetStartsActive) << "paused time does not count";
        engine::Time::SetTimeScale(1.0f);
        world.StepSeconds(0.2f, kDt);
        EXPECT_EQ(target.ActiveSelf(), c.targetStartsActive);
        world.StepSeconds(0.1f, kDt);
        EXPECT_EQ(target.ActiveSelf(), !c.targetStartsActive);
    }
}

TEST_F(LifetimeBehavioursTest, DeactivateMeSwitchesItsObjectOffWhenCreated) {
    engine::SceneObject& object = world.CreateObject("object");
    // No step follows, so the object has to be switched off within AddComponent itself.
    object.AddComponent<DeactivateMe>();
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(LifetimeBehavioursTest, DestroyBehaviorDestroysItsObjectAfterItsLifeTime) {
    engine::SceneObject& object = world.CreateObject("object");
    // Assigned after the component was added and still honoured: the object lives at about 0.4 s
    // and is gone at about 0.6 s.
    object.AddComponent<DestroyBehavior>().lifeTime = 0.5f;
    engine::Ref<engine::SceneObject> ref(&object);
    world.StepSeconds(0.4f, kDt);
    EXPECT_TRUE(Alive(ref));
    world.StepSeconds(0.2f, kDt);
    EXPECT_FALSE(ref);
}

TEST_F(LifetimeBehavioursTest, LayerMaskedTriggersReactToTheLayersOfTheMaskOnly) {
    // 256 | 512 = 768 selects layers 8 and 9. The cases add the neighbour 10 and both ends of the
    // layer range, 0 and 31.
    const int mask = (1 << 8) | (1 << 9);
    struct Case {
        int layer;
        bool reacts;
    };
    for (const Case c : {Case{0, false}, Case{8, true}, Case{9, true}, Case{10, false}, Case{31, false}}) {
        SCOPED_TRACE(c.layer);
        engine::SceneObject& other = world.CreateObject("other");
        other.SetLayer(c.layer);
        auto& collider = other.AddComponent<engine::BoxCollider>();

        engine::SceneObject& destroyed = world.CreateObject("destroyed");
        auto& destroyer = destroyed.AddComponent<DestroyWhenTriggeredBehavior>();
        destroyer.layerMask = mask;
        engine::Ref<engine::SceneObject> destroyedRef(&destroyed);
        engine::SceneObject& disabled = world.CreateObject("disabled");
        auto& disabler = disabled.AddComponent<DisableWhenTriggeredBehavior>();
        disabler.layerMask = mask;

        // The handlers are called directly, so no physics contact is needed and the collider only
        // supplies its object's layer.
        destroyer.OnTriggerEnter(collider);
        disabler.OnTriggerEnter(collider);
        world.Step(kDt);
        EXPECT_EQ(!destroyedRef, c.reacts);
        EXPECT_EQ(!disabled.ActiveSelf(), c.reacts);
    }
    // With every mask bit set only the range of the layer can decide: -1 and 32 are refused, 31 is
    // the last one accepted. The range has to be tested before shifting, since shifting a 32-bit
    // value by such amounts is undefined in C++.
    EXPECT_FALSE(LayerInMask(-1, -1));
    EXPECT_FALSE(LayerInMask(-1, 32));
    EXPECT_TRUE(LayerInMask(-1, 31));
}

TEST_F(LifetimeBehavioursTest, InstantiateOnDestroyLeavesARootCopyAtItsPoseOnlyWhenDestroyed) {
    AddEmptyScenes();
    // Has to come before the template is loaded, because the template's JSON refers to the
    // component by this name.
    engine::TypeRegistry::Global().Register<AwakeCounter, engine::Component>("Tests.AwakeCounter");
    AwakeCounter::awoken = 0;
    engine::Content& content = engine::Content::Get(world);
    content.AddFile(
        "templates/Debris.template.json",
        R"({"objects": [{"id": 1, "name": "Debris", "components": [{"id": 2, "type": "Tests.AwakeCounter"}]}]})");
    engine::TemplateRef<> original(content.LoadTemplate("Debris"));
    ASSERT_TRUE(original);
    // Loading a template runs no Awake, so every later count stands for a real copy.
    ASSERT_EQ(AwakeCounter::awoken, 0);
    engine::SceneObject& parent = world.CreateObject("parent");
    // The offset parent separates world from local position: the object at world x = 1 has local x
    // = -9, and a copy without a parent must land at 1.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto add = [&](const char* name) -> engine::SceneObject& {
        engine::SceneObject& o = world.CreateObject(name, &parent.GetTransform());
        o.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        o.AddComponent<InstantiateOnDestroyBehavior>().objectToInstantiate = original;
        return o;
    };

    engine::SceneObject& destroyed = add("destroyed");
    engine::Destroy(&destroyed);
    world.Step(kDt);
    engine::SceneObject* copy = world.Find("Debris(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(AwakeCounter::awoken, 1);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    const engine::Vector3 p = copy->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    engine::Destroy(copy);
    world.Step(kDt);

    // A scene unload leaves nothing behind in the next scene.
    engine::Ref<engine::SceneObject> unloaded(&add("unloaded"));
    Load("Next");
    ASSERT_FALSE(unloaded);
    EXPECT_EQ(AwakeCounter::awoken, 1) << "only the destroyed one left a copy";

    // Nor does quitting.
    engine::SceneObject& quitting = world.CreateObject("quitting");
    auto& behaviour = quitting.AddComponent<InstantiateOnDestroyBehavior>();
    behaviour.objectToInstantiate = original;
    world.Quit();
    EXPECT_EQ(AwakeCounter::awoken, 1);
}

TEST_F(LifetimeBehavioursTest, DestroyOnLevelLoadGoesWithTheSceneActiveAtItsCreationOnly) {
    AddEmptyScenes();
    engine::SceneObject& first = world.CreateObject("first");
    first.AddComponent<DestroyOnLevelLoadBehavior>();
    // Exempts the object from the normal removal on load, so its disappearance below can only come
    // from the behaviour.
    engine::DontDestroyOnLoad(&first);
    engine::Ref<engine::SceneObject> firstRef(&first);

    Load("Next");
    EXPECT_FALSE(firstRef) << "kept across loads, it still goes with its own scene";

    engine::SceneObject& second = world.CreateObject("second");
    second.AddComponent<DestroyOnLevelLoadBehavior>();
    engine::DontDestroyOnLoad(&second);
    engine::Ref<engine::SceneObject> secondRef(&second);
    // This one stays an ordinary scene object, so the scene removes it while its behaviour is also
    // waiting for the unload. The error count at the end covers that overlap.
    engine::SceneObject& third = world.CreateObject("third");
    third.AddComponent<DestroyOnLevelLoadBehavior>();
    engine::Ref<engine::SceneObject> thirdRef(&third);

    // Loading and unloading another scene beside the current one raises an unload event for a
    // scene in which neither object was created.
    Load("Other", engine::LoadSceneMode::Additive);
    scenes.UnloadSceneAsync("Other");
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_TRUE(Alive(secondRef)) << "another scene's unload";
    EXPECT_TRUE(Alive(thirdRef));

    Load("Other");
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(thirdRef) << "destroyed by its scene's unload, it stopped listening first";
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LifetimeBehavioursTest, PersistAcrossScenesKeepsItsObjectThroughASingleLoad) {
    AddEmptyScenes();
    engine::SceneObject& object = world.CreateObject("kept");
    object.AddComponent<PersistAcrossScenesBehavior>();
    engine::Ref<engine::SceneObject> kept(&object);
    // A control without the component: its loss shows that the load really clears the scene.
    engine::Ref<engine::SceneObject> plain(&world.CreateObject("plain"));
    world.Step(kDt);
    Load("Next");
    EXPECT_TRUE(Alive(kept));
    EXPECT_FALSE(plain);
}

TEST_F(LifetimeBehavioursTest, TagSwitchesReachActiveTaggedObjectsAndTheirChildren) {
    engine::SceneObject& shown = world.CreateObject("shown");
    shown.SetTag("Hint");
    // Has no tag itself and is switched on only as a child of the tagged object, which has to be
    // active to be found.
    engine::SceneObject& child = world.CreateObject("child", &shown.GetTransform(), false);
    engine::SceneObject& hidden = world.CreateObject("hidden", nullptr, false);
    hidden.SetTag("Hint");
    engine::SceneObject& panel = world.CreateObject("panel");
    panel.SetTag("Panel");

    world.CreateObject("activator").AddComponent<Zorbel::Tutorial::ActivateByTag>().m_TagName = "Hint";
    world.CreateObject("deactivator").AddComponent<Zorbel::Tutorial::DeactivateByTag>().m_TagName = "Panel";
    world.Step(kDt);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(hidden.ActiveSelf()) << "find-by-tag does not see inactive objects";
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(LifetimeBehavioursTest, DisableFadeCanvasDestroysTheFadeCanvasOrWarnsWithoutOne) {
    // Nothing carries the tag during this step, which gives the warning; the second component runs
    // after a tagged canvas exists.
    world.CreateObject("a").AddComponent<DisableFadeCanvas>();
    world.Step(kDt);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "FadeCanvas"));

    engine::SceneObject& canvas = world.CreateObject("fade");
    canvas.SetTag("FadeCanvas");
    engine::Ref<engine::SceneObject> ref(&canvas);
    world.CreateObject("b").AddComponent<DisableFadeCanvas>();
    world.Step(kDt);
    EXPECT_FALSE(ref);
}

}  // namespace
