/*
 * Keeps a handle to the object that owns a transform, not a pointer to the transform, and looks
 * the transform up again on each access. The JSON codec turns a reference to an object or
 * component into the transform that goes with it. Writing emits the owning object, so a reference
 * read through a component is written back as one to its object.
 */
#pragma once
// `TransformRef`: a stored reference to a scene object's transform ({"ref": ID} of the object, or
// of one of its components). Reads empty once the object is destroyed.

#include "engine/reflect/reference_codec.h"
#include "engine/scene/scene_object.h"

namespace engine {

class TransformRef {
  public:
    TransformRef() = default;
    TransformRef(Transform* t) { Reset(t); }
    TransformRef(Transform& t) { Reset(&t); }

    Transform* Get() const {
        SceneObject* o = object_.Get();
        return o ? &o->GetTransform() : nullptr;
    }
    Transform* operator->() const { return Get(); }
    // Neither this nor `->` checks for null, so test the reference first when the object may be
    // gone.
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset(Transform* t = nullptr) { object_.Reset(t ? &t->GetSceneObject() : nullptr); }
    SceneObject* Object() const { return object_.Get(); }

  private:
    Ref<SceneObject> object_;
};

template <>
struct JsonCodec<TransformRef> {
    static bool Read(const Json& in, TransformRef& value, JsonReadContext& context) {
        engine::Object* target = nullptr;
        if (!ReadObjectReference(in, target, context)) return false;
        // A null target is a valid empty value, not a failure, and clears what was held before.
        if (!target) {
            value.Reset();
            return true;
        }
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            value.Reset(&o->GetTransform());
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            value.Reset(&c->GetTransform());
        } else {
            return context.Fail("refers to " + DescribeObjectType(*target) + ", which has no transform");
        }
        return true;
    }
    static bool Write(const TransformRef& value, OrderedJson& out, JsonWriteContext& context) {
        return WriteObjectReference(value.Object(), out, context);
    }
};

}  // namespace engine
