/*
 * Loads JSON project settings, scenes, assets and templates through Content and SceneManager, and
 * checks the objects they make and the errors they log. The fixture opens a folder of good files;
 * Load asks for an additive load and steps the world once, since nothing is applied before a frame
 * starts. Dump writes a loaded scene back to JSON, so one test can load its own dump again and
 * compare the two through JsonNear. The failure tests add broken text under made-up paths and
 * expect a log that names the trouble, a null or invalid result and an unchanged object count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/test_world.h"
#include "tests/engine/content/content_test_types.h"

namespace {

using content_test::Door;
using content_test::Level;
using content_test::TokenReward;
using engine::Content;
using engine::LogLevel;
using engine::OrderedJson;
using engine::SceneManager;
using engine::SceneObject;
using engine::testing::TestWorld;

// Equal JSON, numbers within a small tolerance (Euler angles come back through quaternions).
::testing::AssertionResult JsonNear(const OrderedJson& a, const OrderedJson& b,
                                    const std::string& where = "") {
    // Numbers are handled before the type check, so a whole number can match one stored as
    // floating point. With the 1e-3 tolerance 90 matches 89.9995 but not 89.99.
    if (a.is_number() && b.is_number()) {
        if (std::fabs(a.get<double>() - b.get<double>()) <= 1e-3) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where << ": " << a.dump() << " != " << b.dump();
    }
    // Equal sizes are what make the one-way key walk below enough: if each key of a is in b and
    // the counts match, b can hold no extra key.
    if (a.type() != b.type() || a.size() != b.size()) {
        return ::testing::AssertionFailure() << where << ": " << a.dump() << " != " << b.dump();
    }
    if (a.is_object()) {
        // Members are looked up by key, so their order does not matter. The place grows on the way
        // down: from an empty start a mismatch deep in a scene reads like ".objects[0].name".
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << where << ": no " << it.key();
            if (auto r = JsonNear(it.value(), b[it.key()], where + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        // Array elements are compared by position, so here order does matter; the size check above
        // keeps b[i] in range.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = JsonNear(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": " << a.dump() << " != " << b.dump();
}

// Gives each test its own world with the fixture folder open. The call list is shared by the whole
// process, so it is emptied before each test.
class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The files name their types by strings such as "Tests.Door", so the types must be
        // registered before a file that uses them is loaded.
        content_test::RegisterContentTestTypes();
        content_test::Calls().clear();
        // A fatal failure here keeps the test body from running, so no test goes on with a folder
        // that did not open.
        ASSERT_TRUE(content.Open(content_test::FixtureFolder()));
    }

    // Loads a scene additively and steps the frame that applies it.
    engine::Scene Load(const std::string& nameOrPath) {
        // The request only queues the load. Being additive, it leaves the scenes already loaded
        // alone, which lets one test hold two copies of a scene at once.
        engine::SceneOperation op = scenes.LoadSceneAsync(nameOrPath, engine::LoadSceneMode::Additive);
        world.Step();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(op.IsDone());
        return op.GetScene();
    }

    // Turns the scene's roots back into the JSON form of a scene file. A failed write is reported
    // with its error, and the caller still gets whatever was written.
    OrderedJson Dump(const engine::Scene& scene) {
        OrderedJson out;
        std::string error;
        EXPECT_TRUE(engine::WriteObjectTree(scene.GetRootObjects(), out, error)) << error;
        return out;
    }

    // The world must stay declared first: the two references below are taken from it, and members
    // are initialised in the order of their declaration.
    TestWorld world;
    Content& content = Content::Get(world);
    SceneManager& scenes = SceneManager::Get(world);
};

TEST_F(SceneFileTest, ProjectSettingsAreRead) {
    const engine::ProjectSettings& s = content.Settings();
    EXPECT_TRUE(s.HasTag("Enemy"));
    EXPECT_TRUE(s.HasTag("MainCamera"));  // built in
    EXPECT_EQ(s.NameToLayer("Projectile"), 9);
    EXPECT_EQ(s.LayerToName(8), "Enemy");
    EXPECT_FALSE(s.LayersCollide(8, 8));
    // The pair 5 and 9 is asked both ways round, since ignoring a pair must not depend on the
    // order of its layers. Layer 8 ignores itself yet still meets 9.
    EXPECT_FALSE(s.LayersCollide(5, 9));
    EXPECT_FALSE(s.LayersCollide(9, 5));
    EXPECT_TRUE(s.LayersCollide(8, 9));
    EXPECT_EQ(s.scenes.size(), 2u);
    EXPECT_FLOAT_EQ(s.physics.gravity.y, -20.0f);
    // Opening the folder has already put the fixed step into the world's clock; no frame was
    // stepped to get it there.
    EXPECT_FLOAT_EQ(world.GetClock().fixedDeltaTime, 0.025f);
}

TEST_F(SceneFileTest, MalformedProjectSettingsNameTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The error must give a path to the faulty value: dots for members, an index for elements. Of
    // two layers both called "Default" the second is blamed, hence layers[1].
    const Case cases[] = {
        {R"({"layers": 3})", "layers"},
        {R"({"fixedTimeStep": 0})", "fixedTimeStep"},
        {R"({"ignoredLayerCollisions": [["Default", "Nope"]]})", "ignoredLayerCollisions[0]"},
        {R"({"layers": ["Default", "Default"]})", "layers[1]"},
        {R"({"physics": {"gravity": {"y": "down"}}})", "physics.gravity.y"},
    };
    for (const Case& c : cases) {
        engine::ProjectSettings settings;
        // A value that no case contains, set beforehand, so that the last check can tell whether a
        // failed read wrote into the caller's settings.
        settings.fixedTimeStep = 0.5f;
        std::string error;
        EXPECT_FALSE(engine::TryReadProjectSettings(c.text, settings, error)) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
        EXPECT_FLOAT_EQ(settings.fixedTimeStep, 0.5f) << "settings changed by a failed read";
    }
}

TEST_F(SceneFileTest, SceneLoadsTreeFieldsAndReferences) {
    const engine::Scene scene = Load("Roundtrip");
    ASSERT_TRUE(scene.IsValid());
    auto roots = scene.GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& root = *roots[0];
    EXPECT_EQ(root.Name(), "Root");
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition().z, 3.0f);
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 2.0f);
    ASSERT_EQ(root.GetTransform().ChildCount(), 1);
    // Children are reached through the transform, active or not. The file turns this child off as
    // an object and, separately, turns its door off as a component.
    SceneObject& child = root.GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_FALSE(child.ActiveSelf());

    Door* front = root.GetComponent<Door>();
    Door* back = child.GetComponent<Door>();
    ASSERT_TRUE(front && back);
    EXPECT_FLOAT_EQ(front->m_speed, 2.5f);
    EXPECT_EQ(front->m_mode, content_test::DoorMode::LOCKED);
    EXPECT_EQ(front->m_steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(back->m_label, "back");
    // References to an object and to a component of the same file.
    EXPECT_EQ(front->m_target.Get(), &child);
    EXPECT_EQ(front->m_partner.Get(), back);
    // A template reference.
    ASSERT_TRUE(front->m_spawn);
    EXPECT_EQ(front->m_spawn.Get(), content.LoadTemplate("Crate"));
    // Only the active object woke; the inactive child did not.
    EXPECT_EQ(content_test::Calls(),
              (std::vector<std::string>{"front.Awake", "front.OnEnable", "front.Start"}));
    // Persistent calls with their targets and constant arguments.
    front->m_onOpen.Invoke();
    // Both targets were switched off when the event ran: the door on the child is disabled and the
    // child itself inactive. The calls reach them all the same.
    EXPECT_EQ(back->m_label, "opened");
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(SceneFileTest, AssetsAreSharedPolymorphicAndMayReferToEachOther) {
    const engine::Scene scene = Load("Roundtrip");
    Door* front = scene.GetRootObjects()[0]->GetComponent<Door>();
    Level* one = front->m_level.Get();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_title, "One");
    EXPECT_EQ(one->Guid(), "level-one");
    // Compares addresses: asking by path must give the very object that the door's field got while
    // the scene loaded.
    EXPECT_EQ(one, content.LoadAsset<Level>("Levels/One"));  // loaded once, shared
    // The asset was reached by the door's field, by the path above and by the cycle below, yet its
    // load callback ran once.
    EXPECT_EQ(one->loadedCalls, 1);
    // A cycle: One -> Two -> One.
    ASSERT_TRUE(one->m_next);
    EXPECT_EQ(one->m_next->m_title, "Two");
    // The chain can only close if a load that meets One again takes the object already made. A
    // second copy of One would differ in address here, and loading afresh each time would never
    // end.
    EXPECT_EQ(one->m_next->m_next.Get(), one);
    // A reward field of the base type holds the derived asset the file names.
    auto* reward = dynamic_cast<TokenReward*>(one->m_reward.Get());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->m_amount, 5);  // base field
    EXPECT_EQ(reward->m_tokens, 100);
    // Guids find assets among the files not loaded yet too.
    EXPECT_EQ(content.FindAssetByGuid("reward-tokens"), reward);
    EXPECT_EQ(content.FindAssetByGuid("level-two"), one->m_next.Get());
    EXPECT_EQ(content.FindAssetByGuid("nope"), nullptr);
}

TEST_F(SceneFileTest, DumpThenLoadGivesTheSameTreeAndValues) {
    const engine::Scene first = Load("Roundtrip");
    const OrderedJson dumped = Dump(first);
    // The dump names the same assets and templates as the file.
    const OrderedJson& fields = dumped["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["m_level"], OrderedJson({{"asset", "Levels/One"}}));
    EXPECT_EQ(fields["m_spawn"], OrderedJson({{"template", "Crate"}}));

    // The dump is added under a new path and loaded while the first scene stays, so two equal
    // trees live side by side.
    scenes.AddScene("dumps/Again.scene.json", dumped.dump());
    const engine::Scene second = Load("dumps/Again.scene.json");
    ASSERT_TRUE(second.IsValid());
    // References are part of the comparison as plain id numbers, so the writer must number equal
    // trees in the same way each time.
    EXPECT_TRUE(JsonNear(dumped, Dump(second)));
    // The copy's references point into the copy.
    SceneObject& root = *second.GetRootObjects()[0];
    Door* front = root.GetComponent<Door>();
    // The first scene's door is alive too and has the same values, so only the address tells
    // whether the reference went to the copy's own child.
    EXPECT_EQ(front->m_partner.Get(), root.GetTransform().GetChild(0)->GetSceneObject().GetComponent<Door>());
}

TEST_F(SceneFileTest, MalformedSceneLogsFileAndFieldAndLoadsNothing) {
    struct Case {
        const char* name;
        const char* text;
        const char* field;  // expected in the message
    };
    // Each case breaks one rule. Objects and components share one set of ids: a parent or
    // reference may find its id and still be refused, as when id 2 is a door and not an object. In
    // GrandparentMissing object 1 has a good parent, so the blame falls on objects[1], whose
    // parent 9 does not exist. Text that does not parse has no field to name, so NotJson expects
    // its own name, which the path in the message holds.
    const Case cases[] = {
        {"NotJson", R"({"objects": [)", "NotJson"},
        {"NoObjects", R"({"things": []})", "objects"},
        {"WrongFieldType", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_speed": "fast"}}]}]})",
         "objects[0].components[0].fields.m_speed"},
        {"UnknownType", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Nope"}]}]})",
         "objects[0].components[0].type"},
        {"NotAComponent", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Level"}]}]})",
         "objects[0].components[0].type"},
        {"DuplicateId", R"({"objects": [{"id": 1}, {"id": 1}]})", "objects[1].id"},
        {"DanglingRef", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_target": {"ref": 9}}}]}]})",
         "objects[0].components[0].fields.m_target"},
        {"RefOfWrongType", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_partner": {"ref": 1}}}]}]})",
         "fields.m_partner"},
        {"MissingAsset", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_level": {"asset": "Levels/Missing"}}}]}]})",
         "fields.m_level"},
        {"AssetOfWrongType", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_level": {"asset": "Rewards/Tokens"}}}]}]})",
         "fields.m_level"},
        {"EscapingAssetPath", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_level": {"asset": "../../secret"}}}]}]})",
         "fields.m_level"},
        {"ParentLoop", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})", "parent"},
        {"GrandparentMissing", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 9}]})",
         "objects[1].parent"},
        {"ParentIsComponent", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door"}]},
            {"id": 3, "parent": 2}]})",
         "objects[1].parent"},
        {"BadLayer", R"({"objects": [{"id": 1, "layer": 32}]})", "objects[0].layer"},
        {"BadCall", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
            "fields": {"m_onOpen": {"calls": [{"target": {"ref": 2}, "method": "Open",
                                               "argument": {"size": 1}}]}}}]}]})",
         "fields.m_onOpen.calls[0].argument"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("broken/") + c.name + ".scene.json";
        scenes.AddScene(path, c.text);
        // The cases share one world, so the log is emptied for each; otherwise an earlier message
        // could satisfy a later case.
        world.Logs().Clear();
        const std::size_t before = world.ObjectCount();
        engine::SceneOperation op = scenes.LoadSceneAsync(path, engine::LoadSceneMode::Additive);
        world.Step();
        EXPECT_TRUE(op.IsDone()) << c.name;
        EXPECT_FALSE(op.GetScene().IsValid()) << c.name;
        // A scene that fails late, for example in its second object, must leave nothing behind
        // from the first.
        EXPECT_EQ(world.ObjectCount(), before) << c.name;
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, path)) << c.name;
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, c.field)) << c.name;
        // The list is not emptied between cases, so one callback in one broken scene would show
        // here: neither waking nor destroying may happen.
        EXPECT_TRUE(content_test::Calls().empty()) << c.name;
    }
}

// A small file can chain objects far deeper than activation can walk; such a scene is refused whole.
TEST_F(SceneFileTest, SceneNestedTooDeepIsRefused) {
    std::string text = R"({"objects": [{"id": 1})";
    // Each object has the one before it as parent: 2 under 1, 3 under 2, up to 20000 under 19999,
    // one single chain.
    for (int id = 2; id <= 20000; ++id)
        text += ", {\"id\": " + std::to_string(id) + ", \"parent\": " + std::to_string(id - 1) + "}";
    text += "]}";
    const std::string path = "broken/Deep.scene.json";
    scenes.AddScene(path, text);
    const std::size_t before = world.ObjectCount();
    engine::SceneOperation op = scenes.LoadSceneAsync(path, engine::LoadSceneMode::Additive);
    world.Step();
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.GetScene().IsValid());
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "parent"));
}

// Each asset loads the ones it refers to before it is done, so a long chain of files (a bundle holds
// thousands in a few megabytes) must fail with a message rather than run out of stack.
TEST_F(SceneFileTest, AssetChainTooLongFailsToLoad) {
    // Files Name/1 .. Name/length, each referring to the next; the last ends the chain.
    const auto addChain = [&](const std::string& name, int length) {
        // With length 3 the loop writes file 1 referring to 2 and file 2 referring to 3; file 3 is
        // written after it, with a title and no reference.
        for (int i = 1; i < length; ++i) {
            content.AddFile("assets/" + name + "/" + std::to_string(i) + ".asset.json",
                            R"({"type": "Tests.Level", "fields": {"m_next": {"asset": ")" + name + "/" +
                                std::to_string(i + 1) + R"("}}})");
        }
        content.AddFile("assets/" + name + "/" + std::to_string(length) + ".asset.json",
                        R"({"type": "Tests.Level", "fields": {"m_title": "End"}})");
    };
    // A chain of 1000 must load and one of 20000 must not, so a limit on nesting has to lie
    // between the two.
    addChain("Long", 1000);
    const Level* level = content.LoadAsset<Level>("Long/1");
    // Takes 999 steps, from file 1 to file 1000. The test of level stops at a broken link, so the
    // assertion below reports it instead of a null being followed.
    for (int i = 1; level && i < 1000; ++i) level = level->m_next.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_title, "End");

    addChain("Endless", 20000);
    EXPECT_EQ(content.LoadAsset<Level>("Endless/1"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "Endless/1"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "nested references"));
}

TEST_F(SceneFileTest, MalformedAssetAndTemplateFilesLogTheirFileAndField) {
    content.AddFile("assets/Bad.asset.json", R"({"type": "Tests.Level", "fields": {"m_title": 3}})");
    content.AddFile("templates/Bad.template.json",
                    R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Tests.Door",
                                                     "fields": {"m_mode": "x"}}]}]})");
    // Neither object has a parent, so the file has two roots; a scene may have that, a template
    // may not.
    content.AddFile("templates/TwoRoots.template.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
    EXPECT_EQ(content.LoadAsset("Bad"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "assets/Bad.asset.json"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "fields.m_title"));
    // Counted before the template loads, so that objects left over from a refused template would
    // show.
    const std::size_t objects = world.ObjectCount();
    EXPECT_EQ(content.LoadTemplate("Bad"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "templates/Bad.template.json"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "objects[0].components[0].fields.m_mode"));
    EXPECT_EQ(content.LoadTemplate("TwoRoots"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "exactly one root"));
    EXPECT_EQ(world.ObjectCount(), objects);

    // A failed file is not tried again until it is replaced.
    world.Logs().Clear();
    EXPECT_EQ(content.LoadAsset("Bad"), nullptr);
    // The second try still gives null, but the missing field message shows that the text was not
    // read again.
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Error, "fields.m_title"));
    // Adding a file under the same path replaces the text and also clears the remembered failure,
    // so the next load reads it.
    content.AddFile("assets/Bad.asset.json", R"({"type": "Tests.Level", "fields": {"m_title": "fixed"}})");
    ASSERT_NE(content.LoadAsset<Level>("Bad"), nullptr);
    EXPECT_EQ(content.LoadAsset<Level>("Bad")->m_title, "fixed");
}

}  // namespace
