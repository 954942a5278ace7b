#pragma once
// `SceneObject`: a node of the scene: name, tag, layer, active state, a transform, ordered children
// and ordered components. The world owns every scene object; an object owns its components.

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& GetWorld() const { return *world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int Layer() const { return layer_; }
    // Layers are 0 to 31; anything else is refused with an error.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Stored: kept by SetActive and by re-parenting.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Cascades OnEnable and OnDisable (and the first Awake) through the subtree at once.
    void SetActive(bool active);
    // Activates several inactive roots as one: every tree becomes active in the hierarchy first,
    // then Awake and OnEnable run tree by tree in order (used for loaded scenes and templates).
    static void ActivateTogether(const std::vector<SceneObject*>& roots);

    // The scene this object belongs to (see World's scene ids).
    int SceneId() const { return sceneId_; }

    // Adds a component: first the ones it requires that are missing, then the component itself;
    // when the object is active, Awake (and OnEnable) run before this returns.
    template <class T>
    T& AddComponent();
    // Adds an already constructed component (used by content loading and copies).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

  private:
    friend class World;
    friend class Transform;

    void PropagateActivation(bool nowActive);
    void SetHierarchyFlags(bool active);
    bool ParentActiveInHierarchy() const;
    std::unique_ptr<Component> TakeComponent(Component* c);

    template <class T>
    void AddRequired(Requires<>*) {}
    template <class T, class First, class... Rest>
    void AddRequired(Requires<First, Rest...>*) {
        if (!GetComponent<First>()) AddComponent<First>();
        AddRequired<T>(static_cast<Requires<Rest...>*>(nullptr));
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool tearingDown_ = false;
    std::size_t worldSlot_ = 0;
};

// ---- templates -------------------------------------------------------------------------------

template <class T>
T& SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    if constexpr (requires { typename T::RequiredComponents; }) {
        AddRequired<T>(static_cast<typename T::RequiredComponents*>(nullptr));
    }
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
        if (auto* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children()) {
        auto sub = child->GetSceneObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (auto* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        for (auto* c : o.GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
