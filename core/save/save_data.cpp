/*
 * Fills a default progress record, changes it through setters that mostly raise an event, and
 * converts its maps to and from the paired lists that are stored. The maps keep insertion order,
 * so entry order becomes stored order. The map setters leave the lists alone: OnBeforeSerialize
 * has to run before the lists are written out, and OnAfterDeserialize after they are read in. The
 * builder at the end works on the same record, partly bypassing the setters.
 */
#include "core/save/save_data.h"

#include <chrono>
#include <limits>
#include <unordered_map>

#include "engine/core/clock.h"

namespace Zorbel::Save {

using Gameplay::AlienFormType;
using H = SelfieModeHeads;
using F = AlienFormType;
using B = BoosterType;

// The sum is formed in long long and then cut to the int range: 2147483647 + 1 gives 2147483648
// there and comes back as 2147483647.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

namespace {

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Day of the year of the current UTC date, 1 to 366.
int UtcDayOfYear() {
    using namespace std::chrono;
    // Both dates are whole days, so their difference counts the days passed this year: 1 January
    // gives 0 + 1 = 1, 31 December of a leap year 365 + 1 = 366.
    const sys_days today = floor<days>(engine::WallClock::UtcNow());
    const year_month_day ymd{today};
    const sys_days newYear{ymd.year() / January / 1};
    return static_cast<int>((today - newYear).count()) + 1;
}

constexpr F kFormOrder[] = {F::JARN,   F::BOULDRON, F::CRYSTAK,  F::QUADFIST,  F::BRAINLET, F::PYRANT,
                            F::HYDRAX, F::VOLTAGON, F::REEKWING, F::THORNLASH, F::ZIPRA};

template <class K, class V>
void Flatten(const OrderedMap<K, V>& map, std::vector<K>& keys, std::vector<V>& values) {
    // Emptied first, so a second save does not append to the lists of the previous one. Position i
    // in both lists belongs to the same entry.
    keys.clear();
    values.clear();
    for (const auto& [k, v] : map) {
        keys.push_back(k);
        values.push_back(v);
    }
}

// Pairs up to the shorter list; a key stored twice keeps its first position and its last value.
// The positions are found through a hash index, so a stored record with many keys rebuilds in
// linear time.
template <class K, class V>
void Rebuild(OrderedMap<K, V>& map, const std::vector<K>& keys, const std::vector<V>& values) {
    // Drops whatever the map held, the constructor's defaults too: a key absent from the stored
    // lists has no entry afterwards and reads as the value type's default.
    map.Clear();
    const std::size_t n = keys.size() < values.size() ? keys.size() : values.size();
    map.Reserve(n);
    std::unordered_map<K, V*> stored;
    stored.reserve(n);
    // Pointers into the map stay valid: the reserve above covers every append.
    for (std::size_t i = 0; i < n; ++i) {
        // Example: keys A, B, A with values 1, 2, 3 append A=1 and B=2; the third try_emplace
        // finds A, so its value is replaced in place, leaving A=3, B=2.
        const auto [at, added] = stored.try_emplace(keys[i], nullptr);
        if (added) {
            at->second = &map.AppendNew(keys[i], values[i]);
        } else {
            *at->second = values[i];
        }
    }
}

}  // namespace

SaveData::SaveData() {
    m_lastDayPlayed = UtcDayOfYear();
    // Weeks count from 1 January: integer division puts days 1 to 6 in week 0, day 7 in week 1 and
    // day 366 in week 52.
    m_lastWeekPlayed = m_lastDayPlayed / 7;

    // The maps are written directly, not through the setters, so building a default record raises
    // no event. The two booster maps place CURRENCY differently, and each order carries over into
    // its stored lists.
    for (B b : {B::DAMAGE, B::DEFENSE, B::ENERGY, B::SPEED, B::CURRENCY}) m_purchasedBoosters.Set(b, 0);
    for (B b : {B::CURRENCY, B::DAMAGE, B::DEFENSE, B::ENERGY, B::SPEED}) m_hasUsedBooster.Set(b, false);
    for (F f : kFormOrder)
        m_alienFormToCharacterUnlocked.Set(f, f == F::JARN || f == F::QUADFIST || f == F::PYRANT);
    for (F f : kFormOrder) m_characterUpgrades.Set(f, UpgradeLevel::LEVEL_ZERO);
    for (SelfieModeFilters f : EnumLists::SelfieModeFilters) m_unlockedSelfieModeFilters.Set(f, false);
    // Heads are entered by number first, then by name. Set on a head that already has an entry
    // changes its value without moving it, so the last loop can switch on heads entered as locked.
    for (int i = 0; i <= 15; ++i) m_unlockedSelfieModeHeads.Set(static_cast<H>(i), false);
    for (H h : {H::CLASSIC_MECHLUX, H::CLASSIC_REEKWING, H::CLASSIC_THORNLASH, H::CLASSIC_ZIPRA})
        m_unlockedSelfieModeHeads.Set(h, false);
    for (H h : {H::CRYSTAK, H::QUADFIST, H::PYRANT, H::REEKWING, H::CLASSIC_QUADFIST, H::CLASSIC_PYRANT})
        m_unlockedSelfieModeHeads.Set(h, true);
}

// A further map would need its key list and value list declared here, a Flatten call in
// OnBeforeSerialize and a Rebuild call in OnAfterDeserialize; without any one of these its entries
// would be lost between save and load.
void SaveData::Reflect(engine::TypeBuilder<SaveData>& t) {
    t.Field("m_saveVersion", &SaveData::m_saveVersion)
        .Field("m_numPrismexTokens", &SaveData::m_numPrismexTokens)
        .Field("m_lastDayPlayed", &SaveData::m_lastDayPlayed)
        .Field("m_lastWeekPlayed", &SaveData::m_lastWeekPlayed)
        .Field("m_dailyMission", &SaveData::m_dailyMission)
        .Field("m_weeklyMission", &SaveData::m_weeklyMission)
        .Field("m_numWeeklyMissionsCompleted", &SaveData::m_numWeeklyMissionsCompleted)
        .Field("m_numDailyMissionsCompleted", &SaveData::m_numDailyMissionsCompleted)
        .Field("m_hasCompletedLevelOverviewTutorial", &SaveData::m_hasCompletedLevelOverviewTutorial)
        .Field("m_levelProgressKeys", &SaveData::m_levelProgressKeys)
        .Field("m_levelProgressValues", &SaveData::m_levelProgressValues)
        .Field("m_purchasedBoostersKeys", &SaveData::m_purchasedBoostersKeys)
        .Field("m_purchasedBoostersValues", &SaveData::m_purchasedBoostersValues)
        .Field("m_alienFormToCharacterUnlockedKeys", &SaveData::m_alienFormToCharacterUnlockedKeys)
        .Field("m_alienFormToCharacterUnlockedValues", &SaveData::m_alienFormToCharacterUnlockedValues)
        .Field("m_characterUpgradesKeys", &SaveData::m_characterUpgradesKeys)
        .Field("m_characterUpgradesValues", &SaveData::m_characterUpgradesValues)
        .Field("m_unlockedSelfieModeFiltersKeys", &SaveData::m_unlockedSelfieModeFiltersKeys)
        .Field("m_unlockedSelfieModeFiltersValues", &SaveData::m_unlockedSelfieModeFiltersValues)
        .Field("m_unlockedSelfieModeHeadsKeys", &SaveData::m_unlockedSelfieModeHeadsKeys)
        .Field("m_unlockedSelfieModeHeadsValues", &SaveData::m_unlockedSelfieModeHeadsValues)
        .Field("m_hasUsedBoosterKeys", &SaveData::m_hasUsedBoosterKeys)
        .Field("m_hasUsedBoosterValues", &SaveData::m_hasUsedBoosterValues);
}

void SaveData::SetNumPrismexTokens(int value) {
    m_numPrismexTokens = value < 0 ? 0 : value;
    RaiseModified();
}

void SaveData::SetLastDayPlayed(int value) {
    m_lastDayPlayed = Clamp(value, 1, 366);
    RaiseModified();
}

// 52 is the largest week a day of the year can give (366 / 7); 60 becomes 52 and -1 becomes 0.
void SaveData::SetLastWeekPlayed(int value) {
    m_lastWeekPlayed = Clamp(value, 0, 52);
    RaiseModified();
}

// The per-level getters come through here too, so asking about an unknown name adds an entry that
// is stored with the rest; hence they are not const. The reference points into the map's vector,
// so it must not be kept past the next new level, which may move the entries.
LevelSaveData& SaveData::LevelEntry(const std::string& name) {
    if (LevelSaveData* e = m_levelProgress.Find(name)) return *e;
    return m_levelProgress.Set(name, LevelSaveData(name));
}

LevelRating SaveData::GetLevelRating(const std::string& name) {
    return LevelEntry(name).Rating();
}
LevelRating SaveData::SetLevelRating(const std::string& name, LevelRating value) {
    LevelEntry(name).SetRating(value);
    return value;
}
bool SaveData::GetIsLevelUnlocked(const std::string& name) {
    return LevelEntry(name).IsUnlocked();
}
bool SaveData::SetIsLevelUnlocked(const std::string& name, bool value) {
    LevelEntry(name).SetIsUnlocked(value);
    return value;
}
bool SaveData::GetIsLevelCompleted(const std::string& name) {
    return LevelEntry(name).HasBeenCompleted();
}
bool SaveData::SetIsLevelCompleted(const std::string& name, bool value) {
    LevelEntry(name).SetHasBeenCompleted(value);
    return value;
}

int SaveData::SetNumPurchasedBoostersOfType(BoosterType type, int value) {
    // Copied out before the event, because Set returns a reference into the map and a listener may
    // change or grow that map. The result is the clamped number: -3 is stored and returned as 0.
    const int stored = m_purchasedBoosters.Set(type, value < 0 ? 0 : value);
    RaiseModified();
    return stored;
}

bool SaveData::SetHasUsedBooster(BoosterType ofType, bool value) {
    m_hasUsedBooster.Set(ofType, value);
    RaiseModified();
    return value;
}

bool SaveData::SetIsCharacterUnlocked(AlienFormType type, bool value) {
    m_alienFormToCharacterUnlocked.Set(type, value);
    RaiseModified();
    return value;
}

// Walks the enum list, not the map, so the result follows the list's order whatever order the
// entries have; a form without an entry counts as locked.
std::vector<AlienFormType> SaveData::GetAllUnlockedCharacters() const {
    std::vector<AlienFormType> out;
    for (AlienFormType f : EnumLists::AlienFormTypes)
        if (GetIsCharacterUnlocked(f)) out.push_back(f);
    return out;
}

UpgradeLevel SaveData::SetUpgradeLevelForCharacter(AlienFormType type, UpgradeLevel newLevel) {
    m_characterUpgrades.Set(type, newLevel);
    RaiseModified();
    return newLevel;
}

bool SaveData::SetIsFilterUnlocked(SelfieModeFilters filter, bool value) {
    m_unlockedSelfieModeFilters.Set(filter, value);
    RaiseModified();
    return value;
}

bool SaveData::AreAllFiltersUnlocked() const {
    for (SelfieModeFilters f : EnumLists::SelfieModeFilters)
        if (!GetIsFilterUnlocked(f)) return false;
    return true;
}

// On true the output is the first locked filter in list order. On false it is FILTER_ONE merely as
// a filler, so the return value has to be checked before the filter is used.
bool SaveData::GetNextLockedFilter(SelfieModeFilters& filter) const {
    for (SelfieModeFilters f : EnumLists::SelfieModeFilters) {
        if (!GetIsFilterUnlocked(f)) {
            filter = f;
            return true;
        }
    }
    filter = SelfieModeFilters::FILTER_ONE;
    return false;
}

bool SaveData::SetIsHeadUnlocked(SelfieModeHeads head, bool value) {
    m_unlockedSelfieModeHeads.Set(head, value);
    RaiseModified();
    return value;
}

bool SaveData::AreAllHeadsUnlocked() const {
    for (SelfieModeHeads h : EnumLists::SelfieModeHeads)
        if (!GetIsHeadUnlocked(h)) return false;
    return true;
}

bool SaveData::GetNextLockedHead(SelfieModeHeads& head) const {
    for (SelfieModeHeads h : EnumLists::SelfieModeHeads) {
        if (!GetIsHeadUnlocked(h)) {
            head = h;
            return true;
        }
    }
    head = static_cast<SelfieModeHeads>(0);
    return false;
}

int SaveData::IncrementNumDailyMissionsCompleted() {
    m_numDailyMissionsCompleted = SaturatingAdd(m_numDailyMissionsCompleted, 1);
    return m_numDailyMissionsCompleted;
}

int SaveData::IncrementNumWeeklyMissionsCompleted() {
    m_numWeeklyMissionsCompleted = SaturatingAdd(m_numWeeklyMissionsCompleted, 1);
    return m_numWeeklyMissionsCompleted;
}

bool SaveData::SetHasCompletedLevelOverviewTutorial(bool value) {
    m_hasCompletedLevelOverviewTutorial = value;
    RaiseModified();
    return m_hasCompletedLevelOverviewTutorial;
}

void SaveData::OnBeforeSerialize() {
    Flatten(m_levelProgress, m_levelProgressKeys, m_levelProgressValues);
    Flatten(m_purchasedBoosters, m_purchasedBoostersKeys, m_purchasedBoostersValues);
    Flatten(m_hasUsedBooster, m_hasUsedBoosterKeys, m_hasUsedBoosterValues);
    Flatten(m_alienFormToCharacterUnlocked, m_alienFormToCharacterUnlockedKeys,
            m_alienFormToCharacterUnlockedValues);
    Flatten(m_characterUpgrades, m_characterUpgradesKeys, m_characterUpgradesValues);
    Flatten(m_unlockedSelfieModeFilters, m_unlockedSelfieModeFiltersKeys, m_unlockedSelfieModeFiltersValues);
    Flatten(m_unlockedSelfieModeHeads, m_unlockedSelfieModeHeadsKeys, m_unlockedSelfieModeHeadsValues);
}

// All maps are rebuilt before the migration, which reads the unlocked characters and writes the
// heads; rebuilding the heads after it would wipe what it unlocked.
void SaveData::OnAfterDeserialize() {
    Rebuild(m_levelProgress, m_levelProgressKeys, m_levelProgressValues);
    Rebuild(m_purchasedBoosters, m_purchasedBoostersKeys, m_purchasedBoostersValues);
    Rebuild(m_hasUsedBooster, m_hasUsedBoosterKeys, m_hasUsedBoosterValues);
    Rebuild(m_alienFormToCharacterUnlocked, m_alienFormToCharacterUnlockedKeys,
            m_alienFormToCharacterUnlockedValues);
    Rebuild(m_characterUpgrades, m_characterUpgradesKeys, m_characterUpgradesValues);
    Rebuild(m_unlockedSelfieModeFilters, m_unlockedSelfieModeFiltersKeys, m_unlockedSelfieModeFiltersValues);
    Rebuild(m_unlockedSelfieModeHeads, m_unlockedSelfieModeHeadsKeys, m_unlockedSelfieModeHeadsValues);
    // The version is tested before the next line replaces it; in the other order a 0.1.0 record
    // would never be migrated. Once saved again, the record carries the current version and skips
    // this step.
    if (m_saveVersion == "0.1.0") MigrateHeadsFromVersion010();
    m_saveVersion = kCurrentVersion;
}

void SaveData::MigrateHeadsFromVersion010() {
    // These are the six heads a default record starts with, unlocked here whatever characters the
    // old record holds.
    for (H h : {H::QUADFIST, H::CLASSIC_QUADFIST, H::PYRANT, H::CLASSIC_PYRANT, H::REEKWING, H::CRYSTAK})
        SetIsHeadUnlocked(h, true);
    struct Pair {
        F form;
        H head;
        H classic;
    };
    // JARN has no row, so it grants no head here, and the classic head for VOLTAGON is
    // CLASSIC_MECHLUX.
    constexpr Pair kPairs[] = {
        {F::BOULDRON, H::BOULDRON, H::CLASSIC_BOULDRON},    {F::CRYSTAK, H::CRYSTAK, H::CLASSIC_CRYSTAK},
        {F::QUADFIST, H::QUADFIST, H::CLASSIC_QUADFIST},    {F::BRAINLET, H::BRAINLET, H::CLASSIC_BRAINLET},
        {F::PYRANT, H::PYRANT, H::CLASSIC_PYRANT},          {F::HYDRAX, H::HYDRAX, H::CLASSIC_HYDRAX},
        {F::VOLTAGON, H::VOLTAGON, H::CLASSIC_MECHLUX},     {F::REEKWING, H::REEKWING, H::CLASSIC_REEKWING},
        {F::THORNLASH, H::THORNLASH, H::CLASSIC_THORNLASH}, {F::ZIPRA, H::ZIPRA, H::CLASSIC_ZIPRA},
    };
    for (const Pair& p : kPairs) {
        // Example: with HYDRAX unlocked, the heads HYDRAX and CLASSIC_HYDRAX are unlocked; with it
        // locked, both keep their present state. No head is ever locked by the migration.
        if (!GetIsCharacterUnlocked(p.form)) continue;
        SetIsHeadUnlocked(p.head, true);
        SetIsHeadUnlocked(p.classic, true);
    }
}

// ---- builder ---------------------------------------------------------------------------------

using Builder = SaveData::SaveDataBuilder;

// Written straight to the field: unlike with SetNumPrismexTokens, a negative value is kept and no
// event is raised. Each step returns the builder, so calls can be chained.
Builder& Builder::NumPrismexTokens(int value) {
    m_data->m_numPrismexTokens = value;
    return *this;
}
Builder& Builder::NumPurchasedBoostersOfType(BoosterType type, int value) {
    m_data->m_purchasedBoosters.Set(type, value);
    return *this;
}
Builder& Builder::HasUsedBooster(BoosterType ofType, bool value) {
    m_data->m_hasUsedBooster.Set(ofType, value);
    return *this;
}
Builder& Builder::UpgradeLevelForCharacter(AlienFormType type, UpgradeLevel level) {
    m_data->m_characterUpgrades.Set(type, level);
    return *this;
}
Builder& Builder::LastDayPlayed(int value) {
    m_data->SetLastDayPlayed(value);
    return *this;
}
Builder& Builder::LastWeekPlayed(int value) {
    m_data->SetLastWeekPlayed(value);
    return *this;
}
// The pointer is moved in and the mission is not copied, so the record shares it with any other
// holder.
Builder& Builder::DailyMission(std::shared_ptr<XmlMission> value) {
    m_data->m_dailyMission = std::move(value);
    return *this;
}
Builder& Builder::WeeklyMission(std::shared_ptr<XmlMission> value) {
    m_data->m_weeklyMission = std::move(value);
    return *this;
}
Builder& Builder::NumDailyMissionsCompleted(int value) {
    m_data->m_numDailyMissionsCompleted = value;
    return *this;
}
Builder& Builder::NumWeeklyMissionsCompleted(int value) {
    m_data->m_numWeeklyMissionsCompleted = value;
    return *this;
}
// The Levels:: prefix is needed because inside the builder the bare name LevelRating means this
// method. The level steps create the entry when the name is new.
Builder& Builder::LevelRating(const std::string& name, Levels::LevelRating value) {
    m_data->SetLevelRating(name, value);
    return *this;
}
Builder& Builder::IsLevelUnlocked(const std::string& name, bool value) {
    m_data->SetIsLevelUnlocked(name, value);
    return *this;
}
Builder& Builder::IsLevelCompleted(const std::string& name, bool value) {
    m_data->SetIsLevelCompleted(name, value);
    return *this;
}
Builder& Builder::IsCharacterUnlocked(AlienFormType type, bool value) {
    m_data->SetIsCharacterUnlocked(type, value);
    return *this;
}
Builder& Builder::IsFilterUnlocked(SelfieModeFilters filter, bool value) {
    m_data->SetIsFilterUnlocked(filter, value);
    return *this;
}
Builder& Builder::IsHeadUnlocked(SelfieModeHeads head, bool value) {
    m_data->SetIsHeadUnlocked(head, value);
    return *this;
}
Builder& Builder::HasCompletedLevelOverviewTutorial(bool value) {
    m_data->m_hasCompletedLevelOverviewTutorial = value;
    return *this;
}

}  // namespace Zorbel::Save
