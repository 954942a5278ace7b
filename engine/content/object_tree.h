#pragma once
// The stored form of object trees (scene files, template files, copies made by Instantiate) and the
// code that builds scene objects from it and writes them back.
//
//     {"objects": [
//       {"id": 1, "name": "Door", "tag": "Untagged", "layer": 0, "active": true, "parent": null,
//        "position": {"x": 0, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 90, "z": 0},
//        "scale": {"x": 1, "y": 1, "z": 1},
//        "components": [{"id": 2, "type": "Zorbel.Door", "enabled": true, "fields": {...}}]}
//     ]}
//
// Position, rotation (Euler degrees) and scale are local to the parent. Ids are unique within the
// file and name objects and components for {"ref": ID}. Children keep the order of the list.
// Everything but "id" has a default (name "", tag "Untagged", layer 0, active, no parent, identity
// pose, enabled, no fields).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/reflect/json_context.h"

namespace engine {

class Content;
class Object;
class SceneObject;
class Transform;
class World;

struct TreeBuildOptions {
    std::string source;           // the file (or template) being built, for messages
    int sceneId = 0;              // the scene of the new objects
    Transform* parent = nullptr;  // the roots go under it when set
    Content* content = nullptr;   // resolves {"asset"} and {"template"}; none: such references fail
    const std::vector<Ref<Object>>* externals = nullptr;  // {"external": INDEX} (copies only)
};

// Objects built from a tree, still inactive: Activate gives them their stored active state.
struct BuiltTree {
    std::vector<Ref<SceneObject>> objects;  // in stored order
    std::vector<Ref<SceneObject>> roots;
    std::vector<bool> storedActive;  // per object
    std::unordered_map<std::int64_t, Object*> byId;

    SceneObject* FirstRoot() const;
};

// Builds the tree: creates every object inactive, adds the components and reads their fields. On a
// failure it destroys what it made (no Awake has run) and returns false with `error` naming the
// field ("objects[2].components[0].fields.m_speed: expected a number, found a string").
bool BuildObjectTree(World& world, const Json& tree, const TreeBuildOptions& options, BuiltTree& out,
                     std::string& error);

// Gives every object its stored active state. Every tree is active in the hierarchy before the
// first Awake runs; then Awake and OnEnable of the active objects run, root by root in hierarchy
// order, parents before children, components in their order.
void ActivateObjectTree(BuiltTree& tree);

// How a write names targets outside the written objects.
enum class OutsideReferences {
    Fail,      // a file: such a reference is an error
    External,  // a copy: recorded in `externals`, written as {"external": INDEX}
};

// Writes the roots with their subtrees. Components must be of registered, constructible types.
bool WriteObjectTree(const std::vector<SceneObject*>& roots, OrderedJson& out, std::string& error,
                     OutsideReferences outside = OutsideReferences::Fail,
                     std::vector<Ref<Object>>* externals = nullptr);

}  // namespace engine
