/*
 * Runs the element form over type-erased records: the header's templates supply a table of
 * entries, and two loops here call the entries' write or read callbacks on the record. Nested
 * records re-enter the same loops with the same XmlPath, so a failure text shows the full way
 * down. The root is handled apart: FindXmlFormRoot must accept it before its children are read,
 * and StartXmlFormDocument leaves it open for the caller to end.
 */
#include "engine/io/xml_element.h"

namespace engine {

// ---- Element form -------------------------------------------------------------------------------

void XmlPath::Push(std::string_view name, std::size_t index) {
    std::string segment(name);
    if (index > 0) segment += "[" + std::to_string(index) + "]";
    segments_.push_back(std::move(segment));
}

void XmlPath::Pop() {
    if (!segments_.empty()) segments_.pop_back();
}

bool XmlPath::Fail(std::string& error, std::string_view message) const {
    // The first failure wins, so error must be empty on entry or the message is dropped.
    if (!error.empty()) return false;
    for (const std::string& segment : segments_) {
        // Still empty at the first segment, so no leading slash: A and B[2] give "A/B[2]:
        // message".
        if (!error.empty()) error += '/';
        error += segment;
    }
    if (!error.empty()) error += ": ";
    error += message;
    return false;
}

bool WriteXmlFormEntries(const XmlFormInfo& form, const void* object, XmlIndentedWriter& writer,
                         XmlPath& path, std::string& error) {
    for (const XmlFormEntry& entry : form.entries) {
        path.Push(entry.name);
        const bool ok = entry.write(object, writer, path, error);
        path.Pop();
        if (!ok) return false;
    }
    return true;
}

bool ReadXmlFormEntries(const XmlFormInfo& form, const XmlNamespaces& namespaces, pugi::xml_node element,
                        void* object, XmlPath& path, std::string& error) {
    // The first element of each name counts; later ones are skipped like unknown elements.
    std::vector<bool> seen(form.entries.size(), false);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto ns = namespaces.ElementNamespace(child);
        // Skips both an undeclared prefix (no value) and a non-empty namespace.
        if (!ns.has_value() || !ns->empty()) continue;
        const std::string_view name = child.name();
        for (std::size_t i = 0; i < form.entries.size(); ++i) {
            if (seen[i] || form.entries[i].name != name) continue;
            seen[i] = true;
            path.Push(name);
            const bool ok = form.entries[i].read(namespaces, child, object, path, error);
            path.Pop();
            // Earlier entries have already changed the object by now, which is why TryXmlRead
            // passes a copy.
            if (!ok) return false;
            break;
        }
    }
    return true;
}

bool FindXmlFormRoot(const pugi::xml_document& document, const XmlNamespaces& namespaces,
                     const XmlFormInfo& form, pugi::xml_node& root, std::string& error) {
    if (form.root.empty()) {
        error = "the record declares no root element";
        return false;
    }
    root = document.document_element();
    const auto ns = namespaces.ElementNamespace(root);
    if (std::string_view(root.name()) != form.root || !ns.has_value() || !ns->empty()) {
        error = "expected the root element <" + form.root + ">, found <" + std::string(root.name()) + ">";
        // The two names can be equal here, with only the namespace differing.
        if (ns.has_value() && !ns->empty()) error += " in the namespace \"" + std::string(*ns) + "\"";
        return false;
    }
    return true;
}

bool StartXmlFormDocument(XmlIndentedWriter& writer, const XmlFormInfo& form, std::string& error) {
    if (form.root.empty()) {
        error = "the record declares no root element";
        return false;
    }
    writer.Declaration("utf-16");
    writer.Start(form.root);
    // Empty optionals further down write xsi:nil, which the reader resolves through this
    // declaration.
    writer.Attribute("xmlns:xsi", kXmlSchemaInstanceNamespace);
    writer.Attribute("xmlns:xsd", kXmlSchemaNamespace);
    return true;
}

}  // namespace engine
