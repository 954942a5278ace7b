/*
 * Copies templates and live objects by building a new tree from a JSON description of the source.
 * A template already holds such a tree, while a live object is first written to one in memory,
 * with the objects it refers to outside itself collected in a list that the builder reads back by
 * index. Both ways meet in BuildCopy, which builds the tree inactive, names and places the root
 * and only then activates it. A component is copied by copying its whole object and picking the
 * component at the same index.
 */
#include "engine/content/instantiate.h"

#include <vector>

#include "engine/content/content.h"
#include "engine/content/object_tree.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Appended on every copy, so copying "Wave(Clone)" gives "Wave(Clone)(Clone)".
constexpr const char* kCloneSuffix = "(Clone)";

// Recurses through objects and arrays. Integers, unsigned integers and floats are converted
// separately so that a 64-bit integer does not lose digits by passing through a double; null and
// whatever has no case becomes null.
Json ToSortedJson(const OrderedJson& in) {
    switch (in.type()) {
        case OrderedJson::value_t::object: {
            Json out = Json::object();
            for (const auto& [key, value] : in.items()) out.emplace(key, ToSortedJson(value));
            return out;
        }
        case OrderedJson::value_t::array: {
            Json out = Json::array();
            out.get_ref<Json::array_t&>().reserve(in.size());
            for (const auto& value : in) out.push_back(ToSortedJson(value));
            return out;
        }
        case OrderedJson::value_t::string:
            return in.get_ref<const std::string&>();
        case OrderedJson::value_t::boolean:
            return in.get<bool>();
        case OrderedJson::value_t::number_integer:
            return in.get<std::int64_t>();
        case OrderedJson::value_t::number_unsigned:
            return in.get<std::uint64_t>();
        case OrderedJson::value_t::number_float:
            return in.get<double>();
        default:
            return nullptr;
    }
}

// Builds a tree as a copy, places its root and runs Awake and OnEnable.
SceneObject* BuildCopy(World& world, const Json& tree, const std::string& source, const Placement& placement,
                       const std::vector<Ref<Object>>* externals, const std::string& rootName,
                       const Transform* keepWorldPoseOf) {
    TreeBuildOptions options;
    options.source = source;
    options.parent = placement.parent;
    options.sceneId = placement.parent ? placement.parent->GetSceneObject().SceneId() : world.ActiveSceneId();
    options.content = &Content::Get(world);
    options.externals = externals;
    BuiltTree built;
    std::string error;
    // A failed build leaves no objects behind, so there is nothing to clean up here.
    if (!BuildObjectTree(world, tree, options, built, error)) {
        LogError("Instantiate: cannot copy '{}': {}", source, error);
        return nullptr;
    }
    SceneObject* root = built.FirstRoot();
    root->SetName(rootName + kCloneSuffix);
    Transform& t = root->GetTransform();
    // The built root has the original's local pose. Without a parent that would be taken as a
    // world pose: an original at local x 2 under a parent at x 10 stands at 12, but its copy would
    // stand at 2.
    if (keepWorldPoseOf && !placement.parent) {
        t.SetPositionAndRotation(keepWorldPoseOf->Position(), keepWorldPoseOf->Rotation());
    }
    // Applied last and independently, so a placement with only a position keeps the rotation set
    // so far.
    if (placement.position) t.SetPosition(*placement.position);
    if (placement.rotation) t.SetRotation(*placement.rotation);
    // Awake or OnEnable may destroy the copy, so it is held by a handle during activation and the
    // result is then null instead of a dangling pointer.
    Ref<SceneObject> result(root);
    ActivateObjectTree(built);
    return result.Get();
}

}  // namespace

// The parent decides the world; without one the current world is used, and without that either the
// result is null. The root's name comes from the first entry of the tree.
SceneObject* InstantiateObject(const Template& original, const Placement& placement) {
    World* world = placement.parent ? &placement.parent->GetSceneObject().GetWorld() : World::Current();
    if (!world || !original.IsAlive()) return nullptr;
    const Json& objects = original.Tree();
    std::string rootName;
    if (auto list = objects.find("objects"); list != objects.end() && list->is_array() && !list->empty()) {
        rootName = (*list)[0].value("name", std::string());
    }
    return BuildCopy(*world, objects, original.Source(), placement, nullptr, rootName, nullptr);
}

SceneObject* InstantiateObject(SceneObject& original, const Placement& placement) {
    if (!original.IsAlive()) return nullptr;
    OrderedJson written;
    std::vector<Ref<Object>> externals;
    std::string error;
    if (!WriteObjectTree({&original}, written, error, OutsideReferences::External, &externals)) {
        LogError("Instantiate: cannot copy '{}': {}", original.Name(), error);
        return nullptr;
    }
    // The builder reads the sorted form; the order of members does not matter to it. The copy
    // stays in memory: no text is written or parsed.
    const Json tree = ToSortedJson(written);
    return BuildCopy(original.GetWorld(), tree, original.Name(), placement, &externals, original.Name(),
                     &original.GetTransform());
}

// The writer stores components in index order and the builder adds them in that order, so the
// component at index 2 of the original is matched by index 2 of the copy.
Component* InstantiateComponent(Component& original, const Placement& placement) {
    if (!original.IsAlive() || !original.GetSceneObjectPtr()) return nullptr;
    SceneObject& object = original.GetSceneObject();
    std::size_t index = 0;
    while (index < object.ComponentCount() && object.ComponentAt(index) != &original) ++index;
    SceneObject* copy = InstantiateObject(object, placement);
    return copy ? copy->ComponentAt(index) : nullptr;
}

}  // namespace engine
