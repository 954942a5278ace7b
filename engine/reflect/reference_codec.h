#pragma once
// Stored references and their codecs. In content files a field that refers to something holds
//   {"ref": ID}         an object or component of the same file (by its "id"),
//   {"asset": "PATH"}   a data asset (assets/PATH.asset.json),
//   {"template": "NAME"} a template (templates/NAME.template.json),
//   null                nothing.
// The loader resolves them through a ReferenceReader set as the read context's `user` slot, and a
// writer through a ReferenceWriter in the write context's slot; without one, only null is accepted.
//
// Copies made by Instantiate also use {"external": INDEX} for targets outside the copied tree,
// which files never may.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/lifetime.h"
#include "engine/core/object.h"
#include "engine/reflect/json_codec.h"

namespace engine {

// An object that content files name by a path (a data asset, a template) rather than by an id.
class StoredByName {
  public:
    virtual ~StoredByName() = default;
    // The member of the stored form: "asset" or "template".
    virtual const char* StoredReferenceKind() const = 0;
    // The name written there; empty when the object has none (made in code), so it is not
    // stored by name.
    virtual const std::string& StoredReferenceName() const = 0;
};

// Resolves the references of one read.
class ReferenceReader {
  public:
    virtual ~ReferenceReader() = default;
    // Each returns null with the reason in `error` when the reference cannot be resolved.
    virtual Object* FindLocal(std::int64_t id, std::string& error) = 0;
    virtual Object* FindAsset(std::string_view path, std::string& error) = 0;
    virtual Object* FindTemplate(std::string_view name, std::string& error) = 0;
    virtual Object* FindExternal(std::int64_t index, std::string& error);
};

// Names the targets of one write that are neither assets nor templates.
class ReferenceWriter {
  public:
    virtual ~ReferenceWriter() = default;
    // Fills `out` with the stored form of a live object or component; false with `error` when the
    // target cannot be named from this file.
    virtual bool WriteLocal(const Object& target, OrderedJson& out, std::string& error) = 0;
};

// Reads any stored reference form (null gives null).
bool ReadObjectReference(const Json& in, Object*& out, JsonReadContext& context);
// Writes the stored form of a target (null, or a dead target, gives null).
bool WriteObjectReference(const Object* target, OrderedJson& out, JsonWriteContext& context);

// A short text of a stored value, for messages.
std::string DescribeJson(const Json& value);

// The registered type name of an object, for messages.
std::string DescribeObjectType(const Object& object);

// Reads a stored reference whose target must be a T (null gives null).
template <class T>
bool ReadTypedReference(const Json& in, T*& out, JsonReadContext& context) {
    out = nullptr;
    Object* target = nullptr;
    if (!ReadObjectReference(in, target, context)) return false;
    if (!target) return true;
    out = dynamic_cast<T*>(target);
    if (!out)
        return context.Fail("refers to " + DescribeObjectType(*target) + ", which this field cannot hold");
    return true;
}

// A Ref field: the target must be of the field's type.
template <class T>
struct JsonCodec<Ref<T>> {
    static_assert(std::is_polymorphic_v<T>, "a stored Ref refers to an engine::Object type or an interface");
    static bool Read(const Json& in, Ref<T>& value, JsonReadContext& context) {
        T* target = nullptr;
        if (!ReadTypedReference(in, target, context)) return false;
        value.Reset(target);
        return true;
    }
    static bool Write(const Ref<T>& value, OrderedJson& out, JsonWriteContext& context) {
        T* target = value.Get();
        const Object* asObject = nullptr;
        if (target) {
            if constexpr (std::is_base_of_v<Object, T>) {
                asObject = target;
            } else {
                asObject = dynamic_cast<const Object*>(target);
                if (!asObject) return context.Fail("refers to something that is not an engine object");
            }
        }
        return WriteObjectReference(asObject, out, context);
    }
};

}  // namespace engine
