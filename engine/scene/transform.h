#pragma once
// `Transform`: position, rotation and scale of a scene object and its place in the hierarchy.
// World values are derived from the parent chain on every read, so they are always current.
// `Version()` changes with every change of the local pose or of the parent, so a reader that keeps
// the versions of a transform's chain (itself and its ancestors) knows its world pose is unchanged
// while they and the chain's links are. Each such change also counts in the world's scene change
// count (World::SceneChangeCount).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;

enum class Space { World = 0, Self = 1 };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return *owner_; }

    // Local values, relative to the parent.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    Vector3 LocalEulerAngles() const;  // degrees, each in 0..360
    void SetLocalEulerAngles(const Vector3& degrees);

    // World values.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void SetForward(const Vector3& forward);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

    // Bumped by every setter of the local pose and by re-parenting (not by sibling order).
    std::uint32_t Version() const { return version_; }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world pose is kept. A parent inside this
    // transform's own subtree is refused with an error.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

  private:
    void Touch();  // the local pose or the parent changed
    friend class SceneObject;
    friend class World;
    void RemoveChild(Transform* child);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::uint32_t version_ = 0;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
