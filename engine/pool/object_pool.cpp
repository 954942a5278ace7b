/*
 * Reuses scene objects by parking despawned copies per template instead of destroying them. Spawn
 * takes a parked copy or makes one, places it, activates it and broadcasts the spawn message;
 * Despawn reverses those steps and parks the copy under a group object that survives scene loads.
 * members_ remembers each copy's template and whether it is in use, while free_ lists the parked
 * ones by template ID. Both directions run game code midway, so they test again afterwards whether
 * the object still exists and is in the expected state.
 */
#include "engine/pool/object_pool.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/scene/messages.h"

namespace engine {

namespace {
constexpr const char* kSpawnedMessage = "OnSpawned";
constexpr const char* kDespawnedMessage = "OnDespawned";
}  // namespace

ObjectPool& ObjectPool::Get(World& world) {
    return world.GetOrAddService<ObjectPool>();
}

SceneObject& ObjectPool::Group() {
    // The group is made on first use and again if something has destroyed it.
    if (SceneObject* group = group_.Get(); group && !group->IsDestroying()) return *group;
    SceneObject& made = world_.CreateObject("Pool", nullptr, false);
    world_.DontDestroyOnLoad(&made);
    group_.Reset(&made);
    return made;
}

SceneObject* ObjectPool::TakeFree(int templateId) {
    auto list = free_.find(templateId);
    if (list == free_.end()) return nullptr;
    auto& copies = list->second;
    // The copy parked last is reused first. References to copies destroyed while parked are
    // discarded on the way.
    while (!copies.empty()) {
        SceneObject* copy = copies.back().Get();
        copies.pop_back();
        if (copy && !copy->IsDestroying()) return copy;
    }
    return nullptr;
}

SceneObject* ObjectPool::Spawn(SceneObject& templ, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return Spawn(
        templ, [&templ](Transform& group) { return Instantiate(templ, &group); }, position, rotation, parent);
}

SceneObject* ObjectPool::Spawn(const Template& templ, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return Spawn(
        templ,
        [&templ](Transform& group) {
            return Instantiate(templ, Placement{std::nullopt, std::nullopt, &group});
        },
        position, rotation, parent);
}

SceneObject* ObjectPool::Spawn(const Object& templ, const Factory& make, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    const int templateId = templ.GetInstanceID();
    SceneObject* object = TakeFree(templateId);
    if (!object) {
        object = make ? make(Group().GetTransform()) : nullptr;
        if (!object) {
            LogError("ObjectPool: no copy of '{}' could be made", templ.Name());
            return nullptr;
        }
        // A new copy is switched off so that it reaches the activation below in the same state as
        // a reused one.
        if (object->ActiveSelf()) object->SetActive(false);
        members_[object->GetInstanceID()] = Member{templateId, false};
    }
    Ref<SceneObject> ref(object);
    // Marked before activation, so an OnEnable that despawns the object finds it in use and the
    // check after SetActive notices.
    members_[object->GetInstanceID()].spawned = true;

    Transform& transform = object->GetTransform();
    transform.SetParent(parent, false);
    // A parked copy belongs to the group's scene, so it must be moved to the parent's scene, or to
    // the active one when there is no parent.
    world_.SetObjectScene(*object, parent ? parent->GetSceneObject().SceneId() : world_.ActiveSceneId());
    // Placed after parenting and while still inactive, so OnEnable sees the final position.
    transform.SetPositionAndRotation(position, rotation);

    object->SetActive(true);
    if (!ref || !IsSpawned(*object)) return ref.Get();  // its own OnEnable despawned or destroyed it
    BroadcastMessage(*object, kSpawnedMessage);
    return ref.Get();
}

void ObjectPool::Despawn(SceneObject& object) {
    auto member = members_.find(object.GetInstanceID());
    if (member == members_.end()) {
        LogWarning("ObjectPool: '{}' was not spawned from the pool; it is destroyed instead", object.Name());
        world_.Destroy(&object);
        return;
    }
    if (!member->second.spawned) return;
    // Cleared before the broadcast, so a handler that calls Despawn again returns at the check
    // above and the copy cannot be parked twice.
    member->second.spawned = false;
    // Copied out because the handlers below may destroy the object, which erases this member
    // entry.
    const int templateId = member->second.templateId;

    Ref<SceneObject> ref(&object);
    BroadcastMessage(object, kDespawnedMessage);
    // The reference is tested first, since object itself must not be used once it has been
    // destroyed.
    if (!ref || IsSpawned(object)) return;
    object.SetActive(false);
    if (!ref || IsSpawned(object)) return;
    SceneObject& group = Group();
    object.GetTransform().SetParent(&group.GetTransform(), false);
    world_.SetObjectScene(object, group.SceneId());
    // Parked last, so a Spawn made from a despawn handler cannot pick up this copy halfway
    // through.
    free_[templateId].push_back(ref);
}

bool ObjectPool::IsSpawned(const SceneObject& object) const {
    auto member = members_.find(object.GetInstanceID());
    return member != members_.end() && member->second.spawned;
}

std::size_t ObjectPool::FreeCount(const Object& templ) const {
    auto list = free_.find(templ.GetInstanceID());
    if (list == free_.end()) return 0;
    std::size_t count = 0;
    // Dead references are skipped but stay in the list; TakeFree removes them.
    for (const auto& ref : list->second)
        if (ref && !ref->IsDestroying()) ++count;
    return count;
}

void ObjectPool::OnObjectDestroyed(SceneObject& object) {
    auto member = members_.find(object.GetInstanceID());
    // Only the membership is erased. A reference left in free_ is dropped when TakeFree comes to
    // it.
    if (member != members_.end()) members_.erase(member);
}

}  // namespace engine
