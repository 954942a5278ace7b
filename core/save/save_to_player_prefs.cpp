/*
 * Copies a save record to and from the preference store, guided by constexpr tables that pair each
 * enum value with its key. Save and Load walk the same tables, so a row added to one takes part in
 * both directions. Save asks the record for its values and flushes the store last; Load gathers
 * what the store holds in a builder and fills the caller's slot at the end. Level keys are
 * composed at run time from the collection that AllLevels finds, and missions travel as JSON text.
 */
#include "core/save/save_to_player_prefs.h"

#include <string>

#include "core/settings/player_preferences_extension.h"
#include "engine/core/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Save {

namespace {

using Prefs = engine::Preferences;
using Utils::PlayerPreferencesExtension;
using K = SaveToPlayerPrefs;
using B = BoosterType;
using F = AlienFormType;
using H = SelfieModeHeads;
using SF = SelfieModeFilters;

// One stored value: its key, and the key that older stores used for it (or none).
template <class E>
struct KeyOf {
    E value;
    // Save writes under this key only, and StoredKey looks for it first.
    const char* key;
    // Read by StoredKey alone. Once a save has written `key`, this one is no longer consulted for
    // the row.
    const char* olderKey = nullptr;
};

// Each table is in write order.
constexpr KeyOf<B> kBoosterUsedKeys[] = {
    {B::CURRENCY, K::HAS_USED_CURRENCY_BOOSTER}, {B::DEFENSE, K::HAS_USED_DEFENSE_BOOSTER},
    {B::DAMAGE, K::HAS_USED_DAMAGE_BOOSTER},     {B::SPEED, K::HAS_USED_SPEED_BOOSTER},
    {B::ENERGY, K::HAS_USED_ENERGY_BOOSTER},
};

// The rows are in a different order from the table above (SPEED comes second here, DEFENSE there).
// Rows are used by value, so the order affects nothing but the sequence of writes.
constexpr KeyOf<B> kBoosterStockKeys[] = {
    {B::CURRENCY, K::NUM_CURRENCY_BOOSTERS_PURCHASED}, {B::SPEED, K::NUM_SPEED_BOOSTERS_PURCHASED},
    {B::DAMAGE, K::NUM_DAMAGE_BOOSTERS_PURCHASED},     {B::ENERGY, K::NUM_ENERGY_BOOSTERS_PURCHASED},
    {B::DEFENSE, K::NUM_DEFENSE_BOOSTERS_PURCHASED},
};

// JARN has a row here and in the upgrade table but none among the heads, so these tables cannot be
// zipped together by index.
constexpr KeyOf<F> kFormUnlockedKeys[] = {
    {F::JARN, K::JARN_IS_UNLOCKED},         {F::BOULDRON, K::BOULDRON_IS_UNLOCKED},
    {F::CRYSTAK, K::CRYSTAK_IS_UNLOCKED},   {F::QUADFIST, K::QUADFIST_IS_UNLOCKED},
    {F::BRAINLET, K::BRAINLET_IS_UNLOCKED}, {F::PYRANT, K::PYRANT_IS_UNLOCKED},
    {F::HYDRAX, K::HYDRAX_IS_UNLOCKED},     {F::VOLTAGON, K::VOLTAGON_IS_UNLOCKED},
    {F::REEKWING, K::REEKWING_IS_UNLOCKED}, {F::THORNLASH, K::THORNLASH_IS_UNLOCKED},
    {F::ZIPRA, K::ZIPRA_IS_UNLOCKED},
};

// With JARN_UPGRADE_LEVEL at 3 and no CRYSTAK_UPGRADE_LEVEL, both forms load level 3. The next
// save writes each under its own key, and from then on the two levels can differ.
constexpr KeyOf<F> kUpgradeLevelKeys[] = {
    {F::JARN, K::JARN_UPGRADE_LEVEL},
    {F::BOULDRON, K::BOULDRON_UPGRADE_LEVEL},
    {F::CRYSTAK, K::CRYSTAK_UPGRADE_LEVEL, K::JARN_UPGRADE_LEVEL},
    {F::QUADFIST, K::QUADFIST_UPGRADE_LEVEL},
    {F::BRAINLET, K::BRAINLET_UPGRADE_LEVEL},
    {F::PYRANT, K::PYRANT_UPGRADE_LEVEL},
    {F::HYDRAX, K::HYDRAX_UPGRADE_LEVEL},
    {F::VOLTAGON, K::VOLTAGON_UPGRADE_LEVEL},
    {F::REEKWING, K::REEKWING_UPGRADE_LEVEL},
    {F::THORNLASH, K::THORNLASH_UPGRADE_LEVEL},
    {F::ZIPRA, K::ZIPRA_UPGRADE_LEVEL},
};

// Heads 0 to 15, then 17, 16, 18, 19 (the record's own entry order).
constexpr KeyOf<H> kHeadKeys[] = {
    {H::BOULDRON, K::BOULDRON_HEAD_IS_UNLOCKED},
    {H::CRYSTAK, K::CRYSTAK_HEAD_IS_UNLOCKED},
    {H::QUADFIST, K::QUADFIST_HEAD_IS_UNLOCKED},
    {H::BRAINLET, K::BRAINLET_HEAD_IS_UNLOCKED},
    {H::PYRANT, K::PYRANT_HEAD_IS_UNLOCKED},
    {H::HYDRAX, K::HYDRAX_HEAD_IS_UNLOCKED},
    {H::VOLTAGON, K::VOLTAGON_HEAD_IS_UNLOCKED},
    {H::REEKWING, K::REEKWING_HEAD_IS_UNLOCKED},
    {H::THORNLASH, K::THORNLASH_HEAD_IS_UNLOCKED},
    {H::ZIPRA, K::ZIPRA_HEAD_IS_UNLOCKED},
    {H::CLASSIC_BOULDRON, K::CLASSIC_BOULDRON_HEAD_IS_UNLOCKED},
    {H::CLASSIC_CRYSTAK, K::CLASSIC_CRYSTAK_HEAD_IS_UNLOCKED},
    {H::CLASSIC_QUADFIST, K::CLASSIC_QUADFIST_HEAD_IS_UNLOCKED},
    {H::CLASSIC_BRAINLET, K::CLASSIC_BRAINLET_HEAD_IS_UNLOCKED},
    {H::CLASSIC_PYRANT, K::CLASSIC_PYRANT_HEAD_IS_UNLOCKED},
    {H::CLASSIC_HYDRAX, K::CLASSIC_HYDRAX_HEAD_IS_UNLOCKED},
    {H::CLASSIC_MECHLUX, K::CLASSIC_MECHLUX_HEAD_IS_UNLOCKED},
    {H::CLASSIC_REEKWING, K::CLASSIC_REEKWING_HEAD_IS_UNLOCKED},
    {H::CLASSIC_THORNLASH, K::CLASSIC_THORNLASH_HEAD_IS_UNLOCKED},
    {H::CLASSIC_ZIPRA, K::CLASSIC_ZIPRA_HEAD_IS_UNLOCKED},
};

// Filter twelve borrows filter ten's flag in the same way: a store with ten at 1 and no key for
// twelve loads both as unlocked.
constexpr KeyOf<SF> kFilterKeys[] = {
    {SF::FILTER_ONE, K::FILTER_ONE_IS_UNLOCKED},
    {SF::FILTER_TWO, K::FILTER_TWO_IS_UNLOCKED},
    {SF::FILTER_THREE, K::FILTER_THREE_IS_UNLOCKED},
    {SF::FILTER_FOUR, K::FILTER_FOUR_IS_UNLOCKED},
    {SF::FILTER_FIVE, K::FILTER_FIVE_IS_UNLOCKED},
    {SF::FILTER_SIX, K::FILTER_SIX_IS_UNLOCKED},
    {SF::FILTER_SEVEN, K::FILTER_SEVEN_IS_UNLOCKED},
    {SF::FILTER_EIGHT, K::FILTER_EIGHT_IS_UNLOCKED},
    {SF::FILTER_NINE, K::FILTER_NINE_IS_UNLOCKED},
    {SF::FILTER_TEN, K::FILTER_TEN_IS_UNLOCKED},
    {SF::FILTER_ELEVEN, K::FILTER_ELEVEN_IS_UNLOCKED},
    {SF::FILTER_TWELVE, K::FILTER_TWELVE_IS_UNLOCKED, K::FILTER_TEN_IS_UNLOCKED},
    {SF::FILTER_THIRTEEN, K::FILTER_THIRTEEN_IS_UNLOCKED},
    {SF::FILTER_FOURTEEN, K::FILTER_FOURTEEN_IS_UNLOCKED},
    {SF::FILTER_FIFTEEN, K::FILTER_FIFTEEN_IS_UNLOCKED},
    {SF::FILTER_SIXTEEN, K::FILTER_SIXTEEN_IS_UNLOCKED},
    {SF::FILTER_SEVENTEEN, K::FILTER_SEVENTEEN_IS_UNLOCKED},
    {SF::FILTER_EIGHTEEN, K::FILTER_EIGHTEEN_IS_UNLOCKED},
    {SF::FILTER_NINETEEN, K::FILTER_NINETEEN_IS_UNLOCKED},
    {SF::FILTER_TWENTY, K::FILTER_TWENTY_IS_UNLOCKED},
    {SF::FILTER_TWENTY_ONE, K::FILTER_TWENTY_ONE_IS_UNLOCKED},
    {SF::FILTER_TWENTY_TWO, K::FILTER_TWENTY_TWO_IS_UNLOCKED},
    {SF::FILTER_TWENTY_THREE, K::FILTER_TWENTY_THREE_IS_UNLOCKED},
    {SF::FILTER_TWENTY_FOUR, K::FILTER_TWENTY_FOUR_IS_UNLOCKED},
    {SF::FILTER_TWENTY_FIVE, K::FILTER_TWENTY_FIVE_IS_UNLOCKED},
    {SF::FILTER_TWENTY_SIX, K::FILTER_TWENTY_SIX_IS_UNLOCKED},
    {SF::FILTER_TWENTY_SEVEN, K::FILTER_TWENTY_SEVEN_IS_UNLOCKED},
    {SF::FILTER_TWENTY_EIGHT, K::FILTER_TWENTY_EIGHT_IS_UNLOCKED},
    {SF::FILTER_TWENTY_NINE, K::FILTER_TWENTY_NINE_IS_UNLOCKED},
    {SF::FILTER_THIRTY, K::FILTER_THIRTY_IS_UNLOCKED},
};

// The key that holds the value in this store: its own, else the older shared one; null for none.
template <class E>
const char* StoredKey(const KeyOf<E>& entry) {
    // Presence decides, not the value: an own key that holds 0 wins over an older key that holds
    // 1.
    if (Prefs::HasKey(entry.key)) return entry.key;
    if (entry.olderKey != nullptr && Prefs::HasKey(entry.olderKey)) return entry.olderKey;
    // Null tells Load to skip the builder call, which leaves the default in place.
    return nullptr;
}

// Gives both the prefix of the stored keys and the name by which the record itself looks up a
// level. Save and Load must build it the same way, or stored progress would no longer be found.
std::string LevelKey(const Levels::LevelData& level) {
    return Levels::LevelUtils::ChapterAndLevelToString(level.Chapter(), level.LevelType());
}

// Serializing goes through the non-const ToJson, whose hooks may rewrite the mission's texts
// during a save.
void SaveMission(const char* key, const std::shared_ptr<XmlMission>& mission) {
    if (!mission) return;
    // An unwritable mission leaves the text of the last good save in place.
    const std::string json = mission->ToJson();
    // ToJson reports failure as an empty string. A written JSON object has at least its braces, so
    // the two cannot be confused.
    if (!json.empty()) Prefs::SetString(key, json);
}

}  // namespace

// Hands out a pointer to the collection's list, not a copy, so use it only while the collection is
// loaded. Both callers take null as a reason to skip the level part and carry on with the rest.
const std::vector<Levels::LevelData*>* SaveToPlayerPrefs::AllLevels() const {
    if (const Levels::LevelCollection* levels = m_allLevels.Get()) return &levels->Levels();
    const engine::SceneObject* object = GetSceneObjectPtr();
    // Logged on each Save and each Load that finds no collection. The name is empty when the
    // component has no scene object.
    engine::LogWarning("SaveToPlayerPrefs on {} has no level collection: level progress is not stored",
                       object ? object->Name() : std::string());
    return nullptr;
}

// Writes false and zero like other values, so after a save every table key exists. The result
// comes from the final flush alone: a mission that could not be written or a missing level
// collection does not turn it false.
bool SaveToPlayerPrefs::Save(SaveData& data) {
    using Ext = PlayerPreferencesExtension;
    Prefs::SetString(SAVE_VERSION, data.SaveVersion());
    Prefs::SetInt(NUM_PRISMEX_TOKENS, data.NumPrismexTokens());
    Ext::SetBool(HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL, data.GetHasCompletedLevelOverviewTutorial());
    for (const auto& e : kBoosterUsedKeys) Ext::SetBool(e.key, data.GetHasUsedBooster(e.value));
    for (const auto& e : kBoosterStockKeys) Prefs::SetInt(e.key, data.GetNumPurchasedBoostersOfType(e.value));
    for (const auto& e : kFormUnlockedKeys) Ext::SetBool(e.key, data.GetIsCharacterUnlocked(e.value));
    // The enum's number is what gets stored, so renumbering UpgradeLevel would change the meaning
    // of existing stores. The same holds for LevelRating below.
    for (const auto& e : kUpgradeLevelKeys)
        Prefs::SetInt(e.key, static_cast<int>(data.GetUpgradeLevelForCharacter(e.value)));
    for (const auto& e : kHeadKeys) Ext::SetBool(e.key, data.GetIsHeadUnlocked(e.value));
    for (const auto& e : kFilterKeys) Ext::SetBool(e.key, data.GetIsFilterUnlocked(e.value));
    Prefs::SetInt(LAST_DAY_PLAYED, data.LastDayPlayed());
    Prefs::SetInt(LAST_WEEK_PLAYED, data.LastWeekPlayed());
    SaveMission(DAILY_MISSION, data.DailyMission());
    SaveMission(WEEKLY_MISSION, data.WeeklyMission());
    Prefs::SetInt(NUM_DAILY_MISSIONS_COMPLETED, data.GetNumDailyMissionsCompleted());
    Prefs::SetInt(NUM_WEEKLY_MISSIONS_COMPLETED, data.GetNumWeeklyMissionsCompleted());
    if (const auto* levels = AllLevels()) {
        for (const Levels::LevelData* level : *levels) {
            const std::string key = LevelKey(*level);
            // For level key "2 - B" this writes "2 - B_IS_LEVEL_UNLOCKED".
            Ext::SetBool(key + IS_LEVEL_UNLOCKED_SUFFIX, data.GetIsLevelUnlocked(key));
            Ext::SetBool(key + IS_LEVEL_COMPLETED_SUFFIX, data.GetIsLevelCompleted(key));
            Prefs::SetInt(key + LEVEL_RATING_SUFFIX, static_cast<int>(data.GetLevelRating(key)));
        }
    }
    return Prefs::Save();
}

// Tests for a key before each read, because a missing key and a stored 0 must differ: GetBool
// gives false for both, and without the test a missing flag would overwrite a default of true.
bool SaveToPlayerPrefs::Load(std::shared_ptr<SaveData>& data) {
    using Ext = PlayerPreferencesExtension;
    SaveDataBuilder builder;
    if (Prefs::HasKey(NUM_PRISMEX_TOKENS)) builder.NumPrismexTokens(Prefs::GetInt(NUM_PRISMEX_TOKENS));
    if (Prefs::HasKey(HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL))
        builder.HasCompletedLevelOverviewTutorial(Ext::GetBool(HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL));
    for (const auto& e : kBoosterUsedKeys)
        if (const char* key = StoredKey(e)) builder.HasUsedBooster(e.value, Ext::GetBool(key));
    for (const auto& e : kBoosterStockKeys)
        if (const char* key = StoredKey(e)) builder.NumPurchasedBoostersOfType(e.value, Prefs::GetInt(key));
    for (const auto& e : kFormUnlockedKeys)
        if (const char* key = StoredKey(e)) builder.IsCharacterUnlocked(e.value, Ext::GetBool(key));
    // The cast reverses the one in Save. Crystak may get its number from Jarn's key here, through
    // StoredKey.
    for (const auto& e : kUpgradeLevelKeys)
        if (const char* key = StoredKey(e))
            builder.UpgradeLevelForCharacter(e.value, static_cast<UpgradeLevel>(Prefs::GetInt(key)));
    for (const auto& e : kHeadKeys)
        if (const char* key = StoredKey(e)) builder.IsHeadUnlocked(e.value, Ext::GetBool(key));
    for (const auto& e : kFilterKeys)
        if (const char* key = StoredKey(e)) builder.IsFilterUnlocked(e.value, Ext::GetBool(key));
    if (Prefs::HasKey(LAST_DAY_PLAYED)) builder.LastDayPlayed(Prefs::GetInt(LAST_DAY_PLAYED));
    if (Prefs::HasKey(LAST_WEEK_PLAYED)) builder.LastWeekPlayed(Prefs::GetInt(LAST_WEEK_PLAYED));
    // MakeFromJson does not return null, so a stored text that cannot be read gives the record an
    // empty mission rather than none.
    if (Prefs::HasKey(DAILY_MISSION))
        builder.DailyMission(XmlMission::MakeFromJson(Prefs::GetString(DAILY_MISSION)));
    if (Prefs::HasKey(WEEKLY_MISSION))
        builder.WeeklyMission(XmlMission::MakeFromJson(Prefs::GetString(WEEKLY_MISSION)));
    if (Prefs::HasKey(NUM_DAILY_MISSIONS_COMPLETED))
        builder.NumDailyMissionsCompleted(Prefs::GetInt(NUM_DAILY_MISSIONS_COMPLETED));
    if (Prefs::HasKey(NUM_WEEKLY_MISSIONS_COMPLETED))
        builder.NumWeeklyMissionsCompleted(Prefs::GetInt(NUM_WEEKLY_MISSIONS_COMPLETED));
    // Without a collection the builder hears nothing about levels, and they keep their defaults.
    if (const auto* levels = AllLevels()) {
        for (const Levels::LevelData* level : *levels) {
            const std::string key = LevelKey(*level);
            const std::string unlocked = key + IS_LEVEL_UNLOCKED_SUFFIX;
            const std::string completed = key + IS_LEVEL_COMPLETED_SUFFIX;
            const std::string rating = key + LEVEL_RATING_SUFFIX;
            // The three keys are tested separately, so a level with only a rating stored still
            // gets that rating and keeps the default for the other two.
            if (Prefs::HasKey(unlocked)) builder.IsLevelUnlocked(key, Ext::GetBool(unlocked));
            if (Prefs::HasKey(completed)) builder.IsLevelCompleted(key, Ext::GetBool(completed));
            if (Prefs::HasKey(rating))
                builder.LevelRating(key, static_cast<Levels::LevelRating>(Prefs::GetInt(rating)));
        }
    }
    // The slot is replaced only here; the record it held before is neither read nor merged.
    data = builder.Finish();
    return true;
}

}  // namespace Zorbel::Save
