/*
 * Checks the limits that the XML readers and writers keep, and that input past them gives an error
 * while the target stays as it was. Note goes through the element reader and writer, Node through
 * the graph ones, so both routes meet document type declarations and the size or depth limits.
 * Boundary tests take a document exactly at a limit and one just past it, with sizes computed from
 * engine::kMaxXmlBytes and engine::kMaxXmlDepth. The last test compares the XmlNamespaces index
 * with the functions that look up one element at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/limits.h"
#include "engine/io/xml_element.h"
#include "engine/io/xml_graph.h"

namespace {

struct Note {
    std::string Text;
    static void XmlForm(engine::XmlForm<Note>& f) { f.Root("Note").Element("Text", &Note::Text); }
};

// A chain in which each node owns the next, so one object per level gives exact control over
// nesting depth.
struct Node {
    virtual ~Node() = default;
    std::unique_ptr<Node> m_next;
    static void XmlContract(engine::XmlContract<Node>& c) {
        c.Name("Node", "Test.Graph").Member("m_next", &Node::m_next);
    }
};

// Node is both the base and a registered kind, so its elements can be read without an i:type.
const engine::XmlGraph<Node>& Graph() {
    static const engine::XmlGraph<Node> graph = engine::XmlGraph<Node>().Known<Node>();
    return graph;
}

// Each entity from lol2 on repeats the one before it ten times, so lol9 stands for 10^8 copies of
// lol, or 300 million characters, from a text of about a dozen lines. The reader has to refuse it
// before any expansion.
constexpr const char* kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
 <!ENTITY lol "lol">
 <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<Note><Text>&lol9;</Text></Note>)";

// Declares an entity whose content would come from a file outside the document. It must be refused
// with the same document type error.
constexpr const char* kExternalEntity = R"(<?xml version="1.0"?>
<!DOCTYPE Note [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<Note><Text>&secret;</Text></Note>)";

TEST(XmlSafety, RefusesEntityDeclarationsWithoutExpandingThem) {
    for (const char* text : {kBillionLaughs, kExternalEntity}) {
        Note note;
        note.Text = "kept";
        std::string error;
        EXPECT_FALSE(engine::TryXmlRead(text, note, error));
        EXPECT_NE(error.find("document type"), std::string::npos) << error;
        EXPECT_EQ(note.Text, "kept");
    }
    // Keeps the declarations up to the root element and puts a Node root after them, so the graph
    // reader meets the same document type. This root refers to no entity, which shows that the
    // declaration alone is enough for a refusal.
    const std::string graphLaughs =
        std::string(kBillionLaughs).substr(0, std::string(kBillionLaughs).find("<Note>")) +
        R"(<Node xmlns="http://schemas.datacontract.org/2004/07/Test.Graph"/>)";
    std::unique_ptr<Node> node;
    std::string error;
    EXPECT_FALSE(engine::TryGraphRead(Graph(), graphLaughs, node, error));
    EXPECT_NE(error.find("document type"), std::string::npos) << error;
}

TEST(XmlSafety, RefusesReferencesToUndeclaredEntities) {
    Note note;
    std::string error;
    EXPECT_FALSE(engine::TryXmlRead("<Note><Text>&secret;</Text></Note>", note, error));
    EXPECT_NE(error.find("&secret"), std::string::npos) << error;
    // A bare ampersand that starts no reference is refused as well, not taken as text.
    EXPECT_FALSE(engine::TryXmlRead("<Note><Text>a & b</Text></Note>", note, error));
}

TEST(XmlSafety, AcceptsPredefinedReferencesCommentsAndCharacterData) {
    Note note;
    std::string error;
    // The text starts with a UTF-8 byte order mark and claims utf-16, and must still be read as
    // the UTF-8 it is. The DOCTYPE and the reference inside the comment do not count, nor do those
    // inside CDATA, which stay literal. &#65; is A and &#x42; is B, so the parts join to <&AB
    // followed by the raw CDATA text.
    ASSERT_TRUE(
        engine::TryXmlRead("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?>"
                           "<!-- <!DOCTYPE x> &nothing; --><Note><Text>&lt;&amp;&#65;&#x42;"
                           "<![CDATA[&raw; <!x>]]></Text></Note>",
                           note, error))
        << error;
    EXPECT_EQ(note.Text, "<&AB&raw; <!x>");
}

TEST(XmlSafety, RefusesOversizedDocuments) {
    std::string text = "<Note><Text>";
    // The content alone fills the limit, so the 26 bytes of tags around it put the document over.
    text.append(engine::kMaxXmlBytes, 'a');
    text += "</Text></Note>";
    Note note;
    std::string error;
    EXPECT_FALSE(engine::TryXmlRead(text, note, error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
}

// A root Node with `depth - 1` nested m_next elements.
std::string Chain(int depth) {
    std::string text = R"(<Node xmlns="http://schemas.datacontract.org/2004/07/Test.Graph">)";
    // Chain(1) is a bare root, and Chain(3) holds two m_next elements, one inside the other. The
    // innermost has no m_next of its own, so that pointer stays null after reading.
    for (int i = 1; i < depth; ++i) text += "<m_next>";
    for (int i = 1; i < depth; ++i) text += "</m_next>";
    return text + "</Node>";
}

TEST(XmlSafety, RefusesDeepNestingBeforeReadingIt) {
    std::unique_ptr<Node> node;
    std::string error;
    // One level over the limit tests the boundary. The 50000 levels below test that depth is
    // checked before anything descends into the tree, where recursion could exhaust the stack.
    EXPECT_FALSE(engine::TryGraphRead(Graph(), Chain(engine::kMaxXmlDepth + 1), node, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_FALSE(engine::TryGraphRead(Graph(), Chain(50000), node, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    ASSERT_TRUE(engine::TryGraphRead(Graph(), Chain(engine::kMaxXmlDepth), node, error)) << error;
    int links = 0;
    // The count equals the limit because each element, the root included, becomes one node.
    for (const Node* n = node.get(); n != nullptr; n = n->m_next.get()) ++links;
    EXPECT_EQ(links, engine::kMaxXmlDepth);
}

TEST(XmlSafety, TruncatedDocumentsFailCleanly) {
    const std::string whole = "<Note><Text>hello</Text></Note>";
    // Runs over every proper prefix, from the empty text to the one that lacks just the final
    // bracket. Each must fail and give a reason.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Note note;
        std::string error;
        EXPECT_FALSE(engine::TryXmlRead(whole.substr(0, length), note, error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

TEST(XmlSafety, ADocumentOfExactlyTheSizeLimitIsReadOneByteMoreIsNot) {
    const std::string head = "<Note><Text>", tail = "</Text></Note>";
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(extra);
        std::string text = head;
        // Fills the document up to the limit: the content is the limit less the tags, so with
        // extra 0 the whole text is exactly kMaxXmlBytes long, and with extra 1 it is one byte
        // more.
        text.append(engine::kMaxXmlBytes - head.size() - tail.size() + extra, 'a');
        text += tail;
        Note note;
        note.Text = "kept";
        std::string error;
        if (extra == 0) {
            ASSERT_TRUE(engine::TryXmlRead(text, note, error)) << error;
            EXPECT_EQ(note.Text.size(), engine::kMaxXmlBytes - head.size() - tail.size());
        } else {
            EXPECT_FALSE(engine::TryXmlRead(text, note, error));
            EXPECT_EQ(note.Text, "kept");
        }
    }
}

// The writers refuse what their reader would refuse, so a cached copy always loads again.
TEST(XmlSafety, TheElementWriterStopsAtTheReadersSizeLimit) {
    Note probe;
    probe.Text = "a";
    std::string written, error;
    ASSERT_TRUE(engine::TryXmlWrite(probe, written, error)) << error;
    // Measures what the writer puts around the text instead of assuming it: the probe holds one
    // character, so the rest of its output is the frame. The letter a needs no escaping, so each
    // one adds exactly one byte.
    const std::size_t frame = written.size() - 1;
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(extra);
        Note note;
        note.Text.assign(engine::kMaxXmlBytes - frame + extra, 'a');
        std::string text = "previous";
        if (extra == 0) {
            ASSERT_TRUE(engine::TryXmlWrite(note, text, error)) << error;
            EXPECT_EQ(text.size(), engine::kMaxXmlBytes);
            Note back;
            ASSERT_TRUE(engine::TryXmlRead(text, back, error)) << error;
            EXPECT_EQ(back.Text, note.Text);
        } else {
            EXPECT_FALSE(engine::TryXmlWrite(note, text, error));
            EXPECT_NE(error.find("over the reading limit"), std::string::npos) << error;
            EXPECT_EQ(text, "previous");
        }
    }
}

TEST(XmlSafety, TheGraphWriterStopsAtTheReadersDepthLimit) {
    // Builds the chain in a loop and counts nodes, not elements. A chain of 2 is written as three
    // levels: the root, one m_next and the nil m_next inside it.
    const auto chain = [](int depth) {
        auto root = std::make_unique<Node>();
        Node* last = root.get();
        for (int i = 1; i < depth; ++i) {
            last->m_next = std::make_unique<Node>();
            last = last->m_next.get();
        }
        return root;
    };
    std::string text, error;
    // Each node below the root is one m_next element; the innermost is written nil, one deeper.
    ASSERT_TRUE(engine::TryGraphWrite(Graph(), chain(engine::kMaxXmlDepth - 1).get(), text, error)) << error;
    std::unique_ptr<Node> back;
    EXPECT_TRUE(engine::TryGraphRead(Graph(), text, back, error)) << error;

    text = "previous";
    // The nil element takes one level, so kMaxXmlDepth nodes need kMaxXmlDepth + 1 levels and are
    // refused. The temporary chain lives until the call has returned, so the raw pointer is valid
    // throughout.
    EXPECT_FALSE(engine::TryGraphWrite(Graph(), chain(engine::kMaxXmlDepth).get(), text, error));
    EXPECT_NE(error.find("over the reading limit"), std::string::npos) << error;
    EXPECT_EQ(text, "previous");
}

// The one-pass namespace index answers as the walk over the ancestors does, on every element.
TEST(XmlNamespaces, AnswerAsTheWalkOverTheAncestorsDoes) {
    // Built to hit the cases where lookups can go wrong: ordinary attributes ahead of
    // declarations, a default namespace cancelled with an empty value, p bound again in x, q
    // emptied in z, and u used without a declaration. Siblings such as x and w check that a
    // binding made in one does not leak into the other.
    const std::string text =
        "<r a1=\"\" a2=\"\" xmlns=\"urn:default\" xmlns:p=\"urn:p\">"
        "<x xmlns=\"\" xmlns:p=\"urn:p2\" xmlns:q=\"urn:q\"><p:y q:nil=\"true\"/><z xmlns:q=\"\"/></x>"
        "<w b=\"\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><v i:nil=\"1\" p:nil=\"true\"/></w>"
        "<u:t/></r>";
    pugi::xml_document document;
    std::string error;
    ASSERT_TRUE(engine::TryLoadXml(text, document, error)) << error;
    const engine::XmlNamespaces namespaces(document);

    std::vector<pugi::xml_node> elements;
    std::vector<pugi::xml_node> pending{document.document_element()};
    // Collects the elements with an explicit stack. The order does not matter, since each element
    // is compared on its own.
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        elements.push_back(node);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) pending.push_back(child);
    }
    ASSERT_EQ(elements.size(), 7u);
    for (const pugi::xml_node element : elements) {
        SCOPED_TRACE(element.name());
        // Besides the prefixes used in the document this asks for the default namespace through
        // the empty prefix, and for the reserved prefixes xml and xmlns, which the document does
        // not declare.
        for (const char* prefix : {"", "p", "q", "i", "u", "xml", "xmlns"}) {
            EXPECT_EQ(namespaces.Lookup(element, prefix), engine::XmlLookupNamespace(element, prefix))
                << prefix;
        }
        EXPECT_EQ(namespaces.ElementNamespace(element), engine::XmlElementNamespace(element));
        EXPECT_EQ(namespaces.IsNil(element), engine::XmlIsNil(element));
    }

    // And what both say is right.
    const pugi::xml_node x = document.document_element().child("x");
    EXPECT_EQ(namespaces.ElementNamespace(document.document_element()), "urn:default");
    EXPECT_EQ(namespaces.ElementNamespace(x), "");
    EXPECT_EQ(namespaces.ElementNamespace(x.child("p:y")), "urn:p2");
    // A prefix bound to an empty value answers with an empty string, while the undeclared u in the
    // next check gives no value at all.
    EXPECT_EQ(namespaces.Lookup(x.child("z"), "q"), "");
    EXPECT_FALSE(namespaces.ElementNamespace(document.document_element().child("u:t")).has_value());
    EXPECT_FALSE(namespaces.IsNil(x.child("p:y")));  // q is not the instance namespace
    // The value 1 counts as true, just like the word. The p:nil beside it is in another namespace
    // and has no say.
    EXPECT_TRUE(namespaces.IsNil(document.document_element().child("w").child("v")));
}

}  // namespace
