#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/limits.h"
#include "engine/io/xml_element.h"
#include "engine/io/xml_graph.h"

namespace {

struct Note {
    std::string Text;
    static void XmlForm(engine::XmlForm<Note>& f) { f.Root("Note").Element("Text", &Note::Text); }
};

struct Node {
    virtual ~Node() = default;
    std::unique_ptr<Node> m_next;
    static void XmlContract(engine::XmlContract<Node>& c) {
        c.Name("Node", "Test.Graph").Member("m_next", &Node::m_next);
    }
};

const engine::XmlGraph<Node>& Graph() {
    static const engine::XmlGraph<Node> graph = engine::XmlGraph<Node>().Known<Node>();
    return graph;
}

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
    EXPECT_FALSE(engine::TryXmlRead("<Note><Text>a & b</Text></Note>", note, error));
}

TEST(XmlSafety, AcceptsPredefinedReferencesCommentsAndCharacterData) {
    Note note;
    std::string error;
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
    for (int i = 1; i < depth; ++i) text += "<m_next>";
    for (int i = 1; i < depth; ++i) text += "</m_next>";
    return text + "</Node>";
}

TEST(XmlSafety, RefusesDeepNestingBeforeReadingIt) {
    std::unique_ptr<Node> node;
    std::string error;
    EXPECT_FALSE(engine::TryGraphRead(Graph(), Chain(engine::kMaxXmlDepth + 1), node, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_FALSE(engine::TryGraphRead(Graph(), Chain(50000), node, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    ASSERT_TRUE(engine::TryGraphRead(Graph(), Chain(engine::kMaxXmlDepth), node, error)) << error;
    int links = 0;
    for (const Node* n = node.get(); n != nullptr; n = n->m_next.get()) ++links;
    EXPECT_EQ(links, engine::kMaxXmlDepth);
}

TEST(XmlSafety, TruncatedDocumentsFailCleanly) {
    const std::string whole = "<Note><Text>hello</Text></Note>";
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Note note;
        std::string error;
        EXPECT_FALSE(engine::TryXmlRead(whole.substr(0, length), note, error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

}  // namespace
