/*
 * Stores registered types and finds them by name, by C++ type or by live object. Add puts entries
 * in a deque, where growth leaves existing elements in place, so the two index maps and the object
 * cache can hold plain pointers into it. Reading fields, writing fields and finding methods share
 * Chain, which pairs each level of a type's registered bases with the self pointer adjusted to
 * that level. A base that is not registered yet ends the chain there, so bases must be registered
 * before objects are read or written.
 */
#include "engine/reflect/type_registry.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    if (WorldContext* world = WorldContext::CurrentOrLog("The type registry"))
        return world->GetOrAddService<TypeRegistry>();
    static TypeRegistry detached;
    // The fallback is one static object shared by callers without a world, so entries and pointers
    // taken from it end with the next call.
    detached.Clear();
    return detached;
}

void TypeRegistry::Clear() {
    // The containers are emptied together because the maps and the cache point into types_, and
    // entries can point into ownInfos_.
    types_.clear();
    ownInfos_.clear();
    byName_.clear();
    byType_.clear();
    forObjectCache_.clear();
    implicitBases_.clear();
}

const RegisteredType* TypeRegistry::ImplicitBaseFor(const Object& object) const {
    for (const ImplicitBase& b : implicitBases_)
        if (b.is(object)) return Find(b.kind);
    return nullptr;
}

const TypeInfo& TypeRegistry::Empty() const {
    static const TypeInfo empty;
    return empty;
}

const TypeInfo* TypeRegistry::Keep(TypeInfo info) {
    // A deque keeps the returned address valid as more infos are added. An info whose registration
    // Add then turns down stays here until Clear.
    ownInfos_.push_back(std::move(info));
    return &ownInfos_.back();
}

const RegisteredType& TypeRegistry::Add(RegisteredType entry) {
    // A shared empty info lets the chain walks use info without a null check.
    if (!entry.info) entry.info = &Empty();
    // The name is checked first. The same name with the same type quietly returns the existing
    // entry, while a clash logs and returns the other type's entry, so the result need not
    // describe the type passed in.
    if (auto it = byName_.find(entry.name); it != byName_.end()) {
        if (it->second->type != entry.type) {
            LogError(
                "The type name '{}' is already registered for another type; the second registration is "
                "ignored",
                entry.name);
        }
        return *it->second;
    }
    if (auto it = byType_.find(entry.type); it != byType_.end()) {
        LogError("A type registered as '{}' is registered again as '{}'; the second name is ignored",
                 it->second->name, entry.name);
        return *it->second;
    }
    types_.push_back(std::move(entry));
    // The maps must point at the stored element, since `entry` is a moved-from local.
    const RegisteredType& added = types_.back();
    byName_.emplace(added.name, &added);
    byType_.emplace(added.type, &added);
    // A new type can be a closer match for an object type cached earlier, or the first match for
    // one cached as null.
    forObjectCache_.clear();
    return added;
}

const RegisteredType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const RegisteredType* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RegisteredType* TypeRegistry::BaseOf(const RegisteredType& type) const {
    // The base is looked up on each call, which lets it be registered after the derived type. Null
    // means either no base or one not registered yet.
    return type.baseType ? Find(*type.baseType) : nullptr;
}

const RegisteredType* TypeRegistry::FindFor(const Object& object) const {
    const std::type_index exact(typeid(object));
    if (const RegisteredType* t = Find(exact)) return t;
    // A cached null counts as a hit, so a type without any match is not scanned for again.
    if (auto it = forObjectCache_.find(exact); it != forObjectCache_.end()) return it->second;

    // An unregistered type (a test's subclass, say). The registered types it is lie on its chain of
    // bases (or beside it, for interfaces); a derived class is at least as large as its bases, so the
    // largest one is the most derived, with ties going to the longer registered chain.
    auto depth = [this](const RegisteredType& t) {
        int d = 0;
        for (const RegisteredType* b = BaseOf(t); b && d < 64; b = BaseOf(*b)) ++d;
        return d;
    };
    Object* mutableObject = const_cast<Object*>(&object);
    const RegisteredType* best = nullptr;
    for (const RegisteredType& t : types_) {
        if (!t.fromObject || t.fromObject(mutableObject) == nullptr) continue;
        // With matches of 120 and 200 bytes the second wins. If a derived type adds no data and
        // both are 200, depths 0 and 1 decide for the derived one. On a full tie the earlier
        // registration stays.
        if (!best || t.size > best->size || (t.size == best->size && depth(t) > depth(*best))) best = &t;
    }
    forObjectCache_.emplace(exact, best);
    return best;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(types_.size());
    for (const RegisteredType& t : types_) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<TypeRegistry::Level> TypeRegistry::Chain(const RegisteredType& type, void* self) const {
    std::vector<Level> chain;
    const RegisteredType* t = &type;
    void* p = self;
    while (t && chain.size() < 64) {
        chain.push_back({t, p});
        if (!t->toBase) break;
        // The pointer is converted while t is still the derived level, because toBase belongs to
        // that level and the base may sit at another address.
        p = t->toBase(p);
        t = BaseOf(*t);
    }
    return chain;
}

namespace {

// Visits the fields of a chain (most derived level first in `chain`) base first, skipping a field
// that a more derived level declares again; stops at the first visit that returns false.
template <class Chain, class Visit>
bool ForEachField(const Chain& chain, Visit visit) {
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        for (const FieldInfo& field : level->type->info->fields) {
            bool shadowed = false;
            // base() points one past the current element, so this covers just the more derived
            // levels. In a chain {Derived, Base}, Base is checked against Derived, and Derived
            // against nothing.
            for (auto below = chain.begin(); below != level.base() - 1; ++below)
                if (below->type->info->FindField(field.name)) shadowed = true;
            if (!shadowed && !visit(field, level->self)) return false;
        }
    }
    return true;
}

}  // namespace

bool TypeRegistry::ReadFields(const RegisteredType& type, const Json& in, void* self,
                              JsonReadContext& context) const {
    if (!in.is_object()) return context.Fail("expected an object, found " + std::string(JsonKindName(in)));
    // Base first, so that derived code sees its base's values already in place.
    const bool read = ForEachField(Chain(type, self), [&](const FieldInfo& field, void* owner) {
        auto member = in.find(field.name);
        if (member == in.end()) return true;
        JsonPathScope scope(context.path, field.name);
        return field.read(*member, owner, context);
    });
    // A failed read leaves the fields read so far changed and skips the hook.
    if (!read) return false;
    if (type.info->onAfterDeserialize) type.info->onAfterDeserialize(self);
    return true;
}

bool TypeRegistry::WriteFields(const RegisteredType& type, void* self, OrderedJson& out,
                               JsonWriteContext& context) const {
    // The hook runs before the first field is written, so values it updates reach the output.
    if (type.info->onBeforeSerialize) type.info->onBeforeSerialize(self);
    out = OrderedJson::object();
    return ForEachField(Chain(type, self), [&](const FieldInfo& field, void* owner) {
        JsonPathScope scope(context.path, field.name);
        OrderedJson value;
        if (!field.write(owner, value, context)) return false;
        out[field.name] = std::move(value);
        return true;
    });
}

BoundMethod TypeRegistry::FindMethod(const RegisteredType& type, void* self, std::string_view name) const {
    // The chain starts at the most derived level, so a derived method hides a base's of the same
    // name. The method is bound to the pointer of the level that declares it.
    for (const Level& level : Chain(type, self))
        if (const MethodInfo* m = level.type->info->FindMethod(name)) return {m, level.self};
    return {};
}

}  // namespace engine
