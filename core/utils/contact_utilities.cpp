/*
 * Both contact callbacks ignore what was touched and lead to one private method, which hands the
 * object to its world's pool.
 */
#include "core/utils/contact_utilities.h"

#include "engine/pool/object_pool.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Utils {

void DespawnOnCollision::OnCollisionEnter(const engine::Collision&) {
    Despawn();
}
void DespawnOnCollision::OnTriggerEnter(engine::Collider&) {
    Despawn();
}
void DespawnOnCollision::Despawn() {
    engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

}  // namespace Zorbel::Utils
