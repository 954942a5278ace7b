#pragma once
// `SaveData`: the player's whole progress in memory, read and changed through its accessors.
// Most setters raise `OnSaveDataModified` (also for an unchanged value); the per-level accessors,
// the two mission setters and the two mission counters do not.
//
// Stored form: the members declared in Reflect, in that order. The seven maps are not stored
// themselves: before a write each is flattened into a key list and a value list, and after a read
// each is rebuilt from the pairs of its two lists (the shorter length wins), followed by the
// version migration.

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/save/level_save_data.h"
#include "core/save/ordered_map.h"
#include "core/save/xml_mission.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Save {

using Gameplay::AlienFormType;
using Levels::LevelRating;
using Missions::XmlMission;
using SelfieMode::SelfieModeFilters;
using SelfieMode::SelfieModeHeads;
using Upgrades::BoosterType;
using Upgrades::UpgradeLevel;

// a + b, held at the ends of the int range instead of overflowing.
int SaturatingAdd(int a, int b);

class SaveData {
  public:
    using SaveDataModified = engine::Event<SaveData&>;
    class SaveDataBuilder;

    static constexpr const char* kCurrentVersion = "0.2.0";

    // The default record.
    SaveData();

    const std::string& SaveVersion() const { return m_saveVersion; }

    int NumPrismexTokens() const { return m_numPrismexTokens; }
    void SetNumPrismexTokens(int value);
    int LastDayPlayed() const { return m_lastDayPlayed; }
    void SetLastDayPlayed(int value);
    int LastWeekPlayed() const { return m_lastWeekPlayed; }
    void SetLastWeekPlayed(int value);

    // An empty mission is none; it is stored as an empty mission object.
    const std::shared_ptr<XmlMission>& DailyMission() const { return m_dailyMission; }
    void SetDailyMission(std::shared_ptr<XmlMission> mission) { m_dailyMission = std::move(mission); }
    const std::shared_ptr<XmlMission>& WeeklyMission() const { return m_weeklyMission; }
    void SetWeeklyMission(std::shared_ptr<XmlMission> mission) { m_weeklyMission = std::move(mission); }

    SaveDataModified& OnSaveDataModified() { return m_onSaveDataModified; }

    // Per level, by level key; a key without an entry gets a locked one. No event.
    LevelRating GetLevelRating(const std::string& name);
    LevelRating SetLevelRating(const std::string& name, LevelRating value);
    bool GetIsLevelUnlocked(const std::string& name);
    bool SetIsLevelUnlocked(const std::string& name, bool value);
    bool UnlockLevel(const std::string& name) { return SetIsLevelUnlocked(name, true); }
    bool LockLevel(const std::string& name) { return SetIsLevelUnlocked(name, false); }
    bool GetIsLevelCompleted(const std::string& name);
    bool SetIsLevelCompleted(const std::string& name, bool value);

    int GetNumPurchasedBoostersOfType(BoosterType type) const { return m_purchasedBoosters.Get(type); }
    int SetNumPurchasedBoostersOfType(BoosterType type, int value);
    bool GetHasUsedBooster(BoosterType ofType) const { return m_hasUsedBooster.Get(ofType); }
    bool SetHasUsedBooster(BoosterType ofType, bool value);

    bool GetIsCharacterUnlocked(AlienFormType type) const { return m_alienFormToCharacterUnlocked.Get(type); }
    bool SetIsCharacterUnlocked(AlienFormType type, bool value);
    std::vector<AlienFormType> GetAllUnlockedCharacters() const;

    UpgradeLevel GetUpgradeLevelForCharacter(AlienFormType type) const {
        return m_characterUpgrades.Get(type);
    }
    UpgradeLevel SetUpgradeLevelForCharacter(AlienFormType type, UpgradeLevel newLevel);

    bool GetIsFilterUnlocked(SelfieModeFilters filter) const {
        return m_unlockedSelfieModeFilters.Get(filter);
    }
    bool SetIsFilterUnlocked(SelfieModeFilters filter, bool value);
    bool AreAllFiltersUnlocked() const;
    bool GetNextLockedFilter(SelfieModeFilters& filter) const;

    bool GetIsHeadUnlocked(SelfieModeHeads head) const { return m_unlockedSelfieModeHeads.Get(head); }
    bool SetIsHeadUnlocked(SelfieModeHeads head, bool value);
    bool AreAllHeadsUnlocked() const;
    bool GetNextLockedHead(SelfieModeHeads& head) const;

    int GetNumDailyMissionsCompleted() const { return m_numDailyMissionsCompleted; }
    int GetNumWeeklyMissionsCompleted() const { return m_numWeeklyMissionsCompleted; }
    int IncrementNumDailyMissionsCompleted();
    int IncrementNumWeeklyMissionsCompleted();

    bool GetHasCompletedLevelOverviewTutorial() const { return m_hasCompletedLevelOverviewTutorial; }
    bool SetHasCompletedLevelOverviewTutorial(bool value);
    bool MarkLevelOverviewTutorialCompleted() { return SetHasCompletedLevelOverviewTutorial(true); }

    // Read-only views of the maps, in entry order (for back-ends, cheats and tests).
    const OrderedMap<std::string, LevelSaveData>& LevelProgress() const { return m_levelProgress; }
    const OrderedMap<BoosterType, int>& PurchasedBoosters() const { return m_purchasedBoosters; }
    const OrderedMap<BoosterType, bool>& HasUsedBoosters() const { return m_hasUsedBooster; }
    const OrderedMap<AlienFormType, bool>& UnlockedCharacters() const {
        return m_alienFormToCharacterUnlocked;
    }
    const OrderedMap<AlienFormType, UpgradeLevel>& CharacterUpgrades() const { return m_characterUpgrades; }
    const OrderedMap<SelfieModeFilters, bool>& UnlockedFilters() const { return m_unlockedSelfieModeFilters; }
    const OrderedMap<SelfieModeHeads, bool>& UnlockedHeads() const { return m_unlockedSelfieModeHeads; }

    // Serializer hooks.
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    static void Reflect(engine::TypeBuilder<SaveData>& t);

  private:
    friend class SaveDataBuilder;
    void RaiseModified() { m_onSaveDataModified.Invoke(*this); }
    LevelSaveData& LevelEntry(const std::string& name);
    void MigrateHeadsFromVersion010();

    std::string m_saveVersion = kCurrentVersion;
    int m_numPrismexTokens = 100;
    int m_lastDayPlayed = 1;
    int m_lastWeekPlayed = 0;
    std::shared_ptr<XmlMission> m_dailyMission;
    std::shared_ptr<XmlMission> m_weeklyMission;
    int m_numWeeklyMissionsCompleted = 0;
    int m_numDailyMissionsCompleted = 0;
    bool m_hasCompletedLevelOverviewTutorial = false;

    OrderedMap<std::string, LevelSaveData> m_levelProgress;
    OrderedMap<BoosterType, int> m_purchasedBoosters;
    OrderedMap<BoosterType, bool> m_hasUsedBooster;
    OrderedMap<AlienFormType, bool> m_alienFormToCharacterUnlocked;
    OrderedMap<AlienFormType, UpgradeLevel> m_characterUpgrades;
    OrderedMap<SelfieModeFilters, bool> m_unlockedSelfieModeFilters;
    OrderedMap<SelfieModeHeads, bool> m_unlockedSelfieModeHeads;
    SaveDataModified m_onSaveDataModified;

    std::vector<std::string> m_levelProgressKeys;
    std::vector<LevelSaveData> m_levelProgressValues;
    std::vector<BoosterType> m_purchasedBoostersKeys;
    std::vector<int> m_purchasedBoostersValues;
    std::vector<AlienFormType> m_alienFormToCharacterUnlockedKeys;
    std::vector<bool> m_alienFormToCharacterUnlockedValues;
    std::vector<AlienFormType> m_characterUpgradesKeys;
    std::vector<UpgradeLevel> m_characterUpgradesValues;
    std::vector<SelfieModeFilters> m_unlockedSelfieModeFiltersKeys;
    std::vector<bool> m_unlockedSelfieModeFiltersValues;
    std::vector<SelfieModeHeads> m_unlockedSelfieModeHeadsKeys;
    std::vector<bool> m_unlockedSelfieModeHeadsValues;
    std::vector<BoosterType> m_hasUsedBoosterKeys;
    std::vector<bool> m_hasUsedBoosterValues;
};

// Builds a record step by step from the default one. Some steps write fields directly, others go
// through the record's setters (clamping, creating entries and raising the new record's event).
class SaveData::SaveDataBuilder {
  public:
    SaveDataBuilder() : m_data(std::make_shared<SaveData>()) {}

    SaveDataBuilder& NumPrismexTokens(int value);
    SaveDataBuilder& NumPurchasedBoostersOfType(BoosterType type, int value);
    SaveDataBuilder& HasUsedBooster(BoosterType ofType, bool value);
    SaveDataBuilder& UpgradeLevelForCharacter(AlienFormType type, UpgradeLevel level);
    SaveDataBuilder& LastDayPlayed(int value);
    SaveDataBuilder& LastWeekPlayed(int value);
    SaveDataBuilder& DailyMission(std::shared_ptr<XmlMission> value);
    SaveDataBuilder& WeeklyMission(std::shared_ptr<XmlMission> value);
    SaveDataBuilder& NumDailyMissionsCompleted(int value);
    SaveDataBuilder& NumWeeklyMissionsCompleted(int value);
    SaveDataBuilder& LevelRating(const std::string& name, Levels::LevelRating value);
    SaveDataBuilder& IsLevelUnlocked(const std::string& name, bool value);
    SaveDataBuilder& IsLevelCompleted(const std::string& name, bool value);
    SaveDataBuilder& IsCharacterUnlocked(AlienFormType type, bool value);
    SaveDataBuilder& IsFilterUnlocked(SelfieModeFilters filter, bool value);
    SaveDataBuilder& IsHeadUnlocked(SelfieModeHeads head, bool value);
    SaveDataBuilder& HasCompletedLevelOverviewTutorial(bool value);
    std::shared_ptr<SaveData> Finish() { return m_data; }

  private:
    std::shared_ptr<SaveData> m_data;
};

using SaveDataBuilder = SaveData::SaveDataBuilder;

// A storage back-end of the save record.
class ISaveInterface {
  public:
    virtual ~ISaveInterface() = default;
    // Fills the slot with a loaded record; returns whether stored data was used.
    virtual bool Load(std::shared_ptr<SaveData>& data) = 0;
    virtual bool Save(SaveData& data) = 0;
};

}  // namespace Zorbel::Save
