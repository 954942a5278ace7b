/*
 * Stores only the local pose and derives world values by walking up the parent links, so the cost
 * of a read grows with depth. World setters go the other way: they convert the value into the
 * parent's space and store it as local. Changes of the pose or parent go through Touch, which lets
 * readers notice them. SetParent ties this to the scene object: it relinks, restores the world
 * pose, passes on the scene id and only then spreads the active state.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void Transform::Touch() {
    ++version_;
    owner_->GetWorld().NoteSceneChange();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

Vector3 Transform::LocalEulerAngles() const {
    return engine::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Euler(degrees);
    Touch();
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Undoes the parent's full matrix, scale included. With a parent at (10, 0, 0), unrotated and
// unscaled, world (12, 0, 0) is stored as local (2, 0, 0).
void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * world; the order matters
    // because quaternion products do not commute. Normalizing keeps rounding errors from building
    // up over repeated calls.
    localRotation_ = glm::normalize(parent_ ? Inverse(parent_->Rotation()) * q : q);
    Touch();
}

Vector3 Transform::EulerAngles() const {
    return engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

// Multiplies the scales per axis and ignores rotation, so below a rotated parent with uneven scale
// it only approximates the real shape, which may be skewed.
Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3(0, 1, 0);
}
void Transform::SetForward(const Vector3& forward) {
    SetRotation(LookRotation(forward, Vector3(0, 1, 0)));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    // The parent stands on the left, so a point passes through the local matrix first and the
    // root's last.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return InverseMatrix(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return MultiplyPoint(LocalToWorldMatrix(), p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return MultiplyPoint(WorldToLocalMatrix(), p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Inverse(Rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return MultiplyVector(LocalToWorldMatrix(), v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return MultiplyVector(WorldToLocalMatrix(), v);
}

// In Self space the delta is turned by the world rotation but not scaled, so a move of 2 covers 2
// world units even under a scaled parent.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion q = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes. The parent's rotation stays on
    // the left of the product, so the local value can be changed without reading the chain.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetRotation(Rotation() * AngleAxis(degrees, axis));
    else
        SetRotation(AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    // Turns the offset from the pivot, then adds the pivot back. With the pivot at (1, 0, 0), a
    // position of (3, 0, 0) and 180 degrees about Y, the offset (2, 0, 0) becomes (-2, 0, 0) and
    // the object lands at (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 forward = target - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (SqrMagnitude(forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    // IsChildOf is true for the transform itself too, so this also refuses making it its own
    // parent. A cycle would make every walk up the chain endless.
    if (parent && parent->IsChildOf(*this)) {
        LogError("'{}' cannot become a child of '{}', which lies below it", owner_->Name(),
                 parent->owner_->Name());
        return false;
    }
    // World values come from the chain, so they must be read before the parent link changes.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = owner_->activeInHierarchy_;

    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    Touch();
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->LossyScale() : Vector3(1, 1, 1);
        // A parent axis scaled to almost zero cannot be divided out, so that axis takes the world
        // scale as its local scale. Otherwise a world scale of 6 under a parent scale of 2 becomes
        // 3.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    }
    // Detaching to the root leaves the scene id as it was.
    if (parent_) owner_->GetWorld().SetObjectScene(*owner_, parent_->owner_->SceneId());

    // Callbacks come last, when links, pose and scene are settled. Moving an active object under
    // an inactive parent deactivates it, though its own switch stays on.
    const bool nowActive = owner_->activeSelf_ && owner_->ParentActiveInHierarchy();
    if (wasActive != nowActive) {
        owner_->SetHierarchyFlags(nowActive);
        owner_->PropagateActivation(nowActive);
    }
    return true;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        LogError("Child index {} is out of range for '{}' ({} children)", index, owner_->Name(),
                 ChildCount());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first child with a matching name at each level and does not go back to try a sibling
// of the same name. For "a/b" it finds "a", cuts the path to "b" and searches below "a". An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index counts the remaining siblings. SetAsLastSibling
    // relies on this: with three siblings it passes 3, two remain, and 2 inserts at the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs its own copy of the list.
    auto kids = children_;
    for (Transform* k : kids) k->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

}  // namespace engine
