/*
 * Turns stored references into object pointers and back. Reading checks the shape of the value
 * first, then passes its id, path or name to the ReferenceReader in the context's user slot;
 * writing tries null, then a stored name, then the ReferenceWriter in that slot. The slot is a
 * void pointer cast without a check, so it must have been set from a pointer to exactly that
 * interface.
 */
#include "engine/reflect/reference_codec.h"

#include "engine/reflect/type_registry.h"

namespace engine {

// A reader that does not override this rejects {"external": 0} like any other index.
Object* ReferenceReader::FindExternal(std::int64_t, std::string& error) {
    error = "refers to an object outside this file";
    return nullptr;
}

std::string DescribeJson(const Json& value) {
    constexpr std::size_t kLongest = 80;
    // Indent -1 keeps the text on one line, and the replace handler stops dump from throwing on
    // invalid UTF-8.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The limit counts bytes before the dots: a text of 100 becomes 80 plus three.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

std::string DescribeObjectType(const Object& object) {
    if (const RegisteredType* t = TypeRegistry::Global().FindFor(object)) return "a " + t->name;
    return "an object of an unregistered type";
}

namespace {

// The single member of a reference object, or null when `in` has another shape.
const Json* SingleMember(const Json& in, std::string_view key) {
    // The size test rejects mixed forms, so {"ref": 3, "asset": "x"} matches neither key.
    if (!in.is_object() || in.size() != 1) return nullptr;
    auto it = in.find(key);
    return it == in.end() ? nullptr : &*it;
}

bool ReadId(const Json& value, std::int64_t& id, JsonReadContext& context) {
    // Accepts signed and unsigned integers but not 3.0, which is stored as a float.
    if (!value.is_number_integer()) return FailExpected(context, "an integer id", value);
    id = value.get<std::int64_t>();
    return true;
}

}  // namespace

bool ReadObjectReference(const Json& in, Object*& out, JsonReadContext& context) {
    out = nullptr;
    if (in.is_null()) return true;
    auto* reader = static_cast<ReferenceReader*>(context.user);
    const Json* ref = SingleMember(in, "ref");
    const Json* asset = SingleMember(in, "asset");
    const Json* templ = SingleMember(in, "template");
    const Json* external = SingleMember(in, "external");
    // The object has exactly one member, so at most one of the four pointers is set and the
    // branches below cannot conflict.
    if (!ref && !asset && !templ && !external) {
        return context.Fail(
            "expected null, {\"ref\": id}, {\"asset\": path} or {\"template\": name}, found " +
            DescribeJson(in));
    }
    // Checked after the shape, so malformed data is reported as such even when no reader is set.
    if (!reader) return context.Fail("references can only be read by the content loader");
    std::string error;
    if (ref || external) {
        std::int64_t id = 0;
        if (!ReadId(ref ? *ref : *external, id, context)) return false;
        out = ref ? reader->FindLocal(id, error) : reader->FindExternal(id, error);
    } else {
        const Json& name = asset ? *asset : *templ;
        if (!name.is_string()) return FailExpected(context, "a string", name);
        const std::string& text = name.get_ref<const std::string&>();
        if (asset) {
            out = reader->FindAsset(text, error);
        } else {
            out = reader->FindTemplate(text, error);
        }
    }
    // A stored null has already returned true, so a null here means the lookup failed, even if the
    // reader gave no reason.
    if (!out) return context.Fail(error.empty() ? "the reference cannot be resolved" : error);
    return true;
}

bool WriteObjectReference(const Object* target, OrderedJson& out, JsonWriteContext& context) {
    if (!target || !target->IsAlive()) {
        out = nullptr;
        return true;
    }
    // Comes before the writer is needed, so a named target can be written with an empty user slot.
    if (auto* named = dynamic_cast<const StoredByName*>(target);
        named && !named->StoredReferenceName().empty()) {
        out = OrderedJson::object();
        out[named->StoredReferenceKind()] = named->StoredReferenceName();
        return true;
    }
    auto* writer = static_cast<ReferenceWriter*>(context.user);
    if (!writer) return context.Fail("references can only be written by the content writer");
    std::string error;
    if (!writer->WriteLocal(*target, out, error)) return context.Fail(error);
    return true;
}

}  // namespace engine
