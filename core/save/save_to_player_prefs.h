/*
 * Offers the preference store as one implementation of ISaveInterface, in the form of a scene
 * component, so callers can save and load without knowing where the record goes. The public
 * constants are the storage format, and both directions reach the store through them. The level
 * collection is the only state an instance adds: it is exposed through reflection, and Save and
 * Load get at it through AllLevels.
 */
#pragma once
// `SaveToPlayerPrefs`: keeps the save record as fixed keys of the preference store plus three keys
// per level of `m_allLevels` (the level key followed by a suffix, e.g. "2 - B_LEVEL_RATING").
// Booleans are the integers 1 and 0.
//
// Load starts from the default record and overwrites each value whose key the store holds; it
// never fails, also with an empty store. The version is written but never read. A mission key is
// written only when the record holds that mission, so an earlier mission text stays otherwise.
// Save flushes the store to its file.
//
// Crystak's upgrade level and the twelfth filter have keys of their own. Stores written before
// they had them kept those values under "JARN_UPGRADE_LEVEL" and "FILTER_TEN_IS_UNLOCKED"; a load
// falls back to those keys when the own key is missing.

#include <memory>

#include "core/levels/level_data.h"
#include "core/save/save_data.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace Zorbel::Save {

// A new stored value needs a constant here and then either a row in one of the source file's
// tables, which covers both directions, or a matching pair of lines in Save and Load. With only
// one of the pair, the value would be written and ignored, or looked for and not found.
class SaveToPlayerPrefs : public engine::Component, public ISaveInterface {
  public:
    // The levels whose per-level keys are written and read.
    engine::AssetRef<Levels::LevelCollection> m_allLevels;

    // For this and the constants below, the text in quotes is the key inside existing stores.
    // Changing a text makes the old value unreachable, and a load then gives the default; changing
    // only the C++ name leaves stored data readable.
    static constexpr const char* SAVE_VERSION = "SAVE_VERSION";
    // A stored 0 is a real balance and replaces the default; only a missing key keeps it.
    static constexpr const char* NUM_PRISMEX_TOKENS = "NUM_PRISMEX_TOKENS";
    static constexpr const char* HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL =
        "HAS_COMPLETED_LEVEL_OVERVIEW_TUTORIAL";
    // One flag per booster type, paired with its BoosterType in kBoosterUsedKeys. It is stored
    // apart from the purchase counts, so neither is derived from the other.
    static constexpr const char* HAS_USED_CURRENCY_BOOSTER = "HAS_USED_CURRENCY_BOOSTER";
    static constexpr const char* HAS_USED_DAMAGE_BOOSTER = "HAS_USED_DAMAGE_BOOSTER";
    static constexpr const char* HAS_USED_DEFENSE_BOOSTER = "HAS_USED_DEFENSE_BOOSTER";
    static constexpr const char* HAS_USED_SPEED_BOOSTER = "HAS_USED_SPEED_BOOSTER";
    static constexpr const char* HAS_USED_ENERGY_BOOSTER = "HAS_USED_ENERGY_BOOSTER";
    // Totals, not increments: a save replaces the number with the record's current one, so saving
    // twice in a row leaves the same count.
    static constexpr const char* NUM_CURRENCY_BOOSTERS_PURCHASED = "NUM_CURRENCY_BOOSTERS_PURCHASED";
    static constexpr const char* NUM_DAMAGE_BOOSTERS_PURCHASED = "NUM_DAMAGE_BOOSTERS_PURCHASED";
    static constexpr const char* NUM_DEFENSE_BOOSTERS_PURCHASED = "NUM_DEFENSE_BOOSTERS_PURCHASED";
    static constexpr const char* NUM_ENERGY_BOOSTERS_PURCHASED = "NUM_ENERGY_BOOSTERS_PURCHASED";
    static constexpr const char* NUM_SPEED_BOOSTERS_PURCHASED = "NUM_SPEED_BOOSTERS_PURCHASED";
    // A form's flag and its upgrade level are separate values. Save writes both for each form, so
    // a locked form has a stored level too.
    static constexpr const char* JARN_IS_UNLOCKED = "JARN_IS_UNLOCKED";
    static constexpr const char* BOULDRON_IS_UNLOCKED = "BOULDRON_IS_UNLOCKED";
    static constexpr const char* CRYSTAK_IS_UNLOCKED = "CRYSTAK_IS_UNLOCKED";
    static constexpr const char* QUADFIST_IS_UNLOCKED = "QUADFIST_IS_UNLOCKED";
    static constexpr const char* BRAINLET_IS_UNLOCKED = "BRAINLET_IS_UNLOCKED";
    static constexpr const char* PYRANT_IS_UNLOCKED = "PYRANT_IS_UNLOCKED";
    static constexpr const char* HYDRAX_IS_UNLOCKED = "HYDRAX_IS_UNLOCKED";
    static constexpr const char* VOLTAGON_IS_UNLOCKED = "VOLTAGON_IS_UNLOCKED";
    static constexpr const char* REEKWING_IS_UNLOCKED = "REEKWING_IS_UNLOCKED";
    static constexpr const char* THORNLASH_IS_UNLOCKED = "THORNLASH_IS_UNLOCKED";
    static constexpr const char* ZIPRA_IS_UNLOCKED = "ZIPRA_IS_UNLOCKED";
    // Levels are stored as the integer value of UpgradeLevel. This text serves two forms on load,
    // so changing it would cut off Crystak's fallback as well as Jarn's own level.
    static constexpr const char* JARN_UPGRADE_LEVEL = "JARN_UPGRADE_LEVEL";
    static constexpr const char* BOULDRON_UPGRADE_LEVEL = "BOULDRON_UPGRADE_LEVEL";
    // Exists after the first save by this class, whatever the level, and from then on it hides
    // Jarn's key for this form.
    static constexpr const char* CRYSTAK_UPGRADE_LEVEL = "CRYSTAK_UPGRADE_LEVEL";
    static constexpr const char* QUADFIST_UPGRADE_LEVEL = "QUADFIST_UPGRADE_LEVEL";
    static constexpr const char* BRAINLET_UPGRADE_LEVEL = "BRAINLET_UPGRADE_LEVEL";
    static constexpr const char* PYRANT_UPGRADE_LEVEL = "PYRANT_UPGRADE_LEVEL";
    static constexpr const char* HYDRAX_UPGRADE_LEVEL = "HYDRAX_UPGRADE_LEVEL";
    static constexpr const char* VOLTAGON_UPGRADE_LEVEL = "VOLTAGON_UPGRADE_LEVEL";
    static constexpr const char* REEKWING_UPGRADE_LEVEL = "REEKWING_UPGRADE_LEVEL";
    static constexpr const char* THORNLASH_UPGRADE_LEVEL = "THORNLASH_UPGRADE_LEVEL";
    static constexpr const char* ZIPRA_UPGRADE_LEVEL = "ZIPRA_UPGRADE_LEVEL";
    // Heads are unlocked apart from the forms of the same name: "BOULDRON_HEAD_IS_UNLOCKED" and
    // "BOULDRON_IS_UNLOCKED" differ by one word but hold unrelated flags, so take care not to swap
    // them in a table.
    static constexpr const char* BOULDRON_HEAD_IS_UNLOCKED = "BOULDRON_HEAD_IS_UNLOCKED";
    static constexpr const char* CRYSTAK_HEAD_IS_UNLOCKED = "CRYSTAK_HEAD_IS_UNLOCKED";
    static constexpr const char* QUADFIST_HEAD_IS_UNLOCKED = "QUADFIST_HEAD_IS_UNLOCKED";
    static constexpr const char* BRAINLET_HEAD_IS_UNLOCKED = "BRAINLET_HEAD_IS_UNLOCKED";
    static constexpr const char* PYRANT_HEAD_IS_UNLOCKED = "PYRANT_HEAD_IS_UNLOCKED";
    static constexpr const char* HYDRAX_HEAD_IS_UNLOCKED = "HYDRAX_HEAD_IS_UNLOCKED";
    static constexpr const char* VOLTAGON_HEAD_IS_UNLOCKED = "VOLTAGON_HEAD_IS_UNLOCKED";
    static constexpr const char* REEKWING_HEAD_IS_UNLOCKED = "REEKWING_HEAD_IS_UNLOCKED";
    static constexpr const char* THORNLASH_HEAD_IS_UNLOCKED = "THORNLASH_HEAD_IS_UNLOCKED";
    static constexpr const char* ZIPRA_HEAD_IS_UNLOCKED = "ZIPRA_HEAD_IS_UNLOCKED";
    // The classic names do not mirror the plain ones exactly: MECHLUX appears only here and
    // VOLTAGON only above. A key therefore cannot be made by putting "CLASSIC_" before a plain
    // one.
    static constexpr const char* CLASSIC_BOULDRON_HEAD_IS_UNLOCKED = "CLASSIC_BOULDRON_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_CRYSTAK_HEAD_IS_UNLOCKED = "CLASSIC_CRYSTAK_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_QUADFIST_HEAD_IS_UNLOCKED = "CLASSIC_QUADFIST_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_BRAINLET_HEAD_IS_UNLOCKED = "CLASSIC_BRAINLET_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_PYRANT_HEAD_IS_UNLOCKED = "CLASSIC_PYRANT_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_HYDRAX_HEAD_IS_UNLOCKED = "CLASSIC_HYDRAX_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_MECHLUX_HEAD_IS_UNLOCKED = "CLASSIC_MECHLUX_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_REEKWING_HEAD_IS_UNLOCKED = "CLASSIC_REEKWING_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_THORNLASH_HEAD_IS_UNLOCKED = "CLASSIC_THORNLASH_HEAD_IS_UNLOCKED";
    static constexpr const char* CLASSIC_ZIPRA_HEAD_IS_UNLOCKED = "CLASSIC_ZIPRA_HEAD_IS_UNLOCKED";
    // One flag per filter, with the number spelled out in the key. The keys are listed by hand in
    // kFilterKeys, so a further filter needs both a constant and a row.
    static constexpr const char* FILTER_ONE_IS_UNLOCKED = "FILTER_ONE_IS_UNLOCKED";
    static constexpr const char* FILTER_TWO_IS_UNLOCKED = "FILTER_TWO_IS_UNLOCKED";
    static constexpr const char* FILTER_THREE_IS_UNLOCKED = "FILTER_THREE_IS_UNLOCKED";
    static constexpr const char* FILTER_FOUR_IS_UNLOCKED = "FILTER_FOUR_IS_UNLOCKED";
    static constexpr const char* FILTER_FIVE_IS_UNLOCKED = "FILTER_FIVE_IS_UNLOCKED";
    static constexpr const char* FILTER_SIX_IS_UNLOCKED = "FILTER_SIX_IS_UNLOCKED";
    static constexpr const char* FILTER_SEVEN_IS_UNLOCKED = "FILTER_SEVEN_IS_UNLOCKED";
    static constexpr const char* FILTER_EIGHT_IS_UNLOCKED = "FILTER_EIGHT_IS_UNLOCKED";
    static constexpr const char* FILTER_NINE_IS_UNLOCKED = "FILTER_NINE_IS_UNLOCKED";
    // Also answers for filter twelve when that filter's own key is missing, so this text has to
    // stay as it is for such stores.
    static constexpr const char* FILTER_TEN_IS_UNLOCKED = "FILTER_TEN_IS_UNLOCKED";
    static constexpr const char* FILTER_ELEVEN_IS_UNLOCKED = "FILTER_ELEVEN_IS_UNLOCKED";
    // Even a stored 0 here counts as present and stops the fallback to filter ten.
    static constexpr const char* FILTER_TWELVE_IS_UNLOCKED = "FILTER_TWELVE_IS_UNLOCKED";
    static constexpr const char* FILTER_THIRTEEN_IS_UNLOCKED = "FILTER_THIRTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_FOURTEEN_IS_UNLOCKED = "FILTER_FOURTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_FIFTEEN_IS_UNLOCKED = "FILTER_FIFTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_SIXTEEN_IS_UNLOCKED = "FILTER_SIXTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_SEVENTEEN_IS_UNLOCKED = "FILTER_SEVENTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_EIGHTEEN_IS_UNLOCKED = "FILTER_EIGHTEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_NINETEEN_IS_UNLOCKED = "FILTER_NINETEEN_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_IS_UNLOCKED = "FILTER_TWENTY_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_ONE_IS_UNLOCKED = "FILTER_TWENTY_ONE_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_TWO_IS_UNLOCKED = "FILTER_TWENTY_TWO_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_THREE_IS_UNLOCKED = "FILTER_TWENTY_THREE_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_FOUR_IS_UNLOCKED = "FILTER_TWENTY_FOUR_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_FIVE_IS_UNLOCKED = "FILTER_TWENTY_FIVE_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_SIX_IS_UNLOCKED = "FILTER_TWENTY_SIX_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_SEVEN_IS_UNLOCKED = "FILTER_TWENTY_SEVEN_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_EIGHT_IS_UNLOCKED = "FILTER_TWENTY_EIGHT_IS_UNLOCKED";
    static constexpr const char* FILTER_TWENTY_NINE_IS_UNLOCKED = "FILTER_TWENTY_NINE_IS_UNLOCKED";
    static constexpr const char* FILTER_THIRTY_IS_UNLOCKED = "FILTER_THIRTY_IS_UNLOCKED";
    // Day and week are plain integers that Save and Load copy unchanged, without comparing them to
    // the current date.
    static constexpr const char* LAST_DAY_PLAYED = "LAST_DAY_PLAYED";
    static constexpr const char* LAST_WEEK_PLAYED = "LAST_WEEK_PLAYED";
    // Holds the JSON text of an XmlMission, unlike the integer keys around it. Its member names
    // are part of the stored format too.
    static constexpr const char* DAILY_MISSION = "DAILY_MISSION";
    static constexpr const char* WEEKLY_MISSION = "WEEKLY_MISSION";
    // Kept apart from the mission texts, so the count is stored even when the record has no
    // mission.
    static constexpr const char* NUM_DAILY_MISSIONS_COMPLETED = "NUM_DAILY_MISSIONS_COMPLETED";
    static constexpr const char* NUM_WEEKLY_MISSIONS_COMPLETED = "NUM_WEEKLY_MISSIONS_COMPLETED";
    // The leading underscore separates the suffix from the level key. The three suffixes must stay
    // different, or one value of a level would overwrite another.
    static constexpr const char* IS_LEVEL_UNLOCKED_SUFFIX = "_IS_LEVEL_UNLOCKED";
    static constexpr const char* IS_LEVEL_COMPLETED_SUFFIX = "_IS_LEVEL_COMPLETED";
    // Follows the level key like the two above, but holds the integer value of LevelRating instead
    // of a flag.
    static constexpr const char* LEVEL_RATING_SUFFIX = "_LEVEL_RATING";

    // Always true: missing keys keep the default values.
    bool Load(std::shared_ptr<SaveData>& data) override;
    // True when the store reached its file.
    bool Save(SaveData& data) override;

    // Only the collection is registered; the keys are static constants and the same for every
    // instance.
    static void Reflect(engine::TypeBuilder<SaveToPlayerPrefs>& t) {
        t.Field("m_allLevels", &SaveToPlayerPrefs::m_allLevels);
    }

  private:
    // Null, with a warning, when the reference yields no collection, so test the result before
    // looping. A collection without levels gives an empty list and no warning.
    const std::vector<Levels::LevelData*>* AllLevels() const;
};

}  // namespace Zorbel::Save
