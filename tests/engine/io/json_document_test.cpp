/*
 * Checks TryReadProperty, which takes one top-level property out of a JSON text and reads it as a
 * list, a record or a scalar. The tests share one small document, and the failure cases pin the
 * exact message as well as an untouched output.
 */
#include "engine/io/json_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rating starts at -1, a value not found in the document, so a missing rating can be told from
// one that was read.
struct Entry {
    std::string m_name;
    int m_rating = -1;
    std::vector<int> m_scores;
    static void Reflect(engine::TypeBuilder<Entry>& t) {
        t.Field("m_name", &Entry::m_name)
            .Field("m_rating", &Entry::m_rating)
            .Field("m_scores", &Entry::m_scores);
    }
};

constexpr const char* kDocument = R"({
    "version": 3,
    "items": [
        {"m_name": "a", "m_rating": 1, "m_scores": [1, 2]},
        {"m_name": "b"}
    ],
    "head": {"m_name": "top", "m_rating": 9}
})";

TEST(JsonDocument, ReadsOnePropertyAsAListOfRecords) {
    std::vector<Entry> items;
    std::string error;
    ASSERT_TRUE(engine::TryReadProperty(kDocument, "items", items, error)) << error;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].m_scores, (std::vector<int>{1, 2}));
    EXPECT_EQ(items[1].m_name, "b");
    // The second item gives only a name, so its rating is the constructor's.
    EXPECT_EQ(items[1].m_rating, -1);
}

TEST(JsonDocument, ReadsOnePropertyAsARecordOrAScalar) {
    Entry head;
    int version = 0;
    std::string error;
    ASSERT_TRUE(engine::TryReadProperty(kDocument, "head", head, error)) << error;
    EXPECT_EQ(head.m_rating, 9);
    ASSERT_TRUE(engine::TryReadProperty(kDocument, "version", version, error)) << error;
    EXPECT_EQ(version, 3);
}

TEST(JsonDocument, FailuresLeaveTheOutputAlone) {
    struct Case {
        const char* name;
        const char* text;
        const char* property;
        const char* error;
    };
    // The path in a message starts at the property, as in items[1].m_rating. A text without the
    // property or without an outer object has no such path and is described in words.
    const Case cases[] = {
        {"missing property", kDocument, "other", "the document has no property \"other\""},
        {"wrong type inside", R"({"items":[{"m_name":"a"},{"m_rating":"high"}]})", "items",
         "items[1].m_rating: expected an integer, found a string"},
        {"not a list", R"({"items":{"m_name":"a"}})", "items", "items: expected an array, found an object"},
        {"document not an object", "[1]", "items", "expected the document to be an object, found an array"},
    };
    for (const Case& c : cases) {
        // One marked element stands in the output beforehand. In the "wrong type inside" case the
        // first item reads well and the second fails, so items must not reach the caller one by
        // one.
        std::vector<Entry> items(1);
        items[0].m_name = "kept";
        std::string error;
        EXPECT_FALSE(engine::TryReadProperty(c.text, c.property, items, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].m_name, "kept") << c.name;
    }
    std::vector<Entry> items;
    std::string error;
    // Text cut off in the middle fails in the parser, before any property is looked up.
    EXPECT_FALSE(engine::TryReadProperty(R"({"items":[{"m_name":)", "items", items, error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

}  // namespace
