// Loading a 100-object scene (parse within the limits, build the objects, activate them) against
// nlohmann parsing the same text alone. Run by hand: `make bench` (release build).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/content/object_tree.h"
#include "engine/io/json_record.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// The benchmark name BM_SceneLoad100 and the ratio labels state this number as text, so they have
// to change along with it.
constexpr int kObjects = 100;

// The fields cover a float, an int, a bool, a string and a list, so that the load converts several
// kinds of value and not just numbers.
class Prop : public engine::Component {
  public:
    float m_speed = 1.0f;
    int m_count = 0;
    bool m_loop = false;
    std::string m_label;
    std::vector<float> m_weights;

    // These names must match the keys that SceneText writes under "fields".
    static void Reflect(engine::TypeBuilder<Prop>& t) {
        t.Field("m_speed", &Prop::m_speed)
            .Field("m_count", &Prop::m_count)
            .Field("m_loop", &Prop::m_loop)
            .Field("m_label", &Prop::m_label)
            .Field("m_weights", &Prop::m_weights);
    }
};

// Ten roots with nine children each, every object with one Prop, written as a scene file is.
std::string SceneText() {
    std::string s = "{\"objects\": [\n";
    int id = 1;
    int root = 0;
    for (int i = 0; i < kObjects; ++i) {
        // Objects and components draw from one counter, so ids never clash: object i gets 2i+1 and
        // its component 2i+2. Object 10 has id 21 and component id 22.
        const int self = id++;
        const int component = id++;
        // Updated before the parent is chosen. Object 10 becomes a root with id 21 and parent
        // null, and objects 11 to 19 then name 21 as their parent. A parent is thus written before
        // its children.
        if (i % 10 == 0) root = self;
        const std::string parent = i % 10 == 0 ? "null" : std::to_string(root);
        const std::string n = std::to_string(i);
        // Positions vary with the index: object 3 is at x 3.5 and z -3. For object 0 the z is
        // written as -0, which is still valid JSON.
        s += "  {\"id\": " + std::to_string(self) + ", \"name\": \"prop " + n +
             "\", \"tag\": \"Untagged\", \"layer\": 0, \"active\": true, \"parent\": " + parent +
             ", \"position\": {\"x\": " + n + ".5, \"y\": 0.25, \"z\": -" + n +
             "}, \"rotation\": {\"x\": 0, \"y\": 90, \"z\": 0}, \"scale\": {\"x\": 1, \"y\": 1, \"z\": 1}, "
             "\"components\": [{\"id\": " +
             std::to_string(component) +
             ", \"type\": \"Bench.Prop\", \"enabled\": true, \"fields\": {\"m_speed\": 2.5, \"m_count\": " +
             n + ", \"m_loop\": true, \"m_label\": \"label " + n +
             "\", \"m_weights\": [0.1, 0.2, 0.3, 0.4]}}]}";
        // JSON allows no trailing comma, so the last object gets only a line break.
        s += i + 1 < kObjects ? ",\n" : "\n";
    }
    return s + "]}\n";
}

void BM_SceneLoad100(benchmark::State& state) {
    engine::World world;  // the type registry is the world's
    // Needed before the build, which meets the type name Bench.Prop in the text. It is done once,
    // outside the timed loop.
    engine::TypeRegistry::Global().Register<Prop, engine::Component>("Bench.Prop");
    const std::string text = SceneText();
    for (auto _ : state) {
        std::string error;
        engine::Json tree;
        engine::BuiltTree built;
        engine::TreeBuildOptions options;
        options.source = "bench.scene.json";
        // The build runs only if the parse succeeded. On failure the loop is left before
        // activation, and the run is reported as an error instead of a short time.
        if (!engine::TryParseJson(text, tree, error) ||
            !engine::BuildObjectTree(world, tree, options, built, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::ActivateObjectTree(built);
        // Tear-down is excluded from the time but has to happen in each iteration, or the world
        // would gain another 100 objects every time round.
        state.PauseTiming();
        for (const auto& r : built.roots) world.DestroyImmediate(r.Get());
        state.ResumeTiming();
    }
}

void BM_ParseTextAlone(benchmark::State& state) {
    const std::string text = SceneText();
    for (auto _ : state) {
        // The baseline applies no limits of its own and builds no objects. Unlike TryParseJson,
        // which reports failure by its result, this parse throws on malformed text.
        engine::Json tree = engine::Json::parse(text.begin(), text.end());
        benchmark::DoNotOptimize(tree);
    }
}

// The parse of a load: the size and depth limits, then the parser.
void BM_TryParseJson(benchmark::State& state) {
    const std::string text = SceneText();
    for (auto _ : state) {
        std::string error;
        engine::Json tree;
        // The tree is declared inside the loop, so building and freeing it are both timed, as in
        // the baseline.
        benchmark::DoNotOptimize(engine::TryParseJson(text, tree, error));
    }
}

}  // namespace

BENCHMARK(BM_SceneLoad100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTextAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TryParseJson)->Unit(benchmark::kMicrosecond);

// The names in each row must match the registered functions exactly. The second row shows how much
// of the load's overhead comes from the parse step alone.
BENCH_RATIO_MAIN({
    {"100-object scene load / parsing its text alone (<= 1.25)", "BM_SceneLoad100", "BM_ParseTextAlone"},
    {"parse within the limits / parsing alone", "BM_TryParseJson", "BM_ParseTextAlone"},
})
