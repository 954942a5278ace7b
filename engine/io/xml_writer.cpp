// Escaping and the indented writer that both serializers write their documents with.
#include "engine/io/xml_element.h"

namespace engine {

// Appends straight to `out`, so on failure the characters before the offending one are already
// there and `error` says which code was refused.
bool AppendXmlEscaped(std::string& out, std::string_view text, bool inAttribute, std::string& error) {
    for (const char c : text) {
        // The unsigned copy matters where char is signed: UTF-8 bytes from 0x80 up would be
        // negative, and the control character test below would refuse them.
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
                // A parser turns a raw carriage return into a line feed, so it is written as a
                // reference in text and attributes alike.
                out += "&#xD;";
                break;
            case '\n':
                // Parsers normalise raw line feeds and tabs in attribute values to spaces; the
                // references keep them intact. In element text they survive as they are.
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

void XmlIndentedWriter::Declaration(std::string_view encoding) {
    out_ += "<?xml version=\"1.0\" encoding=\"";
    out_ += encoding;
    out_ += "\"?>";
}

// A start tag stays open after Start so that attributes can still be added; the first text or
// child closes it here. Repeated calls do nothing.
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
        // The new element is not on the stack yet, so the size equals its number of ancestors: a
        // child of the root is indented by two spaces.
        out_.append(frames_.size() * 2, ' ');
    }
    out_ += '<';
    out_ += name;
    frames_.push_back({std::string(name)});
    if (static_cast<int>(frames_.size()) > deepest_) deepest_ = static_cast<int>(frames_.size());
}

// Must be called after Start and before any text, child or End of that element, while its start
// tag is still open.
void XmlIndentedWriter::Attribute(std::string_view name, std::string_view value) {
    AppendXmlAttribute(out_, name, value);
}

bool XmlIndentedWriter::Text(std::string_view text, std::string& error) {
    // Empty text leaves the start tag open, so End can still write the short " />" form.
    if (text.empty()) return true;
    CloseStart();
    return AppendXmlEscaped(out_, text, false, error);
}

void XmlIndentedWriter::End() {
    if (frames_.empty()) return;
    Frame frame = std::move(frames_.back());
    // Popping before the indent is written brings the closing tag level with its own start tag.
    // Only elements with child elements get the line break, so plain text stays on one line, as in
    // <a>5</a>.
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

}  // namespace engine
