#include "engine/io/xml_element.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/io/limits.h"

namespace engine {

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

bool IsPredefinedReference(std::string_view name) {
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
    if (name.size() < 2 || name[0] != '#') return false;
    std::string_view digits = name.substr(1);
    bool hex = false;
    if (digits[0] == 'x') {
        hex = true;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    for (char c : digits) {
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
            if (StartsWith(text, i, "<!")) {
                error = "XML documents with a document type or other markup declaration are not accepted";
                return false;
            }
            if (StartsWith(text, i, "<?")) {
                const std::size_t end = text.find("?>", i + 2);
                if (end == std::string_view::npos) return true;
                i = end + 2;
                continue;
            }
        } else if (c == '&') {
            const std::size_t end = text.find(';', i + 1);
            const std::string_view name =
                end == std::string_view::npos ? text.substr(i + 1) : text.substr(i + 1, end - i - 1);
            if (end == std::string_view::npos || !IsPredefinedReference(name)) {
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
        if (node.type() == pugi::node_element && depth() + 1 > deepest) deepest = depth() + 1;
        return deepest <= kMaxXmlDepth;
    }
};

}  // namespace

bool TryLoadXml(std::string_view text, pugi::xml_document& document, std::string& error) {
    if (text.size() > kMaxXmlBytes) {
        error = "XML text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(kMaxXmlBytes) + " bytes";
        return false;
    }
    if (StartsWith(text, 0, "\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!ScanXmlForDeclarations(text, error)) return false;
    // Without parse_doctype a document type is skipped, not kept; the scan above refuses it anyway.
    constexpr unsigned int options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = "XML parse failed at byte " + std::to_string(result.offset) + ": " + result.description();
        return false;
    }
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

std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view XmlLocalName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view XmlPrefix(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qualifiedName.substr(0, colon);
}

std::optional<std::string_view> XmlLookupNamespace(pugi::xml_node node, std::string_view prefix) {
    if (prefix == "xml") return std::string_view("http://www.w3.org/XML/1998/namespace");
    if (prefix == "xmlns") return std::string_view("http://www.w3.org/2000/xmlns/");
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (prefix.empty() ? name == "xmlns"
                               : (XmlPrefix(name) == "xmlns" && XmlLocalName(name) == prefix)) {
                return std::string_view(attribute.value());
            }
        }
    }
    if (prefix.empty()) return std::string_view{};
    return std::nullopt;
}

std::optional<std::string_view> XmlElementNamespace(pugi::xml_node element) {
    return XmlLookupNamespace(element, XmlPrefix(element.name()));
}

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

bool AppendXmlEscaped(std::string& out, std::string_view text, bool inAttribute, std::string& error) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                if (inAttribute) {
                    out += "&quot;";
                } else {
                    out += c;
                }
                break;
            case '\r':
                out += "&#xD;";
                break;
            case '\n':
                if (inAttribute) {
                    out += "&#xA;";
                } else {
                    out += c;
                }
                break;
            case '\t':
                if (inAttribute) {
                    out += "&#x9;";
                } else {
                    out += c;
                }
                break;
            default:
                if (byte < 0x20) {
                    error = "control character " + std::to_string(byte) + " cannot be written in XML";
                    return false;
                }
                out += c;
        }
    }
    return true;
}

void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    std::string ignored;  // the writers' own names and namespaces hold no control characters
    AppendXmlEscaped(out, value, true, ignored);
    out += '"';
}

// ---- Numbers ------------------------------------------------------------------------------------

namespace {

// Formats the shortest round-trip digits the way the XML Schema writers of the stored forms do.
template <class T>
std::string FormatRoundTrip(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exponentText = sci.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (digits == "0") return out + "0";

    // The decimal point sits `scale` digits into `digits` (0.d1d2... x 10^scale).
    const int scale = exponent + 1;
    const int count = static_cast<int>(digits.size());
    const int maxDigits = count > precision ? count : precision;
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        char exponentBuffer[16];
        std::snprintf(exponentBuffer, sizeof(exponentBuffer), "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += exponentBuffer;
    } else if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
    }
    return out;
}

// xsd:decimal-or-exponent form: sign, digits with an optional point, optional exponent.
bool IsXsdNumberLexical(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

template <class T>
std::optional<T> ParseRoundTrip(std::string_view text) {
    text = TrimXmlSpace(text);
    if (text == "INF" || text == "+INF") return std::numeric_limits<T>::infinity();
    if (text == "-INF") return -std::numeric_limits<T>::infinity();
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (!IsXsdNumberLexical(text)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatXsdFloat(float value) {
    return FormatRoundTrip(value, 9);
}
std::string FormatXsdDouble(double value) {
    return FormatRoundTrip(value, 15);
}
std::optional<float> ParseXsdFloat(std::string_view text) {
    return ParseRoundTrip<float>(text);
}
std::optional<double> ParseXsdDouble(std::string_view text) {
    return ParseRoundTrip<double>(text);
}

std::optional<bool> ParseXsdBool(std::string_view text) {
    text = TrimXmlSpace(text);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<std::int64_t> ParseXsdInt64(std::string_view text) {
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseXsdUInt64(std::string_view text) {
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- Dates --------------------------------------------------------------------------------------

std::string FormatXsdDate(std::chrono::year_month_day date) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::optional<std::chrono::year_month_day> ParseXsdDate(std::string_view text) {
    text = TrimXmlSpace(text);
    auto digitsAt = [&](std::size_t at, std::size_t count, int& value) {
        if (text.size() < at + count) return false;
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    // Years of more than four digits are valid XML Schema but no feed uses them.
    int year = 0;
    int month = 0;
    int day = 0;
    if (!digitsAt(0, 4, year) || text.size() < 10 || text[4] != '-' || !digitsAt(5, 2, month) ||
        text[7] != '-' || !digitsAt(8, 2, day)) {
        return std::nullopt;
    }
    const std::string_view zone = text.substr(10);
    if (!zone.empty() && zone != "Z") {
        int hours = 0;
        int minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        std::string_view saved = text;
        text = zone;
        const bool ok = digitsAt(1, 2, hours) && digitsAt(4, 2, minutes) && hours <= 14 && minutes <= 59;
        text = saved;
        if (!ok) return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) return std::nullopt;
    return date;
}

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
    if (!error.empty()) return false;
    for (const std::string& segment : segments_) {
        if (!error.empty()) error += '/';
        error += segment;
    }
    if (!error.empty()) error += ": ";
    error += message;
    return false;
}

void XmlIndentedWriter::Declaration(std::string_view encoding) {
    out_ += "<?xml version=\"1.0\" encoding=\"";
    out_ += encoding;
    out_ += "\"?>";
}

void XmlIndentedWriter::CloseStart() {
    if (frames_.empty() || frames_.back().startClosed) return;
    out_ += '>';
    frames_.back().startClosed = true;
}

void XmlIndentedWriter::Start(std::string_view name) {
    if (!frames_.empty()) {
        CloseStart();
        frames_.back().hasChildren = true;
    }
    if (!out_.empty()) {
        out_ += '\n';
        out_.append(frames_.size() * 2, ' ');
    }
    out_ += '<';
    out_ += name;
    frames_.push_back({std::string(name)});
}

void XmlIndentedWriter::Attribute(std::string_view name, std::string_view value) {
    AppendXmlAttribute(out_, name, value);
}

bool XmlIndentedWriter::Text(std::string_view text, std::string& error) {
    if (text.empty()) return true;
    CloseStart();
    return AppendXmlEscaped(out_, text, false, error);
}

void XmlIndentedWriter::End() {
    if (frames_.empty()) return;
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (!frame.startClosed) {
        out_ += " />";
        return;
    }
    if (frame.hasChildren) {
        out_ += '\n';
        out_.append(frames_.size() * 2, ' ');
    }
    out_ += "</";
    out_ += frame.name;
    out_ += '>';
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

bool ReadXmlFormEntries(const XmlFormInfo& form, pugi::xml_node element, void* object, XmlPath& path,
                        std::string& error) {
    // The first element of each name counts; later ones are skipped like unknown elements.
    std::vector<bool> seen(form.entries.size(), false);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto ns = XmlElementNamespace(child);
        if (!ns.has_value() || !ns->empty()) continue;
        const std::string_view name = child.name();
        for (std::size_t i = 0; i < form.entries.size(); ++i) {
            if (seen[i] || form.entries[i].name != name) continue;
            seen[i] = true;
            path.Push(name);
            const bool ok = form.entries[i].read(child, object, path, error);
            path.Pop();
            if (!ok) return false;
            break;
        }
    }
    return true;
}

bool FindXmlFormRoot(const pugi::xml_document& document, const XmlFormInfo& form, pugi::xml_node& root,
                     std::string& error) {
    if (form.root.empty()) {
        error = "the record declares no root element";
        return false;
    }
    root = document.document_element();
    const auto ns = XmlElementNamespace(root);
    if (std::string_view(root.name()) != form.root || !ns.has_value() || !ns->empty()) {
        error = "expected the root element <" + form.root + ">, found <" + std::string(root.name()) + ">";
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
    writer.Attribute("xmlns:xsi", kXmlSchemaInstanceNamespace);
    writer.Attribute("xmlns:xsd", kXmlSchemaNamespace);
    return true;
}

}  // namespace engine
