#pragma once
// The registry of the types that content names: each under its full dotted name
// ("Zorbel.Utils.SetActiveOnMessage", "engine.Animator"), with a factory, its registered base, and
// the fields and methods of its Reflect function.
//
//     void RegisterCoreTypes(engine::TypeRegistry& registry) {
//         registry.Register<LevelData, engine::DataAsset>("Zorbel.LevelData");
//         registry.Register<SetActiveOnMessage>("Zorbel.Utils.SetActiveOnMessage");
//     }
//
// Each library has one such function; the app and the tests call them explicitly on
// `TypeRegistry::Global()` (registering the same type again under the same name does nothing).
//
// A type's own TypeInfo lists only what its Reflect declares. Reading and writing an object walks
// the registered base chain, base fields first; a field that a derived type declares again under
// the same name is read and written once, through the derived declaration.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_context.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

namespace engine {

// One registered type. `void*` pointers are pointers to this exact type.
struct RegisteredType {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* info = nullptr;
    std::optional<std::type_index> baseType;  // the registered base, when registered with one
    void* (*toBase)(void* self) = nullptr;    // this type's pointer to the base's pointer
    void* (*create)() = nullptr;              // null for abstract types
    void (*destroy)(void* self) = nullptr;
    void* (*fromObject)(Object* object) = nullptr;  // null unless the type is an engine::Object
    Object* (*toObject)(void* self) = nullptr;
    std::size_t size = 0;  // sizeof the type
};

// The types of one world (a world service): what content loading, copies and calls by name use.
class TypeRegistry : public WorldService {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The registry of the current world. With no world it logs an error (once) and hands out an
    // empty registry that keeps nothing past the next call.
    static TypeRegistry& Global();

    // Objects that are a `Kind` and whose type was registered without naming a base still have
    // the methods of Kind's registered type (every component has the component's methods).
    template <class Kind>
    void SetImplicitBase() {
        implicitBases_.push_back({std::type_index(typeid(Kind)),
                                  [](const Object& o) { return dynamic_cast<const Kind*>(&o) != nullptr; }});
    }
    const RegisteredType* ImplicitBaseFor(const Object& object) const;

    // Registers T (with the fields and methods of its Reflect function, if it has one). Base must
    // be a base class of T; it need not be registered yet. A name already taken by another type is
    // refused with an error, and the first registration stays.
    template <class T>
    const RegisteredType& Register(std::string_view name);
    template <class T, class Base>
    const RegisteredType& Register(std::string_view name);

    // Registers a type that cannot have a Reflect function of its own (an engine type, a type from
    // elsewhere): `reflect` declares its fields and methods instead.
    template <class T>
    const RegisteredType& RegisterWith(std::string_view name, void (*reflect)(TypeBuilder<T>&));
    template <class T, class Base>
    const RegisteredType& RegisterWith(std::string_view name, void (*reflect)(TypeBuilder<T>&));

    const RegisteredType* Find(std::string_view name) const;
    const RegisteredType* Find(std::type_index type) const;
    template <class T>
    const RegisteredType* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a live object: its exact type, or else the most derived registered
    // type that it is (the largest one, then the one with the longest registered chain).
    const RegisteredType* FindFor(const Object& object) const;
    // The registered base of a type, or null.
    const RegisteredType* BaseOf(const RegisteredType& type) const;

    // A new object of the type named `name`, when that type is registered, can be constructed and is
    // a Base; null otherwise (with the reason in `error` when given).
    template <class Base>
    std::unique_ptr<Base> Create(std::string_view name, std::string* error = nullptr) const;

    // All registered names, sorted.
    std::vector<std::string> Names() const;

    // Reads the fields of the whole base chain of `type` from `in` (an object) into `self`, a pointer
    // to `type`; members without a field are ignored, fields without a member keep their values. The
    // after-read hook of `type` runs at the end.
    bool ReadFields(const RegisteredType& type, const Json& in, void* self, JsonReadContext& context) const;
    // Writes the fields of the whole base chain, base fields first, running the before-write hook.
    bool WriteFields(const RegisteredType& type, void* self, OrderedJson& out,
                     JsonWriteContext& context) const;

    // The method `name` of `type` or its registered bases, bound to `self` (a pointer to `type`).
    BoundMethod FindMethod(const RegisteredType& type, void* self, std::string_view name) const;

  private:
    struct Level {
        const RegisteredType* type;
        void* self;
    };
    // The chain from `type` up to its last registered base, each with its pointer.
    std::vector<Level> Chain(const RegisteredType& type, void* self) const;
    const RegisteredType& Add(RegisteredType entry);
    void Clear();
    const TypeInfo& Empty() const;

    const TypeInfo* Keep(TypeInfo info);

    std::deque<RegisteredType> types_;
    std::deque<TypeInfo> ownInfos_;
    std::unordered_map<std::string, const RegisteredType*> byName_;
    std::unordered_map<std::type_index, const RegisteredType*> byType_;
    mutable std::unordered_map<std::type_index, const RegisteredType*> forObjectCache_;
    struct ImplicitBase {
        std::type_index kind;
        bool (*is)(const Object& object);
    };
    std::vector<ImplicitBase> implicitBases_;
};

// ---- templates -------------------------------------------------------------------------------

namespace type_registry_detail {

template <class T>
RegisteredType Describe(std::string_view name) {
    RegisteredType entry;
    entry.name = std::string(name);
    entry.type = std::type_index(typeid(T));
    entry.size = sizeof(T);
    if constexpr (Reflected<T>) entry.info = &TypeInfoOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        entry.create = []() -> void* { return new T(); };
    }
    entry.destroy = [](void* self) { delete static_cast<T*>(self); };
    if constexpr (std::is_base_of_v<Object, T>) {
        entry.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        entry.toObject = [](void* self) -> Object* { return static_cast<T*>(self); };
    }
    return entry;
}

}  // namespace type_registry_detail

template <class T>
const RegisteredType& TypeRegistry::Register(std::string_view name) {
    return Add(type_registry_detail::Describe<T>(name));
}

template <class T, class Base>
const RegisteredType& TypeRegistry::Register(std::string_view name) {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Base must be a base class of T");
    RegisteredType entry = type_registry_detail::Describe<T>(name);
    entry.baseType = std::type_index(typeid(Base));
    entry.toBase = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    return Add(std::move(entry));
}

template <class T>
const RegisteredType& TypeRegistry::RegisterWith(std::string_view name, void (*reflect)(TypeBuilder<T>&)) {
    RegisteredType entry = type_registry_detail::Describe<T>(name);
    TypeInfo info;
    TypeBuilder<T> builder(info);
    reflect(builder);
    entry.info = Keep(std::move(info));
    return Add(std::move(entry));
}

template <class T, class Base>
const RegisteredType& TypeRegistry::RegisterWith(std::string_view name, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Base must be a base class of T");
    RegisteredType entry = type_registry_detail::Describe<T>(name);
    entry.baseType = std::type_index(typeid(Base));
    entry.toBase = [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); };
    TypeInfo info;
    TypeBuilder<T> builder(info);
    reflect(builder);
    entry.info = Keep(std::move(info));
    return Add(std::move(entry));
}

template <class Base>
std::unique_ptr<Base> TypeRegistry::Create(std::string_view name, std::string* error) const {
    auto fail = [&](std::string why) -> std::unique_ptr<Base> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const RegisteredType* type = Find(name);
    if (!type) return fail("no type is registered as '" + std::string(name) + "'");
    if (!type->create) return fail("'" + std::string(name) + "' cannot be constructed");
    void* made = type->create();
    if constexpr (std::is_base_of_v<Object, Base>) {
        if (type->toObject) {
            if (Base* as = dynamic_cast<Base*>(type->toObject(made))) return std::unique_ptr<Base>(as);
        }
    } else {
        static_assert(std::has_virtual_destructor_v<Base>,
                      "plain types are created through a base with a virtual destructor");
        if (type->type == std::type_index(typeid(Base)))
            return std::unique_ptr<Base>(static_cast<Base*>(made));
        void* p = made;
        for (const RegisteredType* t = type; t && t->toBase; t = BaseOf(*t)) {
            p = t->toBase(p);
            if (*t->baseType == std::type_index(typeid(Base)))
                return std::unique_ptr<Base>(static_cast<Base*>(p));
        }
    }
    type->destroy(made);
    return fail("'" + std::string(name) + "' is not of the expected kind");
}

}  // namespace engine
