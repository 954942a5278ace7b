#pragma once
// The XML element-name serializer: a record to an XML document whose element names the record
// declares, and back. Also the XML basics that the object-graph serializer shares: safe loading,
// namespace look-up, and the XML Schema spellings of values.
//
// A record declares its form in one static function next to its fields:
//
//     struct MissionCollection {
//         std::chrono::year_month_day StartDate{};
//         std::vector<Mission> Missions;
//         static void XmlForm(engine::XmlForm<MissionCollection>& f) {
//             f.Root("MISSION_COLLECTION")
//              .Element("START_DATE", &MissionCollection::StartDate)
//              .Array("MISSIONS", "MISSION", &MissionCollection::Missions);
//         }
//     };
//
// Element values by member type: bool ("true"/"false"), integers, float and double (shortest
// round-trip, "INF", "-INF", "NaN"), std::string, enumerations with engine::EnumNames (by exact
// name; flag enumerations as blank-separated names, unnamed bits dropped),
// std::chrono::year_month_day (xs:date, written "2024-03-05", read with any zone suffix ignored;
// whole-day differences come from std::chrono::sys_days), records with their own XmlForm (nested
// elements), and std::optional of any of these (empty is written `<NAME xsi:nil="true" />`; it reads
// back from that form or from an absent element).
//
// Writing refuses, with an error, a document that the reader would refuse (over kMaxXmlBytes or
// nested deeper than kMaxXmlDepth). `<?xml version="1.0" encoding="utf-16"?>`, the root with the xsi and xsd
// namespace declarations, elements in declaration order, two-space indentation, "\n" line ends, `<NAME />`
// for an element without content. The declared encoding only names the form; the text is UTF-8.
//
// Reading: the root must be the declared one, in no namespace. Child elements may come in any order;
// unknown elements are skipped and missing ones keep the record's value. Any value that does not
// map (an unknown enumeration name, a malformed number or date, text where elements belong) fails
// the whole document. The record passed in is replaced only when the document read completely.

#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/enum_names.h"

namespace engine {

inline constexpr std::string_view kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

// ---- Safe loading and namespaces ----------------------------------------------------------------

// Parses a document from outside: refuses text over kMaxXmlBytes, any document type declaration
// (so no entity can be declared), references to undeclared entities, and elements nested deeper
// than kMaxXmlDepth. A UTF-8 byte-order mark is skipped; a declared encoding is ignored.
bool TryLoadXml(std::string_view text, pugi::xml_document& document, std::string& error);

std::string_view XmlLocalName(std::string_view qualifiedName);
std::string_view XmlPrefix(std::string_view qualifiedName);  // "" when unprefixed

// The namespace declarations of a loaded document, gathered in one walk, so that a reader resolves
// each name in time bounded by the nesting depth rather than by the attributes of every ancestor.
// Answers the same as the free functions below; it refers to the document, which must outlive it.
class XmlNamespaces {
  public:
    explicit XmlNamespaces(const pugi::xml_document& document);

    std::optional<std::string_view> Lookup(pugi::xml_node node, std::string_view prefix) const;
    std::optional<std::string_view> ElementNamespace(pugi::xml_node element) const;
    pugi::xml_attribute FindAttribute(pugi::xml_node element, std::string_view ns,
                                      std::string_view localName) const;
    bool IsNil(pugi::xml_node element) const;

  private:
    // Prefix ("" for the default namespace) to namespace, as declared on one element.
    using Bindings = std::unordered_map<std::string_view, std::string_view>;
    std::unordered_map<const void*, Bindings> declared_;  // by element; only elements that declare
};

// The namespace bound to `prefix` ("" for the default namespace) where `node` is; nothing for a
// prefix that is not declared. The default namespace without a declaration is "". Each call walks
// the ancestors' attributes: readers of whole documents use XmlNamespaces.
std::optional<std::string_view> XmlLookupNamespace(pugi::xml_node node, std::string_view prefix);

// The namespace of an element's name; nothing when its prefix is not declared.
std::optional<std::string_view> XmlElementNamespace(pugi::xml_node element);

// The attribute with this local name in this namespace (prefixes resolved); empty when absent.
pugi::xml_attribute XmlFindAttribute(pugi::xml_node element, std::string_view ns, std::string_view localName);

// True when the element carries xsi:nil="true" (or "1"), whatever prefix names the namespace.
bool XmlIsNil(pugi::xml_node element);

// Without leading and trailing XML white space (blank, tab, line feed, carriage return).
std::string_view TrimXmlSpace(std::string_view text);

// The character data of an element; fails when the element holds child elements.
bool XmlTextOf(pugi::xml_node element, std::string& out, std::string& error);

// Appends text with &, <, > (and in attributes ") escaped, and carriage returns as character
// references so they survive reading. Fails on characters that XML cannot hold.
bool AppendXmlEscaped(std::string& out, std::string_view text, bool inAttribute, std::string& error);

// Appends ` name="value"` for the writers' own attributes (names, namespaces, "true").
void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view value);

// ---- XML Schema spellings of values -------------------------------------------------------------

// Shortest text that reads back to the same value: fixed notation for decimal exponents from -5 up
// to the type's precision (9 digits for float, 15 for double), scientific otherwise with an
// upper-case exponent of at least two digits ("1E+20", "1.5E-07"); "INF", "-INF", "NaN".
std::string FormatXsdFloat(float value);
std::string FormatXsdDouble(double value);

// Any xsd:float / xsd:double spelling, surrounding white space allowed.
std::optional<float> ParseXsdFloat(std::string_view text);
std::optional<double> ParseXsdDouble(std::string_view text);

std::optional<bool> ParseXsdBool(std::string_view text);  // "true", "false", "1", "0"

// Signed or unsigned decimal, surrounding white space allowed; nothing when out of range.
std::optional<std::int64_t> ParseXsdInt64(std::string_view text);
std::optional<std::uint64_t> ParseXsdUInt64(std::string_view text);

template <std::integral T>
std::optional<T> ParseXsdInteger(std::string_view text) {
    if constexpr (std::is_signed_v<T>) {
        const auto wide = ParseXsdInt64(text);
        if (!wide.has_value() || !std::in_range<T>(*wide)) return std::nullopt;
        return static_cast<T>(*wide);
    } else {
        const auto wide = ParseXsdUInt64(text);
        if (!wide.has_value() || !std::in_range<T>(*wide)) return std::nullopt;
        return static_cast<T>(*wide);
    }
}

std::string FormatXsdDate(std::chrono::year_month_day date);
// "YYYY-MM-DD" with an optional zone ("Z", "+hh:mm", "-hh:mm") that is ignored.
std::optional<std::chrono::year_month_day> ParseXsdDate(std::string_view text);

// ---- Element form -------------------------------------------------------------------------------

// The element path of a read or write, for failure texts: "MISSION_COLLECTION/MISSIONS/MISSION[2]".
class XmlPath {
  public:
    void Push(std::string_view name, std::size_t index = 0);  // index 0: not an item
    void Pop();
    // Records "path: message" when no failure is recorded yet; returns false.
    bool Fail(std::string& error, std::string_view message) const;

  private:
    std::vector<std::string> segments_;
};

// Element-form text with two-space indentation.
class XmlIndentedWriter {
  public:
    explicit XmlIndentedWriter(std::string& out) : out_(out) {}
    void Declaration(std::string_view encoding);
    void Start(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);  // only right after Start
    bool Text(std::string_view text, std::string& error);
    void End();
    // The deepest nesting of elements written so far (the root counts 1).
    int Deepest() const { return deepest_; }

  private:
    struct Frame {
        std::string name;
        bool startClosed = false;
        bool hasChildren = false;
    };
    void CloseStart();
    std::string& out_;
    std::vector<Frame> frames_;
    int deepest_ = 0;
};

// Fails unless a document of `bytes` bytes nested `depth` deep is within what TryLoadXml accepts,
// so that a writer never produces text that its reader refuses.
bool CheckXmlWithinReadLimits(std::size_t bytes, int depth, std::string& error);

template <class T>
class XmlForm;

template <class T>
concept HasXmlForm = requires(XmlForm<T>& form) {
    T::XmlForm(form);
};

// One declared element, type-erased: `object` points at the declaring record.
struct XmlFormEntry {
    std::string name;
    std::function<bool(const void* object, XmlIndentedWriter& writer, XmlPath& path, std::string& error)>
        write;
    // `element` is the element named `name`.
    std::function<bool(const XmlNamespaces& namespaces, pugi::xml_node element, void* object, XmlPath& path,
                       std::string& error)>
        read;
};

struct XmlFormInfo {
    std::string root;
    std::vector<XmlFormEntry> entries;
};

template <HasXmlForm T>
const XmlFormInfo& XmlFormOf();

bool WriteXmlFormEntries(const XmlFormInfo& form, const void* object, XmlIndentedWriter& writer,
                         XmlPath& path, std::string& error);
bool ReadXmlFormEntries(const XmlFormInfo& form, const XmlNamespaces& namespaces, pugi::xml_node element,
                        void* object, XmlPath& path, std::string& error);

// How a scalar member is spelled as element text.
template <class T>
inline constexpr bool kXmlScalarMissing = false;

template <class T>
struct XmlScalar {
    static_assert(kXmlScalarMissing<T>,
                  "engine::XmlScalar: this member type has no XML spelling. Use a supported type, give a "
                  "record a static XmlForm(engine::XmlForm<T>&), an enumeration engine::EnumNames, or "
                  "declare a list with Array().");
};

template <>
struct XmlScalar<bool> {
    static bool Format(bool value, std::string& text, std::string&) {
        text = value ? "true" : "false";
        return true;
    }
    static bool Parse(std::string_view text, bool& value, std::string& message) {
        const auto parsed = ParseXsdBool(text);
        if (!parsed) {
            message = "\"" + std::string(text) + "\" is not a boolean";
            return false;
        }
        value = *parsed;
        return true;
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct XmlScalar<T> {
    static bool Format(T value, std::string& text, std::string&) {
        text = std::to_string(value);
        return true;
    }
    static bool Parse(std::string_view text, T& value, std::string& message) {
        const auto parsed = ParseXsdInteger<T>(text);
        if (!parsed) {
            message = "\"" + std::string(text) + "\" is not an integer in range";
            return false;
        }
        value = *parsed;
        return true;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct XmlScalar<T> {
    static_assert(sizeof(T) <= sizeof(double), "long double has no XML spelling");
    static bool Format(T value, std::string& text, std::string&) {
        if constexpr (std::is_same_v<T, float>) {
            text = FormatXsdFloat(value);
        } else {
            text = FormatXsdDouble(value);
        }
        return true;
    }
    static bool Parse(std::string_view text, T& value, std::string& message) {
        std::optional<T> parsed;
        if constexpr (std::is_same_v<T, float>) {
            parsed = ParseXsdFloat(text);
        } else {
            parsed = ParseXsdDouble(text);
        }
        if (!parsed) {
            message = "\"" + std::string(text) + "\" is not a number";
            return false;
        }
        value = *parsed;
        return true;
    }
};

template <>
struct XmlScalar<std::string> {
    static bool Format(const std::string& value, std::string& text, std::string&) {
        text = value;
        return true;
    }
    static bool Parse(std::string_view text, std::string& value, std::string&) {
        value = std::string(text);
        return true;
    }
};

template <NamedEnum E>
struct XmlScalar<E> {
    static bool Format(E value, std::string& text, std::string& message) {
        if constexpr (IsFlags<E>) {
            text = FlagsToNames(value);
        } else {
            text = std::string(EnumToName(value));
            if (text.empty()) {
                message =
                    "enumeration value " + std::to_string(static_cast<long long>(value)) + " has no name";
                return false;
            }
        }
        return true;
    }
    static bool Parse(std::string_view text, E& value, std::string& message) {
        std::optional<E> parsed;
        if constexpr (IsFlags<E>) {
            parsed = FlagsFromNames<E>(text);
        } else {
            parsed = EnumFromName<E>(text);
        }
        if (!parsed) {
            message = "\"" + std::string(text) + "\" is not a name of this enumeration";
            return false;
        }
        value = *parsed;
        return true;
    }
};

template <>
struct XmlScalar<std::chrono::year_month_day> {
    static bool Format(std::chrono::year_month_day value, std::string& text, std::string& message) {
        if (!value.ok()) {
            message = "the date is not a valid calendar date";
            return false;
        }
        text = FormatXsdDate(value);
        return true;
    }
    static bool Parse(std::string_view text, std::chrono::year_month_day& value, std::string& message) {
        const auto parsed = ParseXsdDate(text);
        if (!parsed) {
            message = "\"" + std::string(text) + "\" is not an xs:date";
            return false;
        }
        value = *parsed;
        return true;
    }
};

namespace xml_element_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace xml_element_detail

// Writes one element for `value` (nested elements for a record, text for a scalar, nil for an empty
// optional).
template <class F>
bool WriteXmlElementValue(XmlIndentedWriter& writer, std::string_view name, const F& value, XmlPath& path,
                          std::string& error) {
    static_assert(!xml_element_detail::IsVector<F>::value, "declare lists with XmlForm::Array");
    if constexpr (xml_element_detail::IsOptional<F>::value) {
        if (!value.has_value()) {
            writer.Start(name);
            writer.Attribute("xsi:nil", "true");
            writer.End();
            return true;
        }
        return WriteXmlElementValue(writer, name, *value, path, error);
    } else if constexpr (HasXmlForm<F>) {
        writer.Start(name);
        if (!WriteXmlFormEntries(XmlFormOf<F>(), &value, writer, path, error)) return false;
        writer.End();
        return true;
    } else {
        std::string text;
        std::string message;
        if (!XmlScalar<F>::Format(value, text, message)) return path.Fail(error, message);
        writer.Start(name);
        if (!writer.Text(text, message)) return path.Fail(error, message);
        writer.End();
        return true;
    }
}

template <class F>
bool ReadXmlElementValue(const XmlNamespaces& namespaces, pugi::xml_node element, F& value, XmlPath& path,
                         std::string& error) {
    static_assert(!xml_element_detail::IsVector<F>::value, "declare lists with XmlForm::Array");
    if constexpr (xml_element_detail::IsOptional<F>::value) {
        if (namespaces.IsNil(element)) {
            value.reset();
            return true;
        }
        typename F::value_type inner{};
        if (value.has_value()) inner = *value;
        if (!ReadXmlElementValue(namespaces, element, inner, path, error)) return false;
        value = std::move(inner);
        return true;
    } else {
        if (namespaces.IsNil(element)) return path.Fail(error, "is nil, but the member is not optional");
        if constexpr (HasXmlForm<F>) {
            return ReadXmlFormEntries(XmlFormOf<F>(), namespaces, element, &value, path, error);
        } else {
            std::string text;
            std::string message;
            if (!XmlTextOf(element, text, message)) return path.Fail(error, message);
            if (!XmlScalar<F>::Parse(text, value, message)) return path.Fail(error, message);
            return true;
        }
    }
}

// Reads the items of a list element: every child element named `itemName` in no namespace.
template <class F, class A>
bool ReadXmlItems(const XmlNamespaces& namespaces, pugi::xml_node element, std::string_view itemName,
                  std::vector<F, A>& items, XmlPath& path, std::string& error) {
    items.clear();
    if (namespaces.IsNil(element)) return true;
    std::size_t index = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto ns = namespaces.ElementNamespace(child);
        if (!ns.has_value() || !ns->empty() || std::string_view(child.name()) != itemName) continue;
        path.Push(itemName, ++index);
        F item{};
        const bool ok = ReadXmlElementValue(namespaces, child, item, path, error);
        path.Pop();
        if (!ok) return false;
        items.push_back(std::move(item));
    }
    return true;
}

template <class T>
class XmlForm {
  public:
    explicit XmlForm(XmlFormInfo& info) : info_(info) {}

    // The document element's name, for records read or written as a whole document.
    XmlForm& Root(std::string_view name) {
        info_.root = std::string(name);
        return *this;
    }

    template <class F, class C>
    requires std::is_base_of_v<C, T> XmlForm& Element(std::string_view name, F C::*member) {
        XmlFormEntry entry;
        entry.name = std::string(name);
        entry.write = [member, name = entry.name](const void* object, XmlIndentedWriter& writer,
                                                  XmlPath& path, std::string& error) {
            const T& owner = *static_cast<const T*>(object);
            return WriteXmlElementValue(writer, name, owner.*member, path, error);
        };
        entry.read = [member](const XmlNamespaces& namespaces, pugi::xml_node element, void* object,
                              XmlPath& path, std::string& error) {
            T& owner = *static_cast<T*>(object);
            return ReadXmlElementValue(namespaces, element, owner.*member, path, error);
        };
        info_.entries.push_back(std::move(entry));
        return *this;
    }

    // A list element `name` holding one `itemName` element per item, in order.
    template <class F, class A, class C>
    requires std::is_base_of_v<C, T> XmlForm& Array(std::string_view name, std::string_view itemName,
                                                    std::vector<F, A> C::*member) {
        XmlFormEntry entry;
        entry.name = std::string(name);
        entry.write = [member, name = entry.name, item = std::string(itemName)](
                          const void* object, XmlIndentedWriter& writer, XmlPath& path, std::string& error) {
            const T& owner = *static_cast<const T*>(object);
            const std::vector<F, A>& items = owner.*member;
            writer.Start(name);
            for (std::size_t i = 0; i < items.size(); ++i) {
                path.Push(item, i + 1);
                if constexpr (std::is_same_v<F, bool>) {
                    const bool copy = items[i];
                    if (!WriteXmlElementValue(writer, item, copy, path, error)) return false;
                } else {
                    if (!WriteXmlElementValue(writer, item, items[i], path, error)) return false;
                }
                path.Pop();
            }
            writer.End();
            return true;
        };
        entry.read = [member, item = std::string(itemName)](const XmlNamespaces& namespaces,
                                                            pugi::xml_node element, void* object,
                                                            XmlPath& path, std::string& error) {
            T& owner = *static_cast<T*>(object);
            std::vector<F, A> items;
            if (!ReadXmlItems(namespaces, element, item, items, path, error)) return false;
            owner.*member = std::move(items);
            return true;
        };
        info_.entries.push_back(std::move(entry));
        return *this;
    }

  private:
    XmlFormInfo& info_;
};

template <HasXmlForm T>
const XmlFormInfo& XmlFormOf() {
    static const XmlFormInfo info = [] {
        XmlFormInfo built;
        XmlForm<T> form(built);
        T::XmlForm(form);
        return built;
    }();
    return info;
}

// Checks the document element against the form's root; on success `root` is that element.
bool FindXmlFormRoot(const pugi::xml_document& document, const XmlNamespaces& namespaces,
                     const XmlFormInfo& form, pugi::xml_node& root, std::string& error);

// Writes the document head and the root's start with its namespace declarations.
bool StartXmlFormDocument(XmlIndentedWriter& writer, const XmlFormInfo& form, std::string& error);

template <HasXmlForm T>
bool TryXmlWrite(const T& record, std::string& out, std::string& error) {
    const XmlFormInfo& form = XmlFormOf<T>();
    std::string text;
    XmlIndentedWriter writer(text);
    if (!StartXmlFormDocument(writer, form, error)) return false;
    XmlPath path;
    path.Push(form.root);
    if (!WriteXmlFormEntries(form, &record, writer, path, error)) return false;
    writer.End();
    if (!CheckXmlWithinReadLimits(text.size(), writer.Deepest(), error)) return false;
    out = std::move(text);
    return true;
}

template <HasXmlForm T>
bool TryXmlRead(const std::string& text, T& out, std::string& error) {
    static_assert(std::is_copy_constructible_v<T>, "TryXmlRead reads into a copy of the record");
    const XmlFormInfo& form = XmlFormOf<T>();
    pugi::xml_document document;
    if (!TryLoadXml(text, document, error)) return false;
    const XmlNamespaces namespaces(document);
    pugi::xml_node root;
    if (!FindXmlFormRoot(document, namespaces, form, root, error)) return false;
    T copy = out;
    XmlPath path;
    path.Push(form.root);
    if (!ReadXmlFormEntries(form, namespaces, root, &copy, path, error)) return false;
    out = std::move(copy);
    return true;
}

}  // namespace engine
