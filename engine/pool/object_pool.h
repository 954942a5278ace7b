#pragma once
// `ObjectPool`: the per-world pool of reusable copies of templates.
//
// Spawn takes a despawned copy of the template, or makes one, then in this order, before it returns:
// places it (under `parent`, or as a root of the active scene when there is none, so outside the
// pool's grouping), sets its world position and rotation, activates it (Awake and OnEnable run),
// and sends "OnSpawned" by name to the components of the object and of its active children
// (parents first).
//
// Despawn first sends "OnDespawned" the same way, while the object is still active and in place,
// then deactivates it (OnDisable runs, its routines stop) and moves it under the pool's grouping
// object, "Pool", which is kept inactive and lives across scene loads. Despawning a copy that is
// already despawned does nothing; despawning an object the pool never made logs a warning and
// destroys the object.
//
// Copies are made with Instantiate, under the inactive grouping object, so that nothing of a copy
// runs before its first spawn. Copies made for one template are kept for that template only. The
// factory form leaves the making of copies to the caller (the factory should make the copy under
// the group it is given; a copy that comes out active elsewhere is deactivated after its Awake).

#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/world.h"

namespace engine {

class ObjectPool : public WorldService {
  public:
    using Factory = std::function<SceneObject*(Transform& group)>;

    explicit ObjectPool(World& world) : world_(world) {}

    // The pool of a world, added when missing.
    static ObjectPool& Get(World& world);

    // A spawned copy of the template; null when no copy could be made or it did not survive its
    // own activation.
    SceneObject* Spawn(SceneObject& templ, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr);
    SceneObject* Spawn(const Template& templ, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr);
    // The spawned copy's root component of type T (the root itself for SceneObject).
    template <class T>
    T* Spawn(const TemplateRef<T>& templ, const Vector3& position, const Quaternion& rotation,
             Transform* parent = nullptr);
    // As above, with copies of `templ` made by `make` when no despawned copy is free.
    SceneObject* Spawn(const Object& templ, const Factory& make, const Vector3& position,
                       const Quaternion& rotation, Transform* parent = nullptr);
    void Despawn(SceneObject& object);
    bool IsSpawned(const SceneObject& object) const;

    // Despawned copies of a template waiting to be reused.
    std::size_t FreeCount(const Object& templ) const;
    // The grouping object that despawned copies wait under (made on first use).
    SceneObject& Group();

    void OnObjectDestroyed(SceneObject& object) override;

  private:
    struct Member {
        int templateId = 0;
        bool spawned = false;
    };

    SceneObject* TakeFree(int templateId);

    World& world_;
    Ref<SceneObject> group_;
    std::unordered_map<int, Member> members_;                      // by the copy's instance id
    std::unordered_map<int, std::vector<Ref<SceneObject>>> free_;  // by the template's instance id
};

template <class T>
T* ObjectPool::Spawn(const TemplateRef<T>& templ, const Vector3& position, const Quaternion& rotation,
                     Transform* parent) {
    Template* source = templ.Get();
    if (!source) return nullptr;
    SceneObject* copy = Spawn(*source, position, rotation, parent);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return copy;
    } else {
        return copy ? copy->GetComponent<T>() : nullptr;
    }
}

}  // namespace engine
