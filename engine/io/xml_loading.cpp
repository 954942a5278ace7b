// Safe loading of XML from outside, and the namespace and text helpers that both serializers share.
#include <cctype>

#include "engine/io/limits.h"
#include "engine/io/xml_element.h"

namespace engine {

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Needs at <= text.size(), or the unsigned subtraction wraps round. The scan passes positions
// inside the text, and the byte order mark test passes 0, which is valid for empty text too.
bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Takes the part between '&' and ';'. Numeric references are checked for form only, not for the
// character they name: "#65" and "#x41" pass, while "#", "#x" and "#X41" do not.
bool IsPredefinedReference(std::string_view name) {
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
    // The length test also guarantees that digits[0] exists below.
    if (name.size() < 2 || name[0] != '#') return false;
    std::string_view digits = name.substr(1);
    bool hex = false;
    if (digits[0] == 'x') {
        hex = true;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    for (char c : digits) {
        // The casts matter because these functions are undefined for negative char values, which
        // bytes above 127 can be.
        const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                            : std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!ok) return false;
    }
    return true;
}

// Looks at the raw text before the parser does: markup declarations (DOCTYPE, ENTITY, ...) and
// references to entities other than the predefined ones are refused. Comments, CDATA sections and
// processing instructions are skipped; malformed text is left for the parser.
bool ScanXmlForDeclarations(std::string_view text, std::string& error) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            if (StartsWith(text, i, "<!--")) {
                // The search starts after the four opening characters, so the dashes of "<!-->"
                // cannot serve as the closing ones too.
                const std::size_t end = text.find("-->", i + 4);
                if (end == std::string_view::npos) return true;
                i = end + 3;
                continue;
            }
            if (StartsWith(text, i, "<![CDATA[")) {
                const std::size_t end = text.find("]]>", i + 9);
                if (end == std::string_view::npos) return true;
                i = end + 3;
                continue;
            }
            // This test must follow the comment and CDATA tests, since both of those also begin
            // with "<!".
            if (StartsWith(text, i, "<!")) {
                error = "XML documents with a document type or other markup declaration are not accepted";
                return false;
            }
            // The XML declaration "<?xml ...?>" is skipped here as well.
            if (StartsWith(text, i, "<?")) {
                const std::size_t end = text.find("?>", i + 2);
                if (end == std::string_view::npos) return true;
                i = end + 2;
                continue;
            }
        } else if (c == '&') {
            // The scan does not track tags, so references in attribute values and in element text
            // are checked alike. For "&#65;" the name is "#65"; an '&' with no ';' after it is
            // refused outright.
            const std::size_t end = text.find(';', i + 1);
            const std::string_view name =
                end == std::string_view::npos ? text.substr(i + 1) : text.substr(i + 1, end - i - 1);
            if (end == std::string_view::npos || !IsPredefinedReference(name)) {
                // At most 32 bytes of the name are quoted, since without a ';' it would run to the
                // end of the text.
                error = "XML entity reference \"&" + std::string(name.substr(0, 32)) +
                        "\" is not one of the predefined ones; entities are not expanded";
                return false;
            }
            i = end + 1;
            continue;
        }
        ++i;
    }
    return true;
}

// Walks the tree without recursion (pugixml's traversal keeps its own stack).
class DepthWalker : public pugi::xml_tree_walker {
  public:
    int deepest = 0;
    bool for_each(pugi::xml_node& node) override {
        // depth() is 0 for the document's direct children, so the root element counts as 1, the
        // same scale as XmlGraphWriter::Deepest.
        if (node.type() == pugi::node_element && depth() + 1 > deepest) deepest = depth() + 1;
        // Returning false ends the traversal at the first element past the limit, which leaves
        // deepest at kMaxXmlDepth + 1 for the caller to test.
        return deepest <= kMaxXmlDepth;
    }
};

}  // namespace

// The checks run from cheap to costly: size, raw scan, parse, root element, depth. The document
// may already hold parsed content when a later check fails, so use it only on true.
bool TryLoadXml(std::string_view text, pugi::xml_document& document, std::string& error) {
    if (text.size() > kMaxXmlBytes) {
        error = "XML text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxXmlBytes) + " bytes";
        return false;
    }
    // The mark is dropped after the size check, so it counts towards the limit, but byte offsets
    // in parse errors start after it.
    if (StartsWith(text, 0, "\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!ScanXmlForDeclarations(text, error)) return false;
    // Without parse_doctype a document type is skipped, not kept; the scan above refuses it anyway.
    constexpr unsigned int options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // Fixing the encoding as UTF-8 makes the parser read the bytes just as the scan did, with no
    // detection of another encoding. The whitespace option keeps a blank-only text when it is its
    // element's sole child, so a string value of blanks is not lost. load_buffer copies the text,
    // so the caller's buffer need not outlive the document.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = "XML parse failed at byte " + std::to_string(result.offset) + ": " + result.description();
        return false;
    }
    // FindGraphRoot takes the root element without testing it for null, and relies on this check.
    if (!document.document_element()) {
        error = "the XML text has no root element";
        return false;
    }
    DepthWalker walker;
    document.traverse(walker);
    if (walker.deepest > kMaxXmlDepth) {
        error = "XML elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        return false;
    }
    return true;
}

// Applies the limits of TryLoadXml to finished output, so that text is not handed out that the
// reader would refuse for size or depth. Values exactly at a limit pass, in both functions.
bool CheckXmlWithinReadLimits(std::size_t bytes, int depth, std::string& error) {
    if (bytes > kMaxXmlBytes) {
        error = "the XML text would be " + std::to_string(bytes) + " bytes, over the reading limit of " +
                std::to_string(kMaxXmlBytes) + " bytes; nothing is written";
        return false;
    }
    if (depth > kMaxXmlDepth) {
        error = "the XML elements would be nested " + std::to_string(depth) +
                " deep, over the reading limit of " + std::to_string(kMaxXmlDepth) +
                " levels; nothing is written";
        return false;
    }
    return true;
}

// Returns a view into the same characters, so it lives only as long as they do. Text of nothing
// but blanks gives an empty view.
std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at the first colon: "i:type" gives "type", "type" stays whole and "a:b:c" gives "b:c".
std::string_view XmlLocalName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The counterpart of XmlLocalName: "i:type" gives "i". A name without a colon gives an empty
// prefix, which the lookups treat as a request for the default namespace.
std::string_view XmlPrefix(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qualifiedName.substr(0, colon);
}

// Climbs from the node to the root and returns the nearest declaration, as a view into the
// document. An empty result and nullopt differ: the first means no namespace, the second a prefix
// that is not declared.
std::optional<std::string_view> XmlLookupNamespace(pugi::xml_node node, std::string_view prefix) {
    // These two prefixes are bound by the XML namespaces standard itself and need no declaration
    // in the document.
    if (prefix == "xml") return std::string_view("http://www.w3.org/XML/1998/namespace");
    if (prefix == "xmlns") return std::string_view("http://www.w3.org/2000/xmlns/");
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            // An xmlns="" matches as well and returns an empty view, so it hides a default
            // namespace declared further out.
            if (prefix.empty() ? name == "xmlns"
                               : (XmlPrefix(name) == "xmlns" && XmlLocalName(name) == prefix)) {
                return std::string_view(attribute.value());
            }
        }
    }
    if (prefix.empty()) return std::string_view{};
    return std::nullopt;
}

// Indexes the declarations once, so that Lookup need not scan attributes at every ancestor. Only
// elements that declare something get an entry. The keys are pugixml's node pointers, so the
// document must stay alive and unchanged while the index is used.
XmlNamespaces::XmlNamespaces(const pugi::xml_document& document) {
    // Without recursion: a stack of the elements still to visit.
    std::vector<pugi::xml_node> pending;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling())
        pending.push_back(child);
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        // Comments, text and other nodes are pushed along with the elements and dropped here.
        if (node.type() != pugi::node_element) continue;
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns") {
                declared_[node.internal_object()].emplace(std::string_view{}, attribute.value());
            } else if (XmlPrefix(name) == "xmlns" && !XmlLocalName(name).empty()) {
                // The first declaration of a prefix on an element counts, as in XmlLookupNamespace.
                declared_[node.internal_object()].emplace(XmlLocalName(name), attribute.value());
            }
        }
        // The stack visits siblings last to first, which does not matter because each element's
        // declarations are stored under its own key.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            pending.push_back(child);
    }
}

// Gives the same answers as XmlLookupNamespace, from the index. With no declarations in the
// document the climb is skipped altogether.
std::optional<std::string_view> XmlNamespaces::Lookup(pugi::xml_node node, std::string_view prefix) const {
    if (prefix == "xml") return std::string_view("http://www.w3.org/XML/1998/namespace");
    if (prefix == "xmlns") return std::string_view("http://www.w3.org/2000/xmlns/");
    if (!declared_.empty()) {
        for (; node && node.type() == pugi::node_element; node = node.parent()) {
            const auto bindings = declared_.find(node.internal_object());
            // An element without an entry declares nothing, so the search moves on to its parent.
            if (bindings == declared_.end()) continue;
            const auto bound = bindings->second.find(prefix);
            if (bound != bindings->second.end()) return bound->second;
        }
    }
    if (prefix.empty()) return std::string_view{};
    return std::nullopt;
}

// An unprefixed element takes the default namespace, unlike an unprefixed attribute. nullopt means
// an undeclared prefix, which the graph reader's member and list loops treat as an unknown element
// and skip.
std::optional<std::string_view> XmlNamespaces::ElementNamespace(pugi::xml_node element) const {
    return Lookup(element, XmlPrefix(element.name()));
}

pugi::xml_attribute XmlNamespaces::FindAttribute(pugi::xml_node element, std::string_view ns,
                                                 std::string_view localName) const {
    for (pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        const std::string_view prefix = XmlPrefix(name);
        // Declarations are left out because their local part can look like a match: "xmlns:type"
        // has the local name "type" but only binds a prefix. Comparing local names first also
        // saves the namespace lookup for the other attributes.
        if (XmlLocalName(name) != localName || prefix == "xmlns" || name == "xmlns") continue;
        // Unprefixed attributes are in no namespace.
        const std::optional<std::string_view> attributeNs =
            prefix.empty() ? std::optional<std::string_view>(std::string_view{}) : Lookup(element, prefix);
        if (attributeNs.has_value() && *attributeNs == ns) return attribute;
    }
    return {};
}

// The attribute is matched by namespace, so the document may bind any prefix to it, not just "i".
// A value that does not parse as a boolean counts as not nil.
bool XmlNamespaces::IsNil(pugi::xml_node element) const {
    const pugi::xml_attribute nil = FindAttribute(element, kXmlSchemaInstanceNamespace, "nil");
    if (!nil) return false;
    const std::optional<bool> value = ParseXsdBool(nil.value());
    return value.has_value() && *value;
}

std::optional<std::string_view> XmlElementNamespace(pugi::xml_node element) {
    return XmlLookupNamespace(element, XmlPrefix(element.name()));
}

// Does what XmlNamespaces::FindAttribute does without an index, so each prefixed candidate climbs
// the tree and scans attributes. Returns a null attribute when nothing matches.
pugi::xml_attribute XmlFindAttribute(pugi::xml_node element, std::string_view ns,
                                     std::string_view localName) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        const std::string_view prefix = XmlPrefix(name);
        if (XmlLocalName(name) != localName || prefix == "xmlns" || name == "xmlns") continue;
        // Unprefixed attributes are in no namespace.
        const std::optional<std::string_view> attributeNs =
            prefix.empty() ? std::optional<std::string_view>(std::string_view{})
                           : XmlLookupNamespace(element, prefix);
        if (attributeNs.has_value() && *attributeNs == ns) return attribute;
    }
    return {};
}

bool XmlIsNil(pugi::xml_node element) {
    const pugi::xml_attribute nil = XmlFindAttribute(element, kXmlSchemaInstanceNamespace, "nil");
    if (!nil) return false;
    const std::optional<bool> value = ParseXsdBool(nil.value());
    return value.has_value() && *value;
}

// Joins the element's text and CDATA pieces in document order, so a<![CDATA[b]]>c reads as "abc",
// and an element without content gives an empty string. On failure, out may hold the text that
// came before the child element.
bool XmlTextOf(pugi::xml_node element, std::string& out, std::string& error) {
    out.clear();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += child.value();
                break;
            case pugi::node_element:
                error = "expected text, found the element <" + std::string(child.name()) + ">";
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace engine
