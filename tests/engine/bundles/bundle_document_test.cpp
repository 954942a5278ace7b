/*
 * Checks TryReadBundle, which turns JSON text into either a content bundle (scenes, templates,
 * assets) or a manifest that lists bundles with their SHA-256 digests. The first two tests read
 * one well-formed document of each kind and compare the resulting fields, including order and
 * derived file paths. The last one feeds a table of bad inputs and expects an error that points at
 * the offending member, with the output left as it was. Each test passes its own document and
 * error string, so no state is shared between them.
 */
#include "engine/bundles/bundle_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/json_record.h"
#include "engine/io/limits.h"

namespace engine {
namespace {

// Uses EXPECT rather than ASSERT because ASSERT macros need a function that returns void. After a
// failed parse the test is marked failed but the caller still gets a value and carries on.
Json parsed(const std::string& text) {
    Json value;
    std::string error;
    EXPECT_TRUE(TryParseJson(text, value, error)) << error;
    return value;
}

TEST(BundleDocumentTest, ContentBundleKeepsSceneOrderAndMapsFilesToContentPaths) {
    const std::string text = R"({
        "name": "leveltwo",
        "scenes": [
            {"path": "scenes/Levels/Zoo.scene.json", "scene": {"objects": [{"id": 1, "name": "Z"}]}},
            {"path": "scenes/Levels/Arena.scene.json", "scene": {"objects": []}}
        ],
        "templates": {"Enemies/Clown": {"objects": [{"id": 1}]}},
        "assets": {"Levels/Forest": {"type": "Tests.Level", "fields": {"m_title": "Forest"}}},
        "comment": "unknown members are ignored"
    })";
    BundleDocument document;
    std::string error;
    ASSERT_TRUE(TryReadBundle(text, document, error)) << error;
    EXPECT_EQ(document.name, "leveltwo");
    // The text has no "bundles" member, and that is what separates content from a manifest here:
    // the manifest cases below all carry one, even if it is empty.
    EXPECT_FALSE(document.isManifest);
    EXPECT_TRUE(document.HoldsContent());
    ASSERT_EQ(document.scenes.size(), 2u);
    // Zoo is listed before Arena, so a reader that sorted scenes by path would fail here.
    EXPECT_EQ(document.scenes[0].name, "scenes/Levels/Zoo.scene.json");
    EXPECT_EQ(document.scenes[1].name, "scenes/Levels/Arena.scene.json");
    // A scene's name already is its file path. Templates and assets are keyed without folder or
    // suffix, so their files are derived: "Enemies/Clown" becomes
    // "templates/Enemies/Clown.template.json".
    EXPECT_EQ(document.scenes[0].file, document.scenes[0].name);
    // Both sides are compared as parsed values, so the reader may space the stored text
    // differently from the input.
    EXPECT_EQ(parsed(document.scenes[0].text), parsed(R"({"objects": [{"id": 1, "name": "Z"}]})"));
    ASSERT_EQ(document.templates.size(), 1u);
    EXPECT_EQ(document.templates[0].name, "Enemies/Clown");
    EXPECT_EQ(document.templates[0].file, "templates/Enemies/Clown.template.json");
    ASSERT_EQ(document.assets.size(), 1u);
    EXPECT_EQ(document.assets[0].name, "Levels/Forest");
    EXPECT_EQ(document.assets[0].file, "assets/Levels/Forest.asset.json");
    EXPECT_EQ(parsed(document.assets[0].text)["fields"]["m_title"], "Forest");
}

TEST(BundleDocumentTest, ManifestListsBundlesInOrderWithLowercaseDigests) {
    // Sixty-four uppercase digits form a valid digest; the reader has to accept them and store
    // sixty-four lowercase ones.
    const std::string upper(64, 'A');
    const std::string text = R"({"name": "Android", "bundles": [{"name": "levelthree", "sha256": ")" + upper +
                             R"("}, {"name": "leveltwo", "sha256": ")" + std::string(64, '0') + R"("}]})";
    BundleDocument document;
    std::string error;
    ASSERT_TRUE(TryReadBundle(text, document, error)) << error;
    EXPECT_TRUE(document.isManifest);
    EXPECT_FALSE(document.HoldsContent());
    EXPECT_EQ(document.name, "Android");
    ASSERT_EQ(document.bundles.size(), 2u);
    EXPECT_EQ(document.bundles[0].name, "levelthree");
    EXPECT_EQ(document.bundles[0].sha256, std::string(64, 'a'));
    EXPECT_EQ(document.bundles[1].name, "leveltwo");

    // A manifest needs no name of its own.
    ASSERT_TRUE(TryReadBundle(R"({"bundles": []})", document, error)) << error;
    // The same document object still held "Android" and two bundles from the read above, so the
    // empty name below also shows that a successful read replaces old contents.
    EXPECT_TRUE(document.isManifest);
    EXPECT_TRUE(document.name.empty());
}

TEST(BundleDocumentTest, MalformedDocumentsFailNamingTheMemberAndLeaveTheOutputAlone) {
    const std::string digest(64, 'a');
    // errorPart is a fragment the message must contain, so the wording around it can change
    // without breaking the test.
    struct Case {
        std::string text;
        std::string errorPart;
    };
    // The last two cases sit just past the limits. The nested one opens 1 + (kMaxJsonDepth + 1)
    // brackets and closes kMaxJsonDepth + 2, so it is balanced and can fail on depth but not on
    // syntax. The long one puts kMaxJsonBytes characters inside 12 bytes of wrapping, which takes
    // the whole text over the size limit.
    const std::vector<Case> cases = {
        {"", "parse"},
        {"[1, 2]", "expected an object"},
        {R"({"scenes": []})", "name"},
        {R"({"name": ""})", "name"},
        {R"({"name": "level two"})", "name"},
        {R"({"name": "../up"})", "name"},
        {R"({"name": "x", "scenes": {}})", "scenes: expected an array"},
        {R"({"name": "x", "scenes": [{"scene": {}}]})", "scenes[0].path"},
        {R"({"name": "x", "scenes": [{"path": "../Escape.scene.json", "scene": {}}]})", "safe relative path"},
        {R"({"name": "x", "scenes": [{"path": "/abs/A.scene.json", "scene": {}}]})", "safe relative path"},
        {R"({"name": "x", "scenes": [{"path": "A", "scene": {}}, {"path": "A", "scene": {}}]})",
         "listed twice"},
        {R"({"name": "x", "scenes": [{"path": "A", "scene": []}]})", "scenes[0].scene"},
        {R"({"name": "x", "templates": []})", "templates: expected an object"},
        {R"({"name": "x", "templates": {"T": 3}})", "templates.T"},
        {R"({"name": "x", "templates": {"..\\T": {}}})", "safe relative path"},
        {R"({"name": "x", "assets": {"A.asset.json": {}}})", "without '.asset.json'"},
        {R"({"name": "x", "assets": {"A": "text"}})", "assets.A"},
        {R"({"bundles": {}})", "bundles: expected an array"},
        {R"({"bundles": [{"name": "a"}]})", "bundles[0].sha256"},
        {R"({"bundles": [{"name": "a", "sha256": "abc"}]})", "bundles[0].sha256"},
        {R"({"bundles": [{"sha256": ")" + digest + R"("}]})", "bundles[0].name"},
        {R"({"bundles": [{"name": "a", "sha256": ")" + digest + R"("}, {"name": "a", "sha256": ")" + digest +
             R"("}]})",
         "listed twice"},
        {R"({"bundles": [], "scenes": []})", "holds no content"},
        {"[" + std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 2, ']'), "deeper"},
        {R"({"name": ")" + std::string(kMaxJsonBytes, 'x') + R"("})", "over the limit"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 120 characters because the oversized case would otherwise print its
        // whole text on failure.
        SCOPED_TRACE(c.text.substr(0, 120));
        BundleDocument document;
        // A marker value: if the reader wrote the name before it found the error, the check at the
        // end of the loop would see it changed.
        document.name = "untouched";
        std::string error;
        EXPECT_FALSE(TryReadBundle(c.text, document, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(document.name, "untouched");
    }
}

}  // namespace
}  // namespace engine
