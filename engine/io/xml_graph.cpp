/*
 * Writes compact XML through a stack of open elements and maps parsed elements back to contract
 * members and known classes. The writer holds back an element's attributes and prefix declarations
 * until its first child, non-empty text or end, so these must be added right after Start. Member
 * lists drive both directions: writing follows the contract's order, while reading follows the
 * child elements and looks up a member for each. Failures in the member functions go into the
 * shared context and stop the walk, whereas the root check fills a plain error string.
 */
#include "engine/io/xml_graph.h"

#include <algorithm>

namespace engine {

// ---- Writer -------------------------------------------------------------------------------------

void XmlGraphWriter::Start(std::string_view localName, std::string_view ns) {
    std::string parentDefault;
    if (!frames_.empty()) {
        // The parent's '>' has to be written before this child's '<', and from then on the parent
        // accepts no more attributes.
        CloseStart();
        parentDefault = frames_.back().defaultNs;
    }
    Frame frame;
    frame.localName = std::string(localName);
    frame.defaultNs = std::string(ns);
    // A child in its parent's namespace inherits the default and needs no xmlns. Under a parent in
    // "a", a child in "" does get xmlns="", which undoes the inherited default. A root in ""
    // declares nothing.
    frame.declaresDefault = ns != parentDefault;
    out_ += '<';
    out_ += localName;
    frames_.push_back(std::move(frame));
    deepest_ = std::max(deepest_, static_cast<int>(frames_.size()));
}

void XmlGraphWriter::Attribute(std::string_view qualifiedName, std::string_view value) {
    if (frames_.empty() || frames_.back().startClosed) return;
    frames_.back().attributes.emplace_back(qualifiedName, value);
}

void XmlGraphWriter::DeclarePrefix(std::string_view prefix, std::string_view ns) {
    if (frames_.empty() || frames_.back().startClosed) return;
    frames_.back().attributes.emplace_back("xmlns:" + std::string(prefix), ns);
    frames_.back().prefixes.emplace_back(prefix, ns);
}

// Call this before the start tag closes, because a prefix made here is only written by CloseStart.
// The name stays bare if ns is the element's default, otherwise the innermost open element that
// binds ns supplies the prefix. If none does, one is made from the depth and a counter: the first
// on a second-level element is "d2p1", the next "d2p2".
std::string XmlGraphWriter::QualifiedValue(std::string_view ns, std::string_view localName) {
    if (frames_.empty()) return std::string(localName);
    if (frames_.back().defaultNs == ns) return std::string(localName);
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
        for (const auto& [prefix, bound] : frame->prefixes) {
            if (bound == ns) return prefix + ":" + std::string(localName);
        }
    }
    Frame& current = frames_.back();
    const std::string prefix =
        "d" + std::to_string(frames_.size()) + "p" + std::to_string(current.latePrefixes.size() + 1);
    // The first list gets the declaration written, the second lets later calls on this element and
    // its descendants find and reuse the prefix.
    current.latePrefixes.emplace_back(prefix, ns);
    current.prefixes.emplace_back(prefix, ns);
    return prefix + ":" + std::string(localName);
}

// Runs once per element: startClosed turns later calls into no-ops, so Start, Text and End can
// call it freely.
void XmlGraphWriter::CloseStart() {
    if (frames_.empty() || frames_.back().startClosed) return;
    Frame& frame = frames_.back();
    for (const auto& [name, value] : frame.attributes) AppendXmlAttribute(out_, name, value);
    for (const auto& [prefix, ns] : frame.latePrefixes) AppendXmlAttribute(out_, "xmlns:" + prefix, ns);
    if (frame.declaresDefault) AppendXmlAttribute(out_, "xmlns", frame.defaultNs);
    out_ += '>';
    frame.startClosed = true;
}

bool XmlGraphWriter::Text(std::string_view text, std::string& error) {
    // Returning before CloseStart leaves the start tag open, so an element with empty text still
    // ends as "/>".
    if (text.empty()) return true;
    CloseStart();
    return AppendXmlEscaped(out_, text, false, error);
}

void XmlGraphWriter::End() {
    if (frames_.empty()) return;
    // A start tag still open here means no child and no text was written. CloseStart is still
    // needed to write the held-back attributes.
    if (!frames_.back().startClosed) {
        CloseStart();
        out_.pop_back();  // the '>' becomes "/>"
        out_ += "/>";
    } else {
        out_ += "</";
        out_ += frames_.back().localName;
        out_ += '>';
    }
    frames_.pop_back();
}

// ---- Types --------------------------------------------------------------------------------------

int XmlGraphTypes::Find(std::type_index type) const {
    for (std::size_t i = 0; i < types_.size(); ++i) {
        if (types_[i] == type) return static_cast<int>(i);
    }
    return -1;
}

int XmlGraphTypes::Find(std::string_view ns, std::string_view name) const {
    for (std::size_t i = 0; i < contracts_.size(); ++i) {
        if (contracts_[i]->ns == ns && contracts_[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

// Both lists must grow together, and Known adds its creator and cast in the same step. Only the
// contract's address is kept, so it must outlive the graph; XmlContractOf returns a static object.
void XmlGraphTypes::Add(std::type_index type, const XmlContractInfo& contract) {
    types_.push_back(type);
    contracts_.push_back(&contract);
}

// ---- Members ------------------------------------------------------------------------------------

bool WriteGraphMembers(const XmlContractInfo& contract, const void* object, XmlGraphWriter& writer,
                       XmlGraphContext& context) {
    for (const XmlGraphMember& member : contract.members) {
        if (!member.write(object, writer, context)) return false;
    }
    return true;
}

bool ReadGraphMembers(const XmlContractInfo& contract, pugi::xml_node element, void* object,
                      XmlGraphContext& context) {
    // Going by the children rather than the members is what makes order free and absent members
    // harmless. A repeated element is read into the same member again.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto ns = context.namespaces->ElementNamespace(child);
        if (!ns.has_value()) continue;
        const std::string_view local = XmlLocalName(child.name());
        for (const XmlGraphMember& member : contract.members) {
            if (member.name != local || member.ns != *ns) continue;
            if (!member.read(child, object, context)) return false;
            break;
        }
    }
    return true;
}

int ResolveGraphType(const XmlGraphTypes& graph, pugi::xml_node element, XmlGraphContext& context) {
    const pugi::xml_attribute type =
        context.namespaces->FindAttribute(element, kXmlSchemaInstanceNamespace, "type");
    if (!type) {
        // Without i:type the object is of the base class, which works only if the base itself was
        // added through Known.
        const int declared = graph.Find(graph.BaseType());
        if (declared < 0) {
            context.Fail("the element names no i:type and " + graph.Declared().name + " cannot be created");
        }
        return declared;
    }
    const std::string_view value = TrimXmlSpace(type.value());
    const std::string_view prefix = XmlPrefix(value);
    const std::string_view local = XmlLocalName(value);
    // An unprefixed value takes the default namespace in scope, matching the bare names
    // QualifiedValue returns. "d2p1:AndTrigger" splits into "d2p1", looked up from this element
    // upwards, and "AndTrigger".
    const std::optional<std::string_view> ns = context.namespaces->Lookup(element, prefix);
    if (!ns.has_value()) {
        context.Fail("i:type \"" + std::string(value) + "\" uses an undeclared prefix");
        return -1;
    }
    const int index = graph.Find(*ns, local);
    if (index < 0) {
        context.Fail("i:type \"" + std::string(local) + "\" in \"" + std::string(*ns) +
                     "\" is not a known type of " + graph.Declared().name);
    }
    return index;
}

bool FindGraphRoot(const pugi::xml_document& document, const XmlNamespaces& namespaces,
                   const XmlContractInfo& declared, pugi::xml_node& root, std::string& error) {
    root = document.document_element();
    const auto ns = namespaces.ElementNamespace(root);
    if (XmlLocalName(root.name()) != declared.name || !ns.has_value() || *ns != declared.ns) {
        error = "expected the root element " + declared.name + " in \"" + declared.ns + "\", found " +
                std::string(root.name());
        // The namespace is missing only when the root uses an undeclared prefix; the message then
        // gives just the qualified name.
        if (ns.has_value()) error += " in \"" + std::string(*ns) + "\"";
        return false;
    }
    return true;
}

}  // namespace engine
