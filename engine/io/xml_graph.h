#pragma once
// The XML object-graph serializer: a tree of polymorphic objects under a declared base type, in the
// data-contract form (contract namespace, i:type, i:nil), and back.
//
// Each class declares its contract in one static function next to its fields; members of a base
// come through Base<>(), and a class's own members are written in ordinal order of their names,
// whatever order they are declared in:
//
//     struct EnemiesDefeatedTrigger : BaseTrigger {
//         int m_numEnemiesDefeated = 0;
//         int m_numEnemiesToDefeat = 0;
//         static void XmlContract(engine::XmlContract<EnemiesDefeatedTrigger>& c) {
//             c.Name("EnemiesDefeatedTrigger", "Zorbel.Triggers")
//              .Base<BaseTrigger>()
//              .Member("m_numEnemiesToDefeat", &EnemiesDefeatedTrigger::m_numEnemiesToDefeat)
//              .Member("m_numEnemiesDefeated", &EnemiesDefeatedTrigger::m_numEnemiesDefeated);
//         }
//     };
//
// The set of classes that may appear under the base is an XmlGraph, built once:
//
//     static const auto graph = engine::XmlGraph<BaseTrigger>().Known<TimedTrigger>().Known<AndTrigger>();
//     engine::TryGraphWrite(graph, trigger.get(), text, error);
//     engine::TryGraphRead(graph, text, trigger, error);
//
// Member types: the scalars of the element serializer (bool, integers, float and double in shortest
// round-trip form with "INF", "-INF", "NaN", std::string, named enumerations, flag enumerations as
// blank-separated names), std::unique_ptr<Base> (one object, nil when empty) and
// std::vector<std::unique_ptr<Base>> (one element per item named after the base's contract).
//
// Writing: refused, with an error, past the reader's size or depth limit; no declaration, no indentation. The
// root is the base's contract name in its namespace, declaring xmlns:i; an object whose class is not the
// declared one carries i:type with its contract name (prefixed only when its namespace is not the element's).
// Reading is namespace-aware and tolerant: members in any order, unknown elements skipped, missing members
// keep their defaults, nil members keep their defaults (nil lists read empty). It fails on another root
// element or namespace, an unknown i:type, an unknown enumeration name, a malformed value, or text that does
// not parse.

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/io/xml_element.h"

namespace engine {

inline constexpr std::string_view kDataContractNamespacePrefix = "http://schemas.datacontract.org/2004/07/";

// Compact writer that tracks the default namespace and declared prefixes of open elements.
class XmlGraphWriter {
  public:
    explicit XmlGraphWriter(std::string& out) : out_(out) {}

    // Opens an element in `ns`; declares it as the default namespace when it is not already.
    void Start(std::string_view localName, std::string_view ns);
    void Attribute(std::string_view qualifiedName, std::string_view value);
    // Binds a prefix on the element just started (written with its other attributes).
    void DeclarePrefix(std::string_view prefix, std::string_view ns);
    // The name to use in an attribute value (such as i:type) for localName in ns, declaring a
    // prefix on the current element when ns is neither the default nor bound.
    std::string QualifiedValue(std::string_view ns, std::string_view localName);
    bool Text(std::string_view text, std::string& error);
    void End();
    // The deepest nesting of elements written so far (the root counts 1).
    int Deepest() const { return deepest_; }

  private:
    struct Frame {
        std::string localName;
        std::string defaultNs;
        bool declaresDefault = false;
        bool startClosed = false;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::pair<std::string, std::string>> prefixes;      // prefix, namespace
        std::vector<std::pair<std::string, std::string>> latePrefixes;  // declared by QualifiedValue
    };
    void CloseStart();
    std::string& out_;
    std::vector<Frame> frames_;
    int deepest_ = 0;
};

class XmlGraphTypes;

struct XmlGraphContext {
    const XmlGraphTypes* graph = nullptr;
    const XmlNamespaces* namespaces = nullptr;  // set while reading
    XmlPath path;
    std::string error;

    bool Fail(std::string_view message) { return path.Fail(error, message); }
};

// One member of a contract, type-erased: `object` points at the class whose contract lists it.
struct XmlGraphMember {
    std::string name;
    std::string ns;
    std::function<bool(const void* object, XmlGraphWriter& writer, XmlGraphContext& context)> write;
    // `element` is an element with this member's name and namespace.
    std::function<bool(pugi::xml_node element, void* object, XmlGraphContext& context)> read;
};

struct XmlContractInfo {
    std::string name;
    std::string ns;
    std::vector<XmlGraphMember> members;  // base members first, then this class's in ordinal order
};

template <class T>
class XmlContract;

template <class T>
concept HasXmlContract = requires(XmlContract<T>& contract) {
    T::XmlContract(contract);
};

template <HasXmlContract T>
const XmlContractInfo& XmlContractOf();

// The types of one graph, without the parts that depend on the base's C++ type.
class XmlGraphTypes {
  public:
    const XmlContractInfo& Declared() const { return *declared_; }
    std::type_index BaseType() const { return baseType_; }
    // Index of a known type, or -1.
    int Find(std::type_index type) const;
    int Find(std::string_view ns, std::string_view name) const;
    const XmlContractInfo& ContractAt(int index) const {
        return *contracts_[static_cast<std::size_t>(index)];
    }

  protected:
    XmlGraphTypes(const XmlContractInfo& declared, std::type_index baseType)
        : declared_(&declared), baseType_(baseType) {}
    void Add(std::type_index type, const XmlContractInfo& contract);

  private:
    const XmlContractInfo* declared_;
    std::type_index baseType_;
    std::vector<std::type_index> types_;
    std::vector<const XmlContractInfo*> contracts_;
};

template <class Base>
class XmlGraph : public XmlGraphTypes {
    static_assert(std::is_polymorphic_v<Base>, "the base of an object graph needs a virtual destructor");

  public:
    XmlGraph() : XmlGraphTypes(XmlContractOf<Base>(), typeid(Base)) {}

    // Adds a class that may appear under the base (the base itself too, when it can be created).
    template <class R>
    requires(
        std::derived_from<R, Base>&& std::default_initializable<R>&& HasXmlContract<R>) XmlGraph& Known() {
        Add(typeid(R), XmlContractOf<R>());
        creators_.push_back([]() -> std::unique_ptr<Base> { return std::make_unique<R>(); });
        toObject_.push_back([](const Base* base) -> const void* { return static_cast<const R*>(base); });
        return *this;
    }

    std::unique_ptr<Base> Create(int index) const { return creators_[static_cast<std::size_t>(index)](); }
    // The object as the known class at `index` (the class that its members are declared on).
    const void* AsKnown(int index, const Base* object) const {
        return toObject_[static_cast<std::size_t>(index)](object);
    }

  private:
    std::vector<std::function<std::unique_ptr<Base>()>> creators_;
    std::vector<std::function<const void*(const Base*)>> toObject_;
};

bool WriteGraphMembers(const XmlContractInfo& contract, const void* object, XmlGraphWriter& writer,
                       XmlGraphContext& context);
bool ReadGraphMembers(const XmlContractInfo& contract, pugi::xml_node element, void* object,
                      XmlGraphContext& context);
// Resolves the object's class from i:type (or the declared class without one); -1 with the failure
// recorded when it is not known.
int ResolveGraphType(const XmlGraphTypes& graph, pugi::xml_node element, XmlGraphContext& context);

template <class Base>
const XmlGraph<Base>* GraphOf(XmlGraphContext& context) {
    if (context.graph == nullptr || context.graph->BaseType() != std::type_index(typeid(Base))) {
        context.Fail("an object member's type is not the base of this graph");
        return nullptr;
    }
    return static_cast<const XmlGraph<Base>*>(context.graph);
}

// One object element: nil for null, else i:type when the class is not the declared one, then the
// members. The root also declares the instance namespace.
template <class Base>
bool WriteGraphObject(XmlGraphWriter& writer, std::string_view name, std::string_view ns, const Base* object,
                      bool isRoot, XmlGraphContext& context) {
    const XmlGraph<Base>* graph = GraphOf<Base>(context);
    if (graph == nullptr) return false;
    if (object == nullptr) {
        writer.Start(name, ns);
        writer.Attribute("i:nil", "true");
        if (isRoot) writer.DeclarePrefix("i", kXmlSchemaInstanceNamespace);
        writer.End();
        return true;
    }
    const int index = graph->Find(std::type_index(typeid(*object)));
    if (index < 0) {
        return context.Fail(std::string("the class ") + typeid(*object).name() + " is not a known type of " +
                            graph->Declared().name);
    }
    const XmlContractInfo& contract = graph->ContractAt(index);
    writer.Start(name, ns);
    if (isRoot) writer.DeclarePrefix("i", kXmlSchemaInstanceNamespace);
    if (&contract != &graph->Declared()) {
        writer.Attribute("i:type", writer.QualifiedValue(contract.ns, contract.name));
    }
    if (!WriteGraphMembers(contract, graph->AsKnown(index, object), writer, context)) return false;
    writer.End();
    return true;
}

template <class Base>
bool ReadGraphObject(pugi::xml_node element, std::unique_ptr<Base>& out, XmlGraphContext& context) {
    const XmlGraph<Base>* graph = GraphOf<Base>(context);
    if (graph == nullptr) return false;
    if (context.namespaces->IsNil(element)) {
        out.reset();
        return true;
    }
    const int index = ResolveGraphType(*graph, element, context);
    if (index < 0) return false;
    std::unique_ptr<Base> object = graph->Create(index);
    void* target = const_cast<void*>(graph->AsKnown(index, object.get()));
    if (!ReadGraphMembers(graph->ContractAt(index), element, target, context)) return false;
    out = std::move(object);
    return true;
}

namespace xml_graph_detail {

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsPointerList : std::false_type {};
template <class T, class A>
struct IsPointerList<std::vector<std::unique_ptr<T>, A>> : std::true_type {};

}  // namespace xml_graph_detail

template <class F>
bool WriteGraphValue(XmlGraphWriter& writer, std::string_view name, std::string_view ns, const F& value,
                     XmlGraphContext& context) {
    if constexpr (xml_graph_detail::IsUniquePtr<F>::value) {
        using Base = typename F::element_type;
        return WriteGraphObject<Base>(writer, name, ns, value.get(), false, context);
    } else if constexpr (xml_graph_detail::IsPointerList<F>::value) {
        using Base = typename F::value_type::element_type;
        const XmlGraph<Base>* graph = GraphOf<Base>(context);
        if (graph == nullptr) return false;
        const XmlContractInfo& item = graph->Declared();
        writer.Start(name, ns);
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.path.Push(item.name, i + 1);
            if (!WriteGraphObject<Base>(writer, item.name, item.ns, value[i].get(), false, context))
                return false;
            context.path.Pop();
        }
        writer.End();
        return true;
    } else {
        static_assert(!xml_element_detail::IsVector<F>::value,
                      "object-graph lists hold std::unique_ptr to the graph's base");
        std::string text;
        std::string message;
        if (!XmlScalar<F>::Format(value, text, message)) return context.Fail(message);
        writer.Start(name, ns);
        if (!writer.Text(text, message)) return context.Fail(message);
        writer.End();
        return true;
    }
}

template <class F>
bool ReadGraphValue(pugi::xml_node element, F& value, XmlGraphContext& context) {
    if constexpr (xml_graph_detail::IsUniquePtr<F>::value) {
        return ReadGraphObject(element, value, context);
    } else if constexpr (xml_graph_detail::IsPointerList<F>::value) {
        using Base = typename F::value_type::element_type;
        const XmlGraph<Base>* graph = GraphOf<Base>(context);
        if (graph == nullptr) return false;
        F items;
        if (!context.namespaces->IsNil(element)) {
            const XmlContractInfo& item = graph->Declared();
            std::size_t index = 0;
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                const auto ns = context.namespaces->ElementNamespace(child);
                if (!ns.has_value() || *ns != item.ns || XmlLocalName(child.name()) != item.name) continue;
                context.path.Push(item.name, ++index);
                std::unique_ptr<Base> object;
                const bool ok = ReadGraphObject(child, object, context);
                context.path.Pop();
                if (!ok) return false;
                items.push_back(std::move(object));
            }
        }
        value = std::move(items);
        return true;
    } else {
        if (context.namespaces->IsNil(element)) return true;
        std::string text;
        std::string message;
        if (!XmlTextOf(element, text, message)) return context.Fail(message);
        if (!XmlScalar<F>::Parse(text, value, message)) return context.Fail(message);
        return true;
    }
}

template <class T>
class XmlContract {
  public:
    XmlContract(XmlContractInfo& info, std::vector<XmlGraphMember>& own) : info_(info), own_(own) {}

    // The contract name and the code namespace (the element namespace is the contract prefix followed
    // by it).
    XmlContract& Name(std::string_view contractName, std::string_view codeNamespace) {
        info_.name = std::string(contractName);
        info_.ns = std::string(kDataContractNamespacePrefix) + std::string(codeNamespace);
        return *this;
    }

    // Takes the members of a base class's contract, which come first.
    template <class B>
    requires(std::is_base_of_v<B, T>&& HasXmlContract<B>) XmlContract& Base() {
        for (const XmlGraphMember& member : XmlContractOf<B>().members) {
            XmlGraphMember adjusted = member;
            adjusted.write = [write = member.write](const void* object, XmlGraphWriter& writer,
                                                    XmlGraphContext& context) {
                return write(static_cast<const B*>(static_cast<const T*>(object)), writer, context);
            };
            adjusted.read = [read = member.read](pugi::xml_node element, void* object,
                                                 XmlGraphContext& context) {
                return read(element, static_cast<B*>(static_cast<T*>(object)), context);
            };
            info_.members.push_back(std::move(adjusted));
        }
        return *this;
    }

    template <class F, class C>
    requires std::is_base_of_v<C, T> XmlContract& Member(std::string_view name, F C::*member) {
        XmlGraphMember entry;
        entry.name = std::string(name);
        entry.write = [member, name = entry.name](const void* object, XmlGraphWriter& writer,
                                                  XmlGraphContext& context) {
            const T& owner = *static_cast<const T*>(object);
            context.path.Push(name);
            // The namespace is the contract's, known once the contract is complete.
            const bool ok = WriteGraphValue(writer, name, XmlContractOf<T>().ns, owner.*member, context);
            if (ok) context.path.Pop();
            return ok;
        };
        entry.read = [member, name = entry.name](pugi::xml_node element, void* object,
                                                 XmlGraphContext& context) {
            T& owner = *static_cast<T*>(object);
            context.path.Push(name);
            const bool ok = ReadGraphValue(element, owner.*member, context);
            if (ok) context.path.Pop();
            return ok;
        };
        own_.push_back(std::move(entry));
        return *this;
    }

  private:
    XmlContractInfo& info_;
    std::vector<XmlGraphMember>& own_;
};

template <HasXmlContract T>
const XmlContractInfo& XmlContractOf() {
    static const XmlContractInfo info = [] {
        XmlContractInfo built;
        std::vector<XmlGraphMember> own;
        XmlContract<T> contract(built, own);
        T::XmlContract(contract);
        std::sort(own.begin(), own.end(),
                  [](const XmlGraphMember& a, const XmlGraphMember& b) { return a.name < b.name; });
        for (XmlGraphMember& member : own) {
            member.ns = built.ns;
            built.members.push_back(std::move(member));
        }
        return built;
    }();
    return info;
}

template <class Base>
bool TryGraphWrite(const XmlGraph<Base>& graph, const Base* root, std::string& out, std::string& error) {
    XmlGraphContext context;
    context.graph = &graph;
    std::string text;
    XmlGraphWriter writer(text);
    const XmlContractInfo& declared = graph.Declared();
    context.path.Push(declared.name);
    if (!WriteGraphObject<Base>(writer, declared.name, declared.ns, root, true, context)) {
        error = context.error;
        return false;
    }
    if (!CheckXmlWithinReadLimits(text.size(), writer.Deepest(), error)) return false;
    out = std::move(text);
    return true;
}

// Checks the document element against the declared contract's name and namespace.
bool FindGraphRoot(const pugi::xml_document& document, const XmlNamespaces& namespaces,
                   const XmlContractInfo& declared, pugi::xml_node& root, std::string& error);

// `out` is replaced only on success; a nil root reads as an empty pointer.
template <class Base>
bool TryGraphRead(const XmlGraph<Base>& graph, const std::string& text, std::unique_ptr<Base>& out,
                  std::string& error) {
    pugi::xml_document document;
    if (!TryLoadXml(text, document, error)) return false;
    const XmlNamespaces namespaces(document);
    pugi::xml_node root;
    if (!FindGraphRoot(document, namespaces, graph.Declared(), root, error)) return false;
    XmlGraphContext context;
    context.graph = &graph;
    context.namespaces = &namespaces;
    context.path.Push(graph.Declared().name);
    std::unique_ptr<Base> object;
    if (!ReadGraphObject(root, object, context)) {
        error = context.error;
        return false;
    }
    out = std::move(object);
    return true;
}

}  // namespace engine
