// The readers and writers of outside input, fed the hostile shapes that once took quadratic time:
// each runs once per size, and the time per megabyte should stay flat as the size grows. Run by
// hand: `make bench` (release build), or this program alone with --benchmark_filter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/save/save_data.h"
#include "engine/bundles/bundle_document.h"
#include "engine/content/object_tree.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/io/preferences.h"
#include "engine/io/xml_element.h"
#include "engine/io/xml_graph.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/test_world.h"

namespace {

// The names given here must match the elements in the text below: ROOT, then ITEMS holding one
// ITEM per integer.
struct Items {
    std::vector<int> values;
    static void XmlForm(engine::XmlForm<Items>& f) { f.Root("ROOT").Array("ITEMS", "ITEM", &Items::values); }
};

// The contract name and namespace must agree with the generated XML, whose default namespace ends
// in Bench. Children are Nodes themselves, so one contract covers the root and its items.
struct Node {
    virtual ~Node() = default;
    std::vector<std::unique_ptr<Node>> m_children;
    int m_value = 0;
    static void XmlContract(engine::XmlContract<Node>& c) {
        c.Name("Node", "Bench").Member("m_children", &Node::m_children).Member("m_value", &Node::m_value);
    }
};

struct Keyed {
    std::map<std::string, int> m_entries;
    static void Reflect(engine::TypeBuilder<Keyed>& t) { t.Field("m_entries", &Keyed::m_entries); }
};

// SetBytesProcessed expects the total over all iterations. The size of one text is that total only
// because every benchmark here is fixed at one iteration; with more, it would have to be
// multiplied by the iteration count.
void Report(benchmark::State& state, std::size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A list element with `n` attributes and `n` items: each item's namespace look-up used to walk
// every attribute of its parent.
void BM_ElementXmlWideElement(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = "<ROOT><ITEMS";
    // The number in each name keeps the attributes distinct, since XML forbids repeating one on an
    // element. For n = 2 the tag is <ITEMS a0="" a1="">.
    for (int i = 0; i < n; ++i) text += " a" + std::to_string(i) + "=\"\"";
    text += ">";
    for (int i = 0; i < n; ++i) text += "<ITEM>" + std::to_string(i % 10) + "</ITEM>";
    text += "</ITEMS></ROOT>";
    for (auto _ : state) {
        Items items;
        std::string error;
        // A failed read is marked as an error, so that an early rejection can't pass for a fast
        // time. The loop needs no break, as it runs once.
        if (!engine::TryXmlRead(text, items, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(items);
    }
    Report(state, text.size());
}
// From 2000 to 32000 the input grows about 16 times. Linear work grows by about as much, while
// quadratic work would grow about 256 times, so the two are easy to tell apart even from single
// runs.
BENCHMARK(BM_ElementXmlWideElement)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A graph root with `n` attributes and `n` nil items, each with the prefixed i:nil.
void BM_GraphXmlPrefixedNil(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    // The declarations come last, so that each look-up walks every other attribute first.
    std::string text = "<Node";
    for (int i = 0; i < n; ++i) text += " a" + std::to_string(i) + "=\"\"";
    text +=
        " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns=\"http://schemas.datacontract.org/2004/07/Bench\"><m_children>";
    // The prefix i is declared only on the root, so every item has to resolve it through its
    // parent.
    for (int i = 0; i < n; ++i) text += "<Node i:nil=\"true\"/>";
    text += "</m_children></Node>";
    // Built on the first call and shared by the later sizes. It stands outside the loop, so the
    // time holds the read alone.
    static const auto graph = engine::XmlGraph<Node>().Known<Node>();
    for (auto _ : state) {
        std::unique_ptr<Node> root;
        std::string error;
        if (!engine::TryGraphRead(graph, text, root, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(root);
    }
    Report(state, text.size());
}
BENCHMARK(BM_GraphXmlPrefixedNil)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A save record holding `n` different booster keys.
void BM_SaveRecordManyBoosters(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string keys, values;
    for (int i = 0; i < n; ++i) {
        // The comma goes before every entry but the first. For n = 3 the keys are 0,1,2 and the
        // values 1,1,1: both arrays have the same length and no key repeats.
        keys += (i ? "," : "") + std::to_string(i);
        values += (i ? ",1" : "1");
    }
    const std::string text =
        "{\"m_purchasedBoostersKeys\":[" + keys + "],\"m_purchasedBoostersValues\":[" + values + "]}";
    engine::testing::TestWorld world;
    for (auto _ : state) {
        Zorbel::Save::SaveData data;
        std::string error;
        if (!engine::TryFromJson(text, data, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data);
    }
    Report(state, text.size());
}
// The last step, from 80000 to 500000, is 6.25 times the entries; quadratic work would take about
// 39 times as long there.
BENCHMARK(BM_SaveRecordManyBoosters)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(500000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A scene of `n` objects, each with a rigid body and a box collider, loaded, activated and run
// for one frame; spaced a unit apart, or all stacked at the origin.
void SceneOfRigidBodies(benchmark::State& state, bool stacked) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = "{\"objects\":[";
    for (int i = 0; i < n; ++i) {
        // Each object uses three consecutive ids, for itself, its body and its collider: 1, 2, 3
        // for the first object and 4, 5, 6 for the second. No id is shared within the scene.
        const std::string id = std::to_string(i * 3 + 1);
        text += std::string(i ? "," : "") + "{\"id\":" + id +
                ",\"name\":\"b\",\"position\":{\"x\":" + std::to_string(stacked ? 0 : i) +
                ",\"y\":0,\"z\":0},\"components\":[{\"id\":" + std::to_string(i * 3 + 2) +
                ",\"type\":\"engine.Rigidbody\",\"fields\":{}},{\"id\":" + std::to_string(i * 3 + 3) +
                ",\"type\":\"engine.BoxCollider\",\"fields\":{}}]}";
    }
    text += "]}";
    engine::testing::TestWorld world;
    // The world is made before the types are registered, and both come before the loop, so neither
    // counts towards the load.
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    for (auto _ : state) {
        std::string error;
        engine::Json tree;
        engine::BuiltTree built;
        engine::TreeBuildOptions options;
        options.source = "bench.scene.json";
        // The build is tried only once the parse has succeeded, and both report through the same
        // error string. The break then keeps a failed tree from being activated and stepped.
        if (!engine::TryParseJson(text, tree, error) ||
            !engine::BuildObjectTree(world, tree, options, built, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::ActivateObjectTree(built);
        world.Step(0.02f);
        // Destroying the objects is kept out of the time, which covers parse, build, activation
        // and one step. It also stops one iteration's objects from adding to the next one's
        // physics.
        state.PauseTiming();
        for (const auto& r : built.roots) world.DestroyImmediate(r.Get());
        state.ResumeTiming();
    }
    Report(state, text.size());
}
void BM_SceneManyRigidBodies(benchmark::State& state) {
    SceneOfRigidBodies(state, false);
}
// With all boxes at one point every pair overlaps, n(n-1)/2 of them: 31125 for 250 objects and
// 1999000 for 2000. The spaced scene is the one to compare it with.
void BM_SceneStackedRigidBodies(benchmark::State& state) {
    SceneOfRigidBodies(state, true);
}
BENCHMARK(BM_SceneStackedRigidBodies)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneManyRigidBodies)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A preference store of `n` keys, read from its file.
void BM_PreferencesManyKeys(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = "{";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") + "\"key" + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    engine::testing::TestWorld world;
    std::string error;
    // Written once before the loop, so the time covers reading the store and not making its file.
    engine::Files::WriteAllText(engine::Files::PersistentDataPath() / engine::Preferences::kFileName, text,
                                error);
    for (auto _ : state) {
        // The reset must come before the look-up in each iteration, so that GetInt meets an
        // unloaded store and its time includes the load. The smallest size has 50000 keys, so key1
        // is in the file at every size.
        engine::Preferences::ResetForTests();
        benchmark::DoNotOptimize(engine::Preferences::GetInt("key1"));
    }
    Report(state, text.size());
}
BENCHMARK(BM_PreferencesManyKeys)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A bundle of `n` small assets.
void BM_BundleManyAssets(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = "{\"name\":\"many\",\"assets\":{";
    // Every asset gets its own name and guid, so none collide. The first entry is
    // "a/0":{"type":"T","guid":"g0","fields":{"v":1}}.
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") + "\"a/" + std::to_string(i) + "\":{\"type\":\"T\",\"guid\":\"g" +
                std::to_string(i) + "\",\"fields\":{\"v\":1}}";
    text += "}}";
    for (auto _ : state) {
        engine::BundleDocument document;
        std::string error;
        if (!engine::TryReadBundle(text, document, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(document);
    }
    Report(state, text.size());
}
BENCHMARK(BM_BundleManyAssets)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(80000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Writing a std::map member of `n` keys.
void BM_JsonWriteLargeMap(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    engine::testing::TestWorld world;
    // Registration and the filling of the map stay outside the loop, which leaves only the write
    // in the time.
    engine::TypeRegistry::Global().Register<Keyed>("Bench.Keyed");
    Keyed record;
    for (int i = 0; i < n; ++i) record.m_entries["key" + std::to_string(i)] = i;
    // Declared outside the loop because Report needs the length of the output, which is known only
    // after the write.
    std::string text;
    for (auto _ : state) {
        std::string error;
        if (!engine::TryToJson(record, text, error)) state.SkipWithError(error.c_str());
    }
    Report(state, text.size());
}
BENCHMARK(BM_JsonWriteLargeMap)
    ->Arg(6250)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The ordinary benchmark main, with no ratio table: growth is judged by comparing the bytes per
// second of one benchmark across its sizes.
BENCHMARK_MAIN();
