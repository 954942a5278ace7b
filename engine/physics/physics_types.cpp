#include "engine/physics/physics_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// The object a hit or contact names: the rigid body's, or the collider's without one.
SceneObject* HitObject(const Ref<Collider>& collider, const Ref<Rigidbody>& rigidbody) {
    if (Rigidbody* rb = rigidbody.Get()) return &rb->GetSceneObject();
    if (Collider* c = collider.Get()) return &c->GetSceneObject();
    return nullptr;
}

}  // namespace

SceneObject* RaycastHit::GetSceneObject() const {
    return HitObject(collider, rigidbody);
}

Transform* RaycastHit::GetTransform() const {
    SceneObject* o = GetSceneObject();
    return o ? &o->GetTransform() : nullptr;
}

SceneObject* Collision::GetSceneObject() const {
    return HitObject(collider, rigidbody);
}

Transform* Collision::GetTransform() const {
    SceneObject* o = GetSceneObject();
    return o ? &o->GetTransform() : nullptr;
}

}  // namespace engine
