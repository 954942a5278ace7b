#pragma once
// `Template`: one object tree loaded from templates/NAME.template.json, instantiated by reference.
// The content (engine/content/content.h) loads each template once (checking that it builds) and shares it.
//
// Fields refer to templates with `TemplateRef<T>`, stored as {"template": "NAME"}; T is the type
// that Instantiate returns: the root object (SceneObject, the default) or the root's first
// component of type T.
//
//     engine::TemplateRef<Health> m_enemyTemplate;
//     Health* enemy = engine::Instantiate(m_enemyTemplate, position, rotation);

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/json_context.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

class SceneObject;

class Template : public Object, public StoredByName {
  public:
    const char* StoredReferenceKind() const override { return "template"; }
    const std::string& StoredReferenceName() const override { return Name(); }

    // The template's name is its Object name ("Enemies/Clown"); the tree is the stored file,
    // {"objects": [...]}, already checked to build.
    const Json& Tree() const { return tree_; }
    // The file the tree came from, for messages.
    const std::string& Source() const { return source_; }

  private:
    friend class Content;
    Json tree_;
    std::string source_;
};

template <class T = SceneObject>
class TemplateRef {
  public:
    TemplateRef() = default;
    TemplateRef(Template* templ) : ref_(templ) {}

    Template* Get() const { return ref_.Get(); }
    explicit operator bool() const { return ref_.IsAlive(); }
    const Ref<Template>& Handle() const { return ref_; }
    void Reset(Template* templ = nullptr) { ref_.Reset(templ); }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.Get() == b.Get(); }

  private:
    Ref<Template> ref_;
};

template <class T>
struct JsonCodec<TemplateRef<T>> {
    static bool Read(const Json& in, TemplateRef<T>& value, JsonReadContext& context) {
        Object* target = nullptr;
        if (!ReadObjectReference(in, target, context)) return false;
        auto* templ = dynamic_cast<Template*>(target);
        if (target && !templ) return context.Fail("expected a template reference, found " + DescribeJson(in));
        value.Reset(templ);
        return true;
    }
    static bool Write(const TemplateRef<T>& value, OrderedJson& out, JsonWriteContext& context) {
        return WriteObjectReference(value.Get(), out, context);
    }
};

}  // namespace engine
