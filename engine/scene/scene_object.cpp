/*
 * Keeps an object's own active switch apart from its effective state in the hierarchy, and spreads
 * changes of that state through the subtree in two passes. SetHierarchyFlags writes the flags
 * first; PropagateActivation then runs the component callbacks, which may change the tree.
 * Transform::SetParent runs the same two passes when a new parent changes the effective state.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), transform_(*this) {
    SetName(std::move(name));
}

// Destroys the components last to first, the reverse of the order they were added in.
SceneObject::~SceneObject() {
    // Components go first, while the object they point at is still whole.
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("A layer must be between 0 and 31; '{}' keeps layer {} instead of {}", Name(), layer_,
                 layer);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    world_->NoteSceneChange();
}

// Reads only the parent's stored flag, so the parent's flag must be up to date before a child
// asks. A root counts as having an active parent.
bool SceneObject::ParentActiveInHierarchy() const {
    const Transform* parent = transform_.Parent();
    return !parent || parent->GetSceneObject().activeInHierarchy_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool now = active && ParentActiveInHierarchy();
    // Under an inactive parent only the object's own switch changes; no flag is spread and no
    // callback runs until the parent becomes active.
    if (now == activeInHierarchy_) return;
    SetHierarchyFlags(now);
    PropagateActivation(now);
}

void SceneObject::ActivateTogether(const std::vector<SceneObject*>& roots) {
    // Every tree is active in the hierarchy before the first Awake runs, so that a callback of the
    // first tree finds the later ones; then the callbacks run tree by tree, in order.
    std::vector<Ref<SceneObject>> changed;
    changed.reserve(roots.size());
    for (SceneObject* root : roots) {
        if (!root || root->activeSelf_) continue;
        root->activeSelf_ = true;
        if (root->activeInHierarchy_ || !root->ParentActiveInHierarchy()) continue;
        root->SetHierarchyFlags(true);
        changed.emplace_back(root);
    }
    // Callbacks of an earlier tree may have destroyed or deactivated a later root, so each is
    // checked again.
    for (const Ref<SceneObject>& ref : changed)
        if (SceneObject* root = ref.Get(); root && root->activeInHierarchy_) root->PropagateActivation(true);
}

void SceneObject::SetHierarchyFlags(bool active) {
    activeInHierarchy_ = active;
    world_->NoteSceneChange();
    for (const auto& c : components_) world_->RefreshRunnable(*c);
    for (Transform* child : transform_.children_) {
        SceneObject& k = child->GetSceneObject();
        // A child switched off itself stays inactive with its whole subtree, whatever its parent
        // does.
        if (k.activeSelf_ && k.activeInHierarchy_ != active) k.SetHierarchyFlags(active);
    }
}

void SceneObject::PropagateActivation(bool nowActive) {
    // Callbacks may change the tree: walk snapshots, and stop as soon as this object's state is no
    // longer the one being spread, or this object was destroyed.
    Ref<SceneObject> self(this);
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (const auto& c : components_) comps.emplace_back(c.get());
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        if (!self) return;
        // An earlier callback may have destroyed this component or taken it off the object.
        if (!c || c->object_ != this) continue;
        if (ActiveInHierarchy() != nowActive) return;
        if (nowActive)
            c->HandleActivate();
        else
            c->HandleDeactivate();
    }
    if (!self) return;
    // Taken only after the component callbacks, so children they added or removed are accounted
    // for.
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(transform_.children_.size());
    for (Transform* t : transform_.children_) kids.emplace_back(&t->GetSceneObject());
    for (const auto& ref : kids) {
        SceneObject* k = ref.Get();
        if (!self) return;
        if (!k || k->transform_.parent_ != &transform_ || !k->activeSelf_ ||
            k->activeInHierarchy_ != nowActive)
            continue;
        if (ActiveInHierarchy() != nowActive) return;
        k->PropagateActivation(nowActive);
    }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    // Runs last, so the callback already finds its object, its place in the list and its
    // registration. On an inactive object it waits for PropagateActivation.
    if (ActiveInHierarchy()) c.HandleActivate();
    return c;
}

// Hands ownership to the caller and keeps the order of the rest; null when the component is not on
// this object.
std::unique_ptr<Component> SceneObject::TakeComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> out = std::move(*it);
            components_.erase(it);
            return out;
        }
    }
    return nullptr;
}

}  // namespace engine
