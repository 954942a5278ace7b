// Scene, template and asset files: an object tree built from JSON text, activated and run for
// three frames; what loaded writes, reads back and writes again to the same text. The engine's,
// the core's and gameplay's types are known (the types of the levels' scenes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/register_core_types.h"
#include "engine/content/object_tree.h"
#include "engine/io/json_record.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"
#include "gameplay/register_gameplay_types.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void RegisterEveryType() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    RegisterGameplayTypes(registry);
}

// Builds the tree into `world`; the roots, or false with nothing left behind.
bool Load(engine::World& world, const engine::Json& tree, std::vector<engine::SceneObject*>& roots) {
    engine::BuiltTree built;
    engine::TreeBuildOptions options;
    options.source = "fuzz.scene.json";
    std::string error;
    if (!engine::BuildObjectTree(world, tree, options, built, error)) {
        fuzz::Check(built.roots.empty(), "a failed load leaves no objects", error);
        return false;
    }
    engine::ActivateObjectTree(built);
    for (const auto& root : built.roots)
        if (root.Get() != nullptr) roots.push_back(root.Get());
    return true;
}

std::string Write(const std::vector<engine::SceneObject*>& roots) {
    engine::OrderedJson value;
    std::string error, text;
    if (!engine::WriteObjectTree(roots, value, error)) return {};
    if (!engine::TryDumpJson(value, text, error)) return {};
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Json tree;
    std::string error;
    if (!engine::TryParseJson(fuzz::Text(data, size), tree, error)) return 0;

    std::string first;
    {
        engine::testing::TestWorld world;
        RegisterEveryType();
        std::vector<engine::SceneObject*> roots;
        if (!Load(world, tree, roots)) return 0;
        first = Write(roots);
        world.StepFrames(3, 1.0f / 60.0f);
    }
    if (first.empty()) return 0;

    // A fresh world, so that nothing the frames did shows in the copy.
    engine::testing::TestWorld other;
    RegisterEveryType();
    engine::Json again;
    fuzz::Check(engine::TryParseJson(first, again, error), "a written tree parses", error);
    std::vector<engine::SceneObject*> copies;
    fuzz::Check(Load(other, again, copies), "a written tree loads", first);
    fuzz::Check(Write(copies) == first, "a loaded copy writes the same text", first);
    return 0;
}
