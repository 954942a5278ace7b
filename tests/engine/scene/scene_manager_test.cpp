/*
 * Checks when and in what order SceneManager loads and unloads scenes. Requests made through
 * LoadScene, LoadSceneAsync or UnloadSceneAsync wait until the world's next Step, so the tests ask
 * first, step, and then look. Two records carry the results: the shared Calls() list of component
 * callbacks, and the fixture's events, filled by listeners on sceneLoaded and sceneUnloaded. Tests
 * empty these between stages, so an expected list covers one stage only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/test_world.h"
#include "tests/engine/content/content_test_types.h"

namespace {

using content_test::Calls;
using content_test::Door;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using engine::SceneObject;
using engine::testing::TestWorld;

// One root object with one door labelled `label`.
std::string OneDoorScene(const std::string& label) {
    // The label names both the object and its door, so for "A" the root is found by that name and
    // its callbacks read "A.Awake". It is pasted in unescaped and must hold no quote or backslash.
    return R"({"objects": [{"id": 1, "name": ")" + label +
           R"(", "components": [{"id": 2, "type": "Tests.Door",
        "fields": {"m_label": ")" +
           label + R"("}}]}]})";
}

// Requests a load from its Update once, then records when the operation completes.
class Loader : public engine::Component {
  public:
    std::string scene;
    engine::SceneOperation operation;
    bool requested = false;
    // Stays -1 until the routine has got past its wait.
    std::int64_t resumedFrame = -1;
    void Update() override {
        if (requested || scene.empty()) return;
        requested = true;
        operation = SceneManager::Get(GetWorld()).LoadSceneAsync(scene, LoadSceneMode::Additive);
        // The operation must be stored before the routine starts, because Wait awaits the member
        // and not a copy handed to it.
        StartRoutine(Wait());
    }
    engine::Routine Wait() {
        co_await operation;
        resumedFrame = engine::Time::frameCount();
    }
};

// Starts each test with three one-door scenes known to the settings and with listeners that write
// scene events as text.
class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content_test::RegisterContentTestTypes();
        engine::TypeRegistry::Global().Register<Loader, engine::Component>("Tests.Loader");
        Calls().clear();
        engine::ProjectSettings settings;
        // The place in this list is the build index: A is 0, B is 1 and C is 2.
        settings.scenes = {"scenes/A.scene.json", "scenes/B.scene.json", "scenes/C.scene.json"};
        content.SetSettings(settings);
        for (const char* name : {"A", "B", "C"})
            content.AddFile(std::string("scenes/") + name + ".scene.json", OneDoorScene(name));
        scenes.sceneLoaded.AddListener(std::function<void(Scene, LoadSceneMode)>([this](Scene s,
                                                                                        LoadSceneMode m) {
            events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
        }));
        scenes.sceneUnloaded.AddListener(
            std::function<void(Scene)>([this](Scene s) { events.push_back("unloaded " + s.Name()); }));
    }

    TestWorld world;
    engine::Content& content = engine::Content::Get(world);
    SceneManager& scenes = SceneManager::Get(world);
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, LoadIsAppliedAtTheNextFrameStart) {
    scenes.LoadScene("A");
    // Asking changes nothing yet: until the step the scene cannot be found and no component has
    // woken.
    EXPECT_FALSE(scenes.GetSceneByName("A").IsValid());
    EXPECT_TRUE(Calls().empty());
    world.Step();
    const Scene a = scenes.GetSceneByName("A");
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(scenes.GetActiveScene(), a);
    EXPECT_EQ(a.BuildIndex(), 0);
    EXPECT_EQ(a.Path(), "scenes/A.scene.json");
    // Awake and OnEnable at the load, sceneLoaded after them, Start in the same frame's Start phase.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    EXPECT_EQ(events, std::vector<std::string>{"loaded A single"});
}

TEST_F(SceneManagerTest, SingleLoadUnloadsEverythingButPersistentRoots) {
    scenes.LoadScene("A");
    world.Step();
    SceneObject& kept = world.CreateObject("kept");
    // The object is already active, so the door wakes before it has its label. That does not
    // disturb the checks, as the calls are emptied before the load of B.
    Door& keptDoor = kept.AddComponent<Door>();
    keptDoor.m_label = "kept";
    // Moves the root out of scene A into the persistent scene, which is why the load of B leaves
    // it alone.
    world.DontDestroyOnLoad(&kept);
    SceneObject& loose = world.CreateObject("loose");  // made at run time, in scene A
    loose.AddComponent<Door>().m_label = "loose";
    world.Step();  // their Start
    Calls().clear();
    events.clear();

    scenes.LoadScene("B");
    world.Step();
    EXPECT_FALSE(scenes.GetSceneByName("A").IsValid());
    EXPECT_EQ(scenes.GetActiveScene().Name(), "B");
    // The persistent scene still holds an object but is not counted here.
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(world.Find("loose"), nullptr);
    EXPECT_EQ(world.Find("kept"), &kept);
    EXPECT_EQ(kept.SceneId(), engine::World::kPersistentScene);
    EXPECT_EQ(scenes.PersistentScene().GetRootObjects(), std::vector<SceneObject*>{&kept});
    // The unloaded objects learn why they go.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnDestroy(SceneUnload)", "loose.OnDestroy(SceneUnload)",
                                                 "B.Awake", "B.OnEnable", "B.Start"}));
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded B single"}));

    // A plain destroy and the app quitting tell their own reasons.
    Calls().clear();
    // Destroy only marks the object and the step carries it out; Quit then takes down what is
    // left, the kept object.
    world.Destroy(world.Find("B"));
    world.Step();
    world.Quit();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.OnDestroy(Destroy)", "kept.OnDestroy(Quit)"}));
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheOthersAndTheActiveScene) {
    scenes.LoadScene("A");
    world.Step();
    // Both requests are applied in the same step, in the order they were made, which gives C the
    // index 2.
    scenes.LoadScene("B", LoadSceneMode::Additive);
    scenes.LoadScene("C", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(scenes.SceneCount(), 3);
    EXPECT_EQ(scenes.GetSceneAt(2).Name(), "C");
    EXPECT_EQ(scenes.GetActiveScene().Name(), "A");
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded A single", "loaded B additive", "loaded C additive"}));

    // New objects go into the active scene.
    ASSERT_TRUE(scenes.SetActiveScene(scenes.GetSceneByName("C")));
    SceneObject& made = world.CreateObject("made");
    // An object carries the handle of its scene. That is how "made", created at run time, goes
    // away when C is unloaded below.
    EXPECT_EQ(made.SceneId(), scenes.GetSceneByName("C").Handle());

    engine::SceneOperation unload = scenes.UnloadSceneAsync("C");
    // Unloading waits for the next step just as loading does.
    EXPECT_FALSE(unload.IsDone());
    world.Step();
    EXPECT_TRUE(unload.IsDone());
    EXPECT_FALSE(scenes.GetSceneByName("C").IsValid());
    EXPECT_EQ(world.Find("made"), nullptr);
    EXPECT_EQ(world.Find("C"), nullptr);
    EXPECT_NE(world.Find("B"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene().Name(), "A");  // the first loaded scene takes over
}

TEST_F(SceneManagerTest, SingleLoadUnloadsEachOfSeveralLoadedScenesOnce) {
    // Loaded additively, so the scene that the world began with stays as well.
    for (const char* name : {"A", "B", "C"}) scenes.LoadScene(name, LoadSceneMode::Additive);
    world.Step();
    ASSERT_EQ(scenes.SceneCount(), 4);  // with the scene the world started in
    events.clear();

    scenes.LoadScene("A");
    world.Step();
    // A goes too, although it is the scene asked for, and is then loaded afresh. The starting
    // scene also leaves, which brings the count to 1, but no event is sent for it.
    EXPECT_EQ(events,
              (std::vector<std::string>{"unloaded A", "unloaded B", "unloaded C", "loaded A single"}));
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(world.Find("C"), nullptr);
}

TEST_F(SceneManagerTest, RepeatedSingleLoadOfOneSceneInAFrameLoadsItOnce) {
    // The name and the path lead to the same scene, so the two requests become one load and both
    // operations end up with the same scene.
    const engine::SceneOperation first = scenes.LoadSceneAsync("A");
    const engine::SceneOperation second = scenes.LoadSceneAsync("scenes/A.scene.json");  // by path
    world.Step();
    EXPECT_EQ(events, std::vector<std::string>{"loaded A single"});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(second.GetScene(), first.GetScene());

    // In separate frames, or with another request between, each load counts.
    events.clear();
    scenes.LoadScene("A");
    world.Step();
    scenes.LoadScene("A");
    world.Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"unloaded A", "loaded A single", "unloaded A", "loaded A single"}));
    events.clear();
    scenes.LoadScene("A");
    // B stands between the two requests for A, so nothing is folded: three swaps run within one
    // step, each unloading what the one before it loaded.
    scenes.LoadScene("B");
    scenes.LoadScene("A");
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded A single", "unloaded A",
                                                "loaded B single", "unloaded B", "loaded A single"}));
    // An additive load of the same scene is not folded into a single one.
    events.clear();
    scenes.LoadScene("B");
    // After this step B is loaded twice, once by each request.
    scenes.LoadScene("B", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded A", "loaded B single", "loaded B additive"}));
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAFrameLaterWithStartInThatFrame) {
    Loader& loader = world.CreateObject("loader").AddComponent<Loader>();
    loader.scene = "B";
    // Update runs after the frame's start, where loads are applied, so a request made here has to
    // wait for the next frame.
    world.Step();  // frame 1: the request, from Update
    ASSERT_TRUE(loader.requested);
    EXPECT_FALSE(loader.operation.IsDone());
    EXPECT_FLOAT_EQ(loader.operation.Progress(), 0.0f);
    EXPECT_TRUE(Calls().empty());

    world.Step();  // frame 2: loaded at the frame's start
    EXPECT_TRUE(loader.operation.IsDone());
    EXPECT_EQ(loader.operation.GetScene().Name(), "B");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start"}));
    // The waiting routine goes on in the very frame that loaded the scene, not one later.
    EXPECT_EQ(loader.resumedFrame, 2);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAndCompletesEmpty) {
    scenes.LoadScene("A");
    world.Step();
    engine::SceneOperation op = scenes.LoadSceneAsync("Nowhere");
    // The error is logged at the request, before the step, while the operation is done only after
    // it.
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Nowhere"));
    world.Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.GetScene().IsValid());
    EXPECT_EQ(scenes.GetActiveScene().Name(), "A");  // nothing was unloaded
    EXPECT_NE(world.Find("A"), nullptr);
}

TEST_F(SceneManagerTest, MalformedSceneLeavesTheCurrentSceneLoaded) {
    scenes.LoadScene("A");
    world.Step();
    // Replaces the good text for B from SetUp with one that gives an array where the door's speed
    // belongs.
    content.AddFile("scenes/B.scene.json",
                    R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
        "fields": {"m_speed": []}}]}]})");
    Calls().clear();
    scenes.LoadScene("B");
    world.Step();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "scenes/B.scene.json"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "m_speed"));
    // A is still there because the new scene is found faulty before the old one is unloaded, even
    // though this was a single load.
    EXPECT_EQ(scenes.GetActiveScene().Name(), "A");
    EXPECT_NE(world.Find("A"), nullptr);
    // Neither the old door was destroyed nor a new one woken.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SceneManagerTest, ScenesAddedByPathLoadByPathAndByName) {
    const std::string path = "bundles/level1/scenes/Arena.scene.json";
    EXPECT_FALSE(scenes.CanLoad("Arena"));
    // The path is not in the settings. Adding it makes the scene loadable, and its name is the
    // file name without folders and ".scene.json".
    scenes.AddScene(path, OneDoorScene("Arena"));
    EXPECT_TRUE(scenes.CanLoad("Arena"));
    EXPECT_TRUE(scenes.CanLoad(path));
    scenes.LoadScene(path, LoadSceneMode::Additive);
    world.Step();
    const Scene arena = scenes.GetSceneByPath(path);
    ASSERT_TRUE(arena.IsValid());
    EXPECT_EQ(arena.Name(), "Arena");
    // A scene outside the settings' list has no build index and reports -1.
    EXPECT_EQ(arena.BuildIndex(), -1);
    EXPECT_EQ(scenes.GetSceneByName("Arena"), arena);

    // By build index as well.
    scenes.LoadScene(2, LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(scenes.GetSceneByName("C").IsValid());
}

TEST_F(SceneManagerTest, OnlyLoadedScenesCanBeActiveAndTheLastOneStays) {
    scenes.LoadScene("A");
    world.Step();
    // A default Scene stands for no loaded scene, so it is refused with false.
    EXPECT_FALSE(scenes.SetActiveScene(Scene()));
    engine::SceneOperation op = scenes.UnloadSceneAsync(scenes.GetActiveScene());
    world.Step();
    // The unload is refused, yet its operation still completes, so a routine awaiting it would not
    // hang.
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(scenes.GetSceneByName("A").IsValid());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "only loaded scene"));
}

}  // namespace
