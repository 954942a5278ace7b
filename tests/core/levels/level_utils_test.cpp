/*
 * Checks the text keys built from a chapter and a level type, and the order and links of a level
 * collection.
 */
#include <gtest/gtest.h>

#include "core/levels/level_data.h"
#include "engine/core/log.h"

namespace {

using namespace Zorbel::Levels;

TEST(LevelUtils, LevelKeysFollowTheTable) {
    struct Case {
        int chapter, type;
        const char* key;
    };
    // Chapters count from 0 and print from 1. Types 0 to 5 print as 1 to 6, then 6 as B and 7 as
    // E, so {2, 5} gives "3 - 6".
    const Case cases[] = {
        {0, 0, "1 - 1"},
        {1, 6, "2 - B"},
        {4, 7, "5 - E"},
        {2, 5, "3 - 6"},
        {3, 3, "4 - 4"},
        // Out-of-range values alias onto the last chapter and the endless level.
        {9, 0, "5 - 1"},
        {-1, 2, "5 - 3"},
        {0, 8, "1 - E"},
        {0, -3, "1 - E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUtils::ChapterAndLevelToString(static_cast<Chapter>(c.chapter),
                                                      static_cast<LevelTypes>(c.type)),
                  c.key)
            << c.chapter << "/" << c.type;
    }
}

TEST(LevelUtils, OutOfRangeValuesWarn) {
    engine::LogCapture logs;
    // Only the chapter is out of range here, hence exactly one warning.
    LevelUtils::ChapterAndLevelToString(static_cast<Chapter>(7), LevelTypes::ENDLESS);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1u);
}

TEST(LevelCollection, ListsLevelsInDesignerOrder) {
    LevelData a, b;
    a.m_name = "A";
    b.m_name = "B";
    auto collection = LevelCollection::Make({&b, &a});
    ASSERT_EQ(collection->Levels().size(), 2u);
    EXPECT_EQ(collection->Levels()[0]->Name(), "B");
    // Being listed together does not link levels: A has no next level set.
    EXPECT_EQ(collection->Levels()[1]->NextLevel(), nullptr);
}

}  // namespace
