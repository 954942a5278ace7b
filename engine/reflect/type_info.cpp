/*
 * Moves a reflected object to and from JSON by walking its field list and letting each field's
 * type-erased function handle the value. The field's name is on the context path while that
 * function runs, so a failure names the field, and the first failure ends the walk.
 */
#include "engine/reflect/type_info.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

bool WriteFields(const TypeInfo& type, void* object, OrderedJson& out, JsonWriteContext& context,
                 bool runHooks) {
    // Runs before any field is read from the object, so values the hook prepares are the ones
    // written.
    if (runHooks && type.onBeforeSerialize != nullptr) type.onBeforeSerialize(object);
    out = OrderedJson::object();
    for (const FieldInfo& field : type.fields) {
        JsonPathScope scope(context.path, field.name);
        OrderedJson value;
        if (!field.write(object, value, context)) return false;
        out[field.name] = std::move(value);
    }
    return true;
}

bool ReadFields(const TypeInfo& type, const Json& in, void* object, JsonReadContext& context) {
    if (!in.is_object()) {
        return context.Fail("expected an object, found " + std::string(JsonKindName(in)));
    }
    for (const FieldInfo& field : type.fields) {
        auto member = in.find(field.name);
        if (member == in.end()) continue;
        JsonPathScope scope(context.path, field.name);
        // Fields read before the failure keep their new values, and the after-read hook does not
        // run.
        if (!field.read(*member, object, context)) return false;
    }
    if (type.onAfterDeserialize != nullptr) type.onAfterDeserialize(object);
    return true;
}

}  // namespace engine
