#pragma once
// Instantiate: a deep copy of a template, an object or a component's object, as a new tree.
//
// - The copy takes the current values of every reflected field and every component, also the ones
//   added at run time. References into the copied tree point at the matching part of the copy;
//   references to anything else (other objects, assets, templates) are kept. Run-time listeners of
//   events are not copied; the persistent calls of scene events are (remapped like any reference).
// - The copy's root is named after the original with "(Clone)" appended and goes into the active
//   scene, or under `parent` (into the parent's scene).
// - Awake and OnEnable of the copy run before the call returns (Start in the next Start phase).
// - With a position and rotation, those are the root's world pose; without, the root keeps the
//   original's local pose (under `parent`) or its world pose (at the root).
//
// Every component of a copied object must be of a registered type; otherwise nothing is made and
// the call logs an error and returns null.

#include <optional>

#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Where the copy goes.
struct Placement {
    std::optional<Vector3> position;     // world
    std::optional<Quaternion> rotation;  // world
    Transform* parent = nullptr;
};

SceneObject* InstantiateObject(const Template& original, const Placement& placement);
SceneObject* InstantiateObject(SceneObject& original, const Placement& placement);

// The root's first component of type T in the copy of a template.
template <class T = SceneObject>
T* Instantiate(const TemplateRef<T>& original, const Placement& placement = {}) {
    Template* templ = original.Get();
    if (!templ) return nullptr;
    SceneObject* copy = InstantiateObject(*templ, placement);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return copy;
    } else {
        if (!copy) return nullptr;
        T* found = copy->GetComponent<T>();
        if (!found) {
            LogError("The template '{}' has no component of the requested type on its root", templ->Name());
        }
        return found;
    }
}

inline SceneObject* Instantiate(const Template& original, const Placement& placement = {}) {
    return InstantiateObject(original, placement);
}
inline SceneObject* Instantiate(const TemplateRef<SceneObject>& original, Transform* parent) {
    return Instantiate(original, Placement{std::nullopt, std::nullopt, parent});
}
template <class T>
T* Instantiate(const TemplateRef<T>& original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    return Instantiate(original, Placement{position, rotation, parent});
}

inline SceneObject* Instantiate(SceneObject& original, const Placement& placement = {}) {
    return InstantiateObject(original, placement);
}
inline SceneObject* Instantiate(SceneObject& original, Transform* parent) {
    return InstantiateObject(original, Placement{std::nullopt, std::nullopt, parent});
}
inline SceneObject* Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent = nullptr) {
    return InstantiateObject(original, Placement{position, rotation, parent});
}

// The matching component of the copy of the component's object.
Component* InstantiateComponent(Component& original, const Placement& placement);

template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(C& original, const Placement& placement = {}) {
    return static_cast<C*>(InstantiateComponent(original, placement));
}
template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(C& original, Transform* parent) {
    return static_cast<C*>(InstantiateComponent(original, Placement{std::nullopt, std::nullopt, parent}));
}
template <class C>
requires std::is_base_of_v<Component, C> C* Instantiate(C& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    return static_cast<C*>(InstantiateComponent(original, Placement{position, rotation, parent}));
}

}  // namespace engine
