/*
 * Turns a JSON tree into live objects and live objects back into JSON. Building reads all entries
 * into plain records and checks ids and parents, then creates inactive objects with their
 * hierarchy and components, and last reads the component fields, when every id has a target.
 * Activation is a separate call, so that a caller can name and place the roots before Awake runs.
 * Writing numbers all objects and components first and then writes them out. The field codecs
 * reach the reader or writer of references through the context's user pointer, and the outside
 * indices made by the writer select entries of the list given to the reader.
 */
#include "engine/content/object_tree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

// Null when the tree has no roots, and also when the first one was destroyed since it was built.
SceneObject* BuiltTree::FirstRoot() const {
    return roots.empty() ? nullptr : roots.front().Get();
}

namespace {

// Reads `member` (of the object, under `key`) into `value` when present.
template <class T>
bool ReadMember(const Json* member, std::string_view key, T& value, JsonReadContext& context) {
    // A missing member is a success that leaves the value alone, which is how the defaults of
    // StoredObject and StoredComponent take effect. The scope puts the key on the path while the
    // codec runs, so an error names the member.
    if (!member) return true;
    JsonPathScope scope(context.path, key);
    return JsonCodec<T>::Read(*member, value, context);
}

// Objects and components share one set of used ids because a reference names either kind by id
// alone: an object 1 holding a component 1 is refused. Ids need not be consecutive or in order.
bool ReadId(const Json* member, std::int64_t& id, std::unordered_set<std::int64_t>& used,
            JsonReadContext& context) {
    if (!member) return context.Fail("every object and component needs an \"id\"");
    JsonPathScope scope(context.path, "id");
    if (!JsonCodec<std::int64_t>::Read(*member, id, context)) return false;
    if (!used.insert(id).second) return context.Fail("the id " + std::to_string(id) + " is used twice");
    return true;
}

// The members of a stored object that the reader knows, found in one pass over the object
// instead of one search of it per member; the others are ignored.
struct ObjectMembers {
    // These pointers borrow from the JSON object and stay null for absent members. A member stored
    // as null is present, so it gets a pointer and is left to its codec.
    const Json* id = nullptr;
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* parent = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* components = nullptr;

    explicit ObjectMembers(const Json& object) {
        using namespace std::string_view_literals;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string_view key = it.key();
            const Json* value = &*it;
            if (key == "id"sv)
                id = value;
            else if (key == "name"sv)
                name = value;
            else if (key == "tag"sv)
                tag = value;
            else if (key == "layer"sv)
                layer = value;
            else if (key == "active"sv)
                active = value;
            else if (key == "parent"sv)
                parent = value;
            else if (key == "position"sv)
                position = value;
            else if (key == "rotation"sv)
                rotation = value;
            else if (key == "scale"sv)
                scale = value;
            else if (key == "components"sv)
                components = value;
        }
    }
};

// A component that is constructed but not yet attached to an object. The record owns it until
// then, so a failure while reading simply drops it. The fields point into the JSON tree, which has
// to outlive the record.
struct StoredComponent {
    std::int64_t id = 0;
    std::unique_ptr<Component> component;
    const RegisteredType* type = nullptr;
    bool enabled = true;
    const Json* fields = nullptr;
};

// An object as read from the tree, before anything exists in the world. The initial values stand
// for members the entry leaves out.
struct StoredObject {
    std::int64_t id = 0;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    // The id of the parent, not its position in the list; empty for a root.
    std::optional<std::int64_t> parent;
    Vector3 position{0.0f, 0.0f, 0.0f};
    // Euler angles, local to the parent like the position and scale.
    Vector3 rotation{0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<StoredComponent> components;
};

// The members of a stored component that the reader knows, found in one pass as ObjectMembers.
struct ComponentMembers {
    const Json* id = nullptr;
    const Json* type = nullptr;
    const Json* enabled = nullptr;
    const Json* fields = nullptr;

    explicit ComponentMembers(const Json& component) {
        using namespace std::string_view_literals;
        for (auto it = component.begin(); it != component.end(); ++it) {
            const std::string_view key = it.key();
            const Json* value = &*it;
            if (key == "id"sv)
                id = value;
            else if (key == "type"sv)
                type = value;
            else if (key == "enabled"sv)
                enabled = value;
            else if (key == "fields"sv)
                fields = value;
        }
    }
};

// Constructs the component right away, so that an unknown or unsuitable type fails before any
// object is created. The fields are only located here, since reading them needs the targets of
// their references.
bool ReadComponent(const Json& in, StoredComponent& out, std::unordered_set<std::int64_t>& used,
                   const TypeRegistry& registry, JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "an object", in);
    const ComponentMembers m(in);
    if (!ReadId(m.id, out.id, used, context)) return false;
    std::string typeName;
    {
        if (!m.type) return context.Fail("a component needs a \"type\"");
        JsonPathScope scope(context.path, "type");
        if (!JsonCodec<std::string>::Read(*m.type, typeName, context)) return false;
        std::string why;
        out.component = registry.Create<Component>(typeName, &why);
        // The wording of the registry's message decides which error is shown: a message with
        // "expected kind" means the type exists but is no component. If that wording changes, the
        // registry's own message is shown instead.
        if (!out.component)
            return context.Fail(why.find("expected kind") != std::string::npos
                                    ? "'" + typeName + "' is not a component type"
                                    : why);
        // Kept for the field pass, which needs the type's description to read into the component.
        out.type = registry.Find(typeName);
    }
    if (!ReadMember(m.enabled, "enabled", out.enabled, context)) return false;
    if (m.fields) {
        // Checked this early because a failure in the field pass has to destroy the objects
        // already built.
        if (!m.fields->is_object()) {
            JsonPathScope scope(context.path, "fields");
            return FailExpected(context, "an object", *m.fields);
        }
        out.fields = m.fields;
    }
    return true;
}

// Fills one record from one entry and stops at the first error. Only the id is required; a parent
// is stored unchecked, because it may be an entry that comes later in the list.
bool ReadObject(const Json& in, StoredObject& out, std::unordered_set<std::int64_t>& used,
                const TypeRegistry& registry, JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "an object", in);
    const ObjectMembers m(in);
    if (!ReadId(m.id, out.id, used, context)) return false;
    if (!ReadMember(m.name, "name", out.name, context) || !ReadMember(m.tag, "tag", out.tag, context) ||
        !ReadMember(m.layer, "layer", out.layer, context) ||
        !ReadMember(m.active, "active", out.active, context) ||
        !ReadMember(m.parent, "parent", out.parent, context) ||
        !ReadMember(m.position, "position", out.position, context) ||
        !ReadMember(m.rotation, "rotation", out.rotation, context) ||
        !ReadMember(m.scale, "scale", out.scale, context)) {
        return false;
    }
    // Both ends are allowed: 31 passes, while 32 and -1 fail.
    if (out.layer < 0 || out.layer > 31) {
        JsonPathScope scope(context.path, "layer");
        return context.Fail("a layer is 0 to 31, found " + std::to_string(out.layer));
    }
    const Json* list = m.components;
    if (!list) return true;
    JsonPathScope scope(context.path, "components");
    if (!list->is_array()) return FailExpected(context, "an array", *list);
    // Sized up front so that each component is read directly into its place, which keeps the
    // stored order.
    out.components.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonPathScope item(context.path, i);
        if (!ReadComponent((*list)[i], out.components[i], used, registry, context)) return false;
    }
    return true;
}

// Activation and scene assignment walk the hierarchy recursively, so a file may not nest deeper.
constexpr std::size_t kMostTreeDepth = 1000;

// Parents must be objects of the file, no object may be its own ancestor, and no chain of parents is
// longer than kMostTreeDepth.
bool CheckParents(const std::vector<StoredObject>& objects, JsonReadContext& context) {
    // Maps each id to its position in the list, so that a step from child to parent is one lookup.
    // The ids are already known to be unique.
    std::unordered_map<std::int64_t, std::size_t> index;
    index.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) index.emplace(objects[i].id, i);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i].parent) continue;
        JsonPathScope item(context.path, i);
        JsonPathScope scope(context.path, "parent");
        if (!index.contains(*objects[i].parent)) {
            return context.Fail("no object of this file has the id " + std::to_string(*objects[i].parent));
        }
        // An ancestor's missing parent is reported when that ancestor's turn comes.
        std::size_t steps = 0;
        // Walks from the parent up to a root, counting ancestors. Meeting the starting object
        // again is a loop through it. The step limit catches a loop further up: with A under B,
        // and B and C under each other, the walk from A never meets A, but its fourth step exceeds
        // the three objects.
        for (std::optional<std::int64_t> p = objects[i].parent; p;) {
            if (*p == objects[i].id || ++steps > objects.size())
                return context.Fail("the parents form a loop");
            // An object with 999 ancestors passes and one with 1000 fails, so the longest chain
            // has 1000 objects including the lowest one.
            if (steps >= kMostTreeDepth) {
                return context.Fail("the parents nest deeper than " + std::to_string(kMostTreeDepth) +
                                    " levels");
            }
            auto ancestor = index.find(*p);
            if (ancestor == index.end()) break;
            p = objects[ancestor->second].parent;
        }
    }
    return true;
}

// Resolves the references of one tree.
class TreeReader final : public ReferenceReader {
  public:
    // Keeps references to the tree and the options, so it may not outlive the build that creates
    // it.
    TreeReader(const BuiltTree& tree, const TreeBuildOptions& options) : tree_(tree), options_(options) {}

    // The map holds objects and components alike, so the result may be either. It is complete
    // before the first field is read, which lets a field refer to an entry further down the list.
    Object* FindLocal(std::int64_t id, std::string& error) override {
        auto it = tree_.byId.find(id);
        if (it != tree_.byId.end()) return it->second;
        error = "no object or component of this file has the id " + std::to_string(id);
        return nullptr;
    }
    // Without a content in the options an asset reference gets an error and a null result;
    // otherwise the content finds or loads the asset. Templates are handled the same way.
    DataAsset* FindAsset(std::string_view path, std::string& error) override {
        if (!options_.content) {
            error = "assets cannot be loaded here";
            return nullptr;
        }
        return options_.content->LoadAssetFor(path, error);
    }
    Template* FindTemplate(std::string_view name, std::string& error) override {
        if (!options_.content) {
            error = "templates cannot be loaded here";
            return nullptr;
        }
        return options_.content->LoadTemplateFor(name, error);
    }
    // Looks up an index that TreeWriter handed out. With two entries in the list, 0 and 1 are
    // valid and 2 or -1 is an error. A build without a list leaves the answer to the base class.
    Object* FindExternal(std::int64_t index, std::string& error) override {
        if (!options_.externals) return ReferenceReader::FindExternal(index, error);
        if (index < 0 || static_cast<std::size_t>(index) >= options_.externals->size()) {
            error = "no outside object has the index " + std::to_string(index);
            return nullptr;
        }
        // A copied reference to an object that died since reads as empty, as the original does.
        Object* target = (*options_.externals)[static_cast<std::size_t>(index)].Get();
        if (!target) error = "the referenced object was destroyed";
        return target;
    }

  private:
    const BuiltTree& tree_;
    const TreeBuildOptions& options_;
};

// Destroys the roots and relies on that taking everything below them along. The tree is then
// emptied, so the caller is not left with ids that map to destroyed objects.
void DestroyBuilt(World& world, BuiltTree& tree) {
    for (const Ref<SceneObject>& root : tree.roots)
        if (SceneObject* o = root.Get()) world.DestroyImmediate(o);
    tree = BuiltTree{};
}

}  // namespace

// On success the objects are complete but inactive, and ActivateObjectTree has to follow. On
// failure the output tree is empty, the error carries the message, and objects already created
// have been destroyed.
bool BuildObjectTree(World& world, const Json& tree, const TreeBuildOptions& options, BuiltTree& out,
                     std::string& error) {
    out = BuiltTree{};
    JsonReadContext context;
    auto fail = [&] {
        error = context.error;
        return false;
    };
    if (!tree.is_object()) {
        FailExpected(context, "an object with \"objects\"", tree);
        return fail();
    }
    auto list = tree.find("objects");
    if (list == tree.end()) {
        context.Fail("the file has no \"objects\"");
        return fail();
    }

    // First everything that can fail before an object exists.
    const TypeRegistry& registry = TypeRegistry::Global();
    std::vector<StoredObject> stored;
    {
        JsonPathScope scope(context.path, "objects");
        if (!list->is_array()) {
            FailExpected(context, "an array", *list);
            return fail();
        }
        stored.resize(list->size());
        // One set for the whole tree, as ids have to be unique across all entries and not just
        // within one object.
        std::unordered_set<std::int64_t> used;
        used.reserve(2 * list->size());  // an object and, mostly, a component or two
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonPathScope item(context.path, i);
            if (!ReadObject((*list)[i], stored[i], used, registry, context)) return fail();
        }
        // Has to wait until all entries are read, since a child may be listed before its parent.
        if (!CheckParents(stored, context)) return fail();
    }

    // The objects, inactive, so that no Awake runs before every field is in place.
    out.objects.reserve(stored.size());
    out.storedActive.reserve(stored.size());
    out.byId.reserve(2 * stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        StoredObject& s = stored[i];
        // An unlisted tag is only warned about and is still set on the object. Without a content
        // there is no list to compare with, so nothing is reported.
        if (options.content && !options.content->Settings().HasTag(s.tag)) {
            LogWarning("{}: objects[{}].tag: the tag '{}' is not listed in project.json", options.source, i,
                       s.tag);
        }
        // Created without a parent, because the parent may be a later entry; the next loop links
        // them once all objects exist.
        SceneObject& o = world.CreateObject(s.name, nullptr, /*active=*/false);
        o.SetTag(s.tag);
        o.SetLayer(s.layer);
        out.objects.emplace_back(&o);
        // The stored state is put aside at the same index as the object, for ActivateObjectTree to
        // apply.
        out.storedActive.push_back(s.active);
        out.byId.emplace(s.id, &o);
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        StoredObject& s = stored[i];
        SceneObject& o = *out.objects[i].Get();
        if (s.parent) {
            // CheckParents made sure the parent is an object of the file.
            auto* parent = static_cast<SceneObject*>(out.byId.at(*s.parent));
            o.GetTransform().SetParent(&parent->GetTransform(), false);
        } else {
            // An entry without a parent counts as a root even when the options hang it below an
            // existing object. Roots are gathered in list order, so FirstRoot is the first entry
            // without a parent.
            if (options.parent) o.GetTransform().SetParent(options.parent, false);
            out.roots.emplace_back(&o);
        }
        // Set after attaching, because the stored pose is relative to the parent.
        o.GetTransform().SetLocalPosition(s.position);
        o.GetTransform().SetLocalEulerAngles(s.rotation);
        o.GetTransform().SetLocalScale(s.scale);
        for (StoredComponent& c : s.components) {
            c.component->SetEnabled(c.enabled);
            // Ownership moves to the object here and the record's pointer becomes null. The field
            // pass therefore finds the component through its id, while the record's type and
            // fields stay usable.
            Component& added = o.AddComponent(std::move(c.component));
            out.byId.emplace(c.id, &added);
        }
    }
    // Done once the hierarchy is linked, as the scene is handed down from each root to the objects
    // below it.
    for (const Ref<SceneObject>& root : out.roots) world.SetObjectScene(*root.Get(), options.sceneId);

    // Then the fields, now that every reference of the file has its target.
    TreeReader reader(out, options);
    // From here on the codecs can resolve references. The first pass runs without a reader, as
    // none of the members it reads is a reference.
    context.user = &reader;
    JsonPathScope objectsScope(context.path, "objects");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        JsonPathScope item(context.path, i);
        JsonPathScope componentsScope(context.path, "components");
        for (std::size_t j = 0; j < stored[i].components.size(); ++j) {
            const StoredComponent& c = stored[i].components[j];
            // A component stored without fields keeps the values its constructor gave it.
            if (!c.fields) continue;
            JsonPathScope componentScope(context.path, j);
            JsonPathScope fieldsScope(context.path, "fields");
            Object* component = out.byId.at(c.id);
            // The map holds a plain Object pointer, which fromObject converts to the address the
            // registry reads fields into. One bad field fails the whole tree, so no half-filled
            // copy is ever returned.
            if (!registry.ReadFields(*c.type, *c.fields, c.type->fromObject(component), context)) {
                error = context.error;
                DestroyBuilt(world, out);
                return false;
            }
        }
    }
    return true;
}

// Applies the stored active states and thereby starts Awake and OnEnable. Call it once after a
// successful build, when the roots have their final name and pose.
void ActivateObjectTree(BuiltTree& tree) {
    // The roots are inactive, so setting the others' state runs nothing yet.
    std::unordered_set<const SceneObject*> roots;
    roots.reserve(tree.roots.size());
    // The unchecked pointers serve only for comparison and are not followed, so a root that was
    // destroyed meanwhile does no harm in the set.
    for (const Ref<SceneObject>& r : tree.roots) roots.insert(r.Unchecked());
    // Objects and stored states run in parallel by index. Objects destroyed since the build are
    // skipped.
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        SceneObject* o = tree.objects[i].Get();
        if (o && !roots.contains(o)) o->SetActive(tree.storedActive[i]);
    }
    // Collected in list order. A root stored as inactive is left out, so it and everything below
    // it stay inactive.
    std::vector<SceneObject*> activeRoots;
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        SceneObject* o = tree.objects[i].Get();
        if (o && roots.contains(o) && tree.storedActive[i]) activeRoots.push_back(o);
    }
    // By now all objects below the roots have their own state, so a child stored as inactive is
    // not woken along with its root.
    SceneObject::ActivateTogether(activeRoots);
}

namespace {

// Names the targets of one write: objects and components of the written trees by id, others
// as outside references.
class TreeWriter final : public ReferenceWriter {
  public:
    TreeWriter(OutsideReferences outside, std::vector<Ref<Object>>* externals)
        : outside_(outside), externals_(externals) {}

    // Filled by WriteObjectTree before any field is written, so a reference to an object or
    // component that is written later already has its id.
    std::unordered_map<const Object*, std::int64_t> ids;

    // Writes a target inside the trees as "ref" with its id and one outside as "external" with a
    // list index. An outside target without a list to put it in is an error, even in the External
    // mode.
    bool WriteLocal(const Object& target, OrderedJson& out, std::string& error) override {
        out = OrderedJson::object();
        if (auto it = ids.find(&target); it != ids.end()) {
            out["ref"] = it->second;
            return true;
        }
        if (outside_ == OutsideReferences::External && externals_) {
            // The current list size is the index for a new target and is ignored for a known one.
            // Starting from an empty list, the first target gets 0, a second one 1, and the first
            // again 0, without a second entry.
            auto [it, added] = externalIndex_.emplace(&target, static_cast<std::int64_t>(externals_->size()));
            // The list holds handles to non-const objects; the target itself is not changed here.
            if (added) externals_->emplace_back(const_cast<Object*>(&target));
            out["external"] = it->second;
            return true;
        }
        error = "refers to '" + target.Name() + "', which is outside the objects written";
        return false;
    }

  private:
    OutsideReferences outside_;
    std::vector<Ref<Object>>* externals_;
    std::unordered_map<const Object*, std::int64_t> externalIndex_;
};

// A vector contains no references, so an empty context without a writer is enough.
OrderedJson VectorJson(const Vector3& v) {
    OrderedJson out;
    JsonWriteContext unused;
    JsonCodec<Vector3>::Write(v, out, unused);
    return out;
}

}  // namespace

// Writes the roots and everything below them in the form BuildObjectTree reads. The output is
// assigned only at the end, so a failure leaves it as it was, though outside targets met before
// the failure remain in the externals list.
bool WriteObjectTree(const std::vector<SceneObject*>& roots, OrderedJson& out, std::string& error,
                     OutsideReferences outside, std::vector<Ref<Object>>* externals) {
    // Every object below the roots, parents first; ids in that order, an object before its components.
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) {
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            objects.push_back(o);
            const auto& children = o->GetTransform().Children();
            // Pushed in reverse because the stack returns the last entry first. For a root with
            // children A and B, B is pushed before A, so the order is the root, A, everything
            // below A, then B.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(&(*it)->GetSceneObject());
        }
    }
    TreeWriter writer(outside, externals);
    std::int64_t next = 1;
    for (SceneObject* o : objects) {
        // A first object with two components takes 1 and its components 2 and 3; the next object
        // gets 4.
        writer.ids.emplace(o, next++);
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) writer.ids.emplace(o->ComponentAt(i), next++);
    }

    const TypeRegistry& registry = TypeRegistry::Global();
    JsonWriteContext context;
    context.user = &writer;
    OrderedJson list = OrderedJson::array();
    JsonPathScope objectsScope(context.path, "objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        JsonPathScope item(context.path, i);
        SceneObject& o = *objects[i];
        const Transform& t = o.GetTransform();
        OrderedJson entry = OrderedJson::object();
        entry["id"] = writer.ids.at(&o);
        entry["name"] = o.Name();
        entry["tag"] = o.Tag();
        entry["layer"] = o.Layer();
        entry["active"] = o.ActiveSelf();
        // A written root may well have a parent in the scene, but that parent has no id here and
        // looking it up would throw. Roots are therefore written with a null parent, and whoever
        // builds the tree decides where they go.
        const bool isRoot = std::find(roots.begin(), roots.end(), &o) != roots.end();
        entry["parent"] = isRoot || !t.Parent() ? OrderedJson(nullptr)
                                                : OrderedJson(writer.ids.at(&t.Parent()->GetSceneObject()));
        entry["position"] = VectorJson(t.LocalPosition());
        entry["rotation"] = VectorJson(t.LocalEulerAngles());
        entry["scale"] = VectorJson(t.LocalScale());
        OrderedJson components = OrderedJson::array();
        JsonPathScope componentsScope(context.path, "components");
        for (std::size_t j = 0; j < o.ComponentCount(); ++j) {
            JsonPathScope componentScope(context.path, j);
            Component* c = o.ComponentAt(j);
            // Looked up by the dynamic type of the component, so a derived class is written under
            // its own name and not that of its base.
            const RegisteredType* type = registry.Find(std::type_index(typeid(*c)));
            // A type that is known but has no way to be constructed is refused too, because the
            // written tree could not be built again.
            if (!type || !type->create) {
                error = context.path.ToString() + ": a component of '" + o.Name() + "' is of " +
                        (type ? "the type '" + type->name + "', which cannot be constructed"
                              : "a type that is not registered");
                return false;
            }
            OrderedJson component = OrderedJson::object();
            component["id"] = writer.ids.at(c);
            component["type"] = type->name;
            component["enabled"] = c->Enabled();
            OrderedJson fields;
            JsonPathScope fieldsScope(context.path, "fields");
            // References among the fields go through the writer in the context. One that cannot be
            // named, such as an outside object where none is allowed, makes the whole write fail.
            if (!registry.WriteFields(*type, type->fromObject(c), fields, context)) {
                error = context.error;
                return false;
            }
            component["fields"] = std::move(fields);
            components.push_back(std::move(component));
        }
        entry["components"] = std::move(components);
        list.push_back(std::move(entry));
    }
    out = OrderedJson::object();
    out["objects"] = std::move(list);
    return true;
}

}  // namespace engine
