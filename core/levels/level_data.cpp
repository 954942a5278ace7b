/*
 * Builds the list of live level pointers from the stored references, and turns a chapter and level
 * type into a text key by shifting the enum values up by one, with letters for the last two types.
 */
#include "core/levels/level_data.h"

#include "engine/core/log.h"

namespace Zorbel::Levels {

std::unique_ptr<LevelCollection> LevelCollection::Make(const std::vector<LevelData*>& levels) {
    auto collection = std::make_unique<LevelCollection>();
    for (LevelData* l : levels) collection->m_levelList.emplace_back(l);
    // Fills the list behind Levels(), which would otherwise stay empty.
    collection->OnLoaded();
    return collection;
}

void LevelCollection::OnLoaded() {
    // Clearing first keeps a second call from listing levels twice.
    m_readOnlyLevelList.clear();
    for (const auto& ref : m_levelList)
        if (LevelData* l = ref.Get()) m_readOnlyLevelList.push_back(l);
}

std::string LevelUtils::ChapterToString(Chapter chapter) {
    const int v = static_cast<int>(chapter);
    if (v < 0 || v > 4) {
        // Stored keys depend on this aliasing, so it stays; the warning points at the bad data.
        engine::LogWarning("Chapter value {} is outside the five chapters; it keys as chapter 5", v);
        return "5";
    }
    return std::to_string(v + 1);
}

std::string LevelUtils::LevelTypeToString(LevelTypes levelType) {
    const int v = static_cast<int>(levelType);
    if (v >= 0 && v <= 5) return std::to_string(v + 1);
    if (v == 6) return "B";
    // Value 7 is the endless level itself, so it gives "E" without a warning.
    if (v != 7)
        engine::LogWarning("Level type value {} is outside the level types; it keys as the endless level", v);
    return "E";
}

std::string LevelUtils::ChapterAndLevelToString(Chapter chapter, LevelTypes levelType) {
    return ChapterToString(chapter) + " - " + LevelTypeToString(levelType);
}

}  // namespace Zorbel::Levels
