/*
 * Picks today's daily and weekly missions and puts them in the save record. Refresh stamps the
 * date, then runs RefreshDocument once per document; each run looks for a valid text in the cache,
 * the built-in resource and the download, turns the days since the start date into an index and
 * hands that entry to MakeFromXml. An entry reaches the save only from a collection that passed
 * validation. A failed read, write or download does not end the routine, so the scene change still
 * follows.
 */
#include "progression/missions/mission_feed.h"

#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/limits.h"
#include "engine/io/xml_element.h"
#include "engine/net/http.h"
#include "progression/missions/daily_mission.h"

namespace Zorbel::Missions {

namespace {

constexpr const char* kDeserializeFailed = "Failed to deserialize XmlMissionCollection!";

bool HasCount(const std::optional<int>& count) {
    return count.has_value() && *count >= 0;
}

// The first fault of one entry, or null.
const char* MissionFault(const XML::Mission& mission) {
    // Both optionals are read without a test, so the caller must first have turned away entries
    // that lack a goal or a reward.
    const XML::Goal& goal = *mission.Goal;
    switch (goal.GoalType) {
        case XML::GoalType::REACH_NUM_COMBO:
            if (!HasCount(goal.ComboMultiplierToReach)) return "No combo to reach!";
            break;
        case XML::GoalType::COLLECT_PRISMEX_TOKENS:
            if (!HasCount(goal.NumPrismexTokensToCollect)) return "No Prismex tokens to collect!";
            break;
        // Every other goal kind, including one added later, is checked for an enemy count.
        default:
            if (!HasCount(goal.NumEnemiesToDefeat)) return "No enemies to defeat!";
            break;
    }
    const XML::Reward& reward = *mission.Reward;
    switch (reward.RewardType) {
        case Rewards::RewardType::NUM_PRISMEX_TOKENS:
            if (!HasCount(reward.NumPrismexTokens)) return "No Prismex tokens to reward!";
            break;
        case Rewards::RewardType::NUM_BOOSTERS:
            if (!HasCount(reward.NumBoosters) || !reward.BoosterType.has_value())
                return "No boosters to reward!";
            break;
        default:
            break;
    }
    return nullptr;
}

}  // namespace

// ---- Files and documents ------------------------------------------------------------------------

bool UpdateDailyAndWeeklyMissions::TryReadFile(const std::string& path, std::string& xml) {
    std::string text, error;
    switch (engine::Files::ReadAllText(path, text, error)) {
        case engine::ReadResult::Ok:
            xml = std::move(text);
            return true;
        case engine::ReadResult::Missing:
            return false;
        case engine::ReadResult::Failed:
            break;
    }
    engine::LogError("Failed to read file!");
    engine::LogError("{}", error);
    xml.clear();
    return false;
}

bool UpdateDailyAndWeeklyMissions::TryWriteFile(const std::string& path, const std::string& xml) {
    std::string error;
    if (engine::Files::WriteAllText(path, xml, error)) return true;
    engine::LogError("Failed to write file!");
    engine::LogError("{}", error);
    return false;
}

// Validation: the document must parse as a collection whose every entry has a goal and a reward
// ("Failed to deserialize XmlMissionCollection!" and where), must hold a mission ("No missions!"),
// and each entry's goal must have the count its kind needs and its own reward the count (and
// booster type) its kind needs. A count below 0 counts as missing.
bool UpdateDailyAndWeeklyMissions::TryDeserializeMissionCollection(const std::string& xml,
                                                                   XML::MissionCollection& collection) {
    // Checked before the text is logged or parsed, so an oversized document costs neither. One of
    // exactly kMaxXmlBytes still passes.
    if (xml.size() > engine::kMaxXmlBytes) {
        engine::LogError("{}", kDeserializeFailed);
        engine::LogError("the document is {} bytes, over the limit of {}", xml.size(), engine::kMaxXmlBytes);
        collection = {};
        return false;
    }
    engine::LogInfo("{}", xml);
    XML::MissionCollection parsed;
    std::string error;
    if (!engine::TryXmlRead(xml, parsed, error)) {
        engine::LogError("{}", kDeserializeFailed);
        engine::LogError("{}", error);
        collection = {};
        return false;
    }
    // Runs over all entries before MissionFault dereferences them. The logged position counts from
    // 1: a first entry with a goal but no reward is reported as MISSION[1]: no REWARD, and one
    // lacking both names GOAL.
    for (std::size_t i = 0; i < parsed.Missions.size(); ++i) {
        const XML::Mission& mission = parsed.Missions[i];
        if (mission.Goal && mission.Reward) continue;
        engine::LogError("{}", kDeserializeFailed);
        engine::LogError("MISSION_COLLECTION/MISSIONS/MISSION[{}]: no {}", i + 1,
                         mission.Goal ? "REWARD" : "GOAL");
        collection = {};
        return false;
    }
    // From here on a false result leaves the parsed missions in the collection, so callers must go
    // by the return value and not by whether it is empty.
    collection = std::move(parsed);
    if (collection.Missions.empty()) {
        engine::LogError("No missions!");
        return false;
    }
    for (const XML::Mission& mission : collection.Missions) {
        if (const char* fault = MissionFault(mission)) {
            engine::LogError("{}", fault);
            return false;
        }
    }
    return true;
}

// ---- Calendar -----------------------------------------------------------------------------------

int UpdateDailyAndWeeklyMissions::DayOfYear(std::chrono::sys_days date) {
    using namespace std::chrono;
    const year_month_day ymd(date);
    // The difference from 1 January starts at 0, hence the added 1: 1 February gives 31 + 1 = 32.
    return static_cast<int>((date - sys_days(ymd.year() / January / 1)).count()) + 1;
}

std::int64_t UpdateDailyAndWeeklyMissions::DaysSince(std::chrono::year_month_day start,
                                                     std::chrono::sys_days today) {
    const std::int64_t days = (today - std::chrono::sys_days(start)).count();
    // A start date in the future gives 0, which selects the first mission until that day comes.
    return std::max<std::int64_t>(0, days);
}

int UpdateDailyAndWeeklyMissions::DailyIndex(std::int64_t days, int count) {
    // Guards the modulo against a count of 0. With 10 days and 4 missions the result is 10 % 4 =
    // 2, the third entry.
    if (count <= 0) return 0;
    return static_cast<int>(std::max<std::int64_t>(0, days) % count);
}

int UpdateDailyAndWeeklyMissions::WeeklyIndex(std::int64_t days, int count) {
    // Days 0 to 6 share one entry. With 20 days and 2 missions, 20 / 7 = 2 and 2 % 2 = 0, so the
    // list has started again.
    return DailyIndex(std::max<std::int64_t>(0, days) / 7, count);
}

// ---- Refresh ------------------------------------------------------------------------------------

void UpdateDailyAndWeeklyMissions::Awake() {
    m_sceneChanger.Reset(GetComponent<SceneChanger>());
}

void UpdateDailyAndWeeklyMissions::Start() {
    StartRoutine(Refresh());
}

engine::Routine UpdateDailyAndWeeklyMissions::Refresh() {
    const std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(engine::WallClock::UtcNow());
    const int currentDay = DayOfYear(today);
    // Integer division: days 1 to 6 are week 0, day 7 opens week 1 and day 365 falls in week 52.
    const int currentWeek = currentDay / 7;

    Save::SaveData& save = Globals::SaveData();
    // The old stamps have to be read before they are overwritten, as RefreshDocument compares them
    // with the new ones. Read later, they would equal today's and no new day would show.
    const int lastDay = save.LastDayPlayed();
    const int lastWeek = save.LastWeekPlayed();
    save.SetLastDayPlayed(currentDay);
    save.SetLastWeekPlayed(currentWeek);

    co_await RefreshDocument(Slot::DAILY, today, currentDay, lastDay);
    co_await RefreshDocument(Slot::WEEKLY, today, currentWeek, lastWeek);

    if (SceneChanger* changer = m_sceneChanger.Get())
        changer->loadLevel(m_nextScene);
    else
        engine::LogError("UpdateDailyAndWeeklyMissions: no SceneChanger to load \"{}\"", m_nextScene);
}

engine::Routine UpdateDailyAndWeeklyMissions::RefreshDocument(Slot slot, std::chrono::sys_days today,
                                                              int current, int last) {
    const bool daily = slot == Slot::DAILY;
    const std::string& resource = daily ? m_defaultDailyMissions : m_defaultWeeklyMissions;
    const std::string url = daily ? m_dailyMissionUrl : m_weeklyMissionUrl;
    const std::string path =
        (engine::Files::PersistentDataPath() / (daily ? DAILY_MISSIONS_XML : WEEKLY_MISSIONS_XML)).string();

    std::string text;
    if (!engine::Files::TryLoadTextResource(resource, text))
        engine::LogWarning("UpdateDailyAndWeeklyMissions: the built-in mission document \"{}\" is missing",
                           resource);

    // The current text, and whether it validated (with its collection).
    XML::MissionCollection collection;
    bool valid = false;
    std::string cached;
    // A cache that is missing or invalid leads to the built-in text. When neither validates, valid
    // stays false and only a download can supply a usable collection.
    if (TryReadFile(path, cached) && TryDeserializeMissionCollection(cached, collection)) {
        text = std::move(cached);
        valid = true;
    } else if (TryDeserializeMissionCollection(text, collection)) {
        valid = true;
        TryWriteFile(path, text);
    }
    bool changed = false;

    {
        engine::WebRequest request = engine::WebRequest::Get(url, static_cast<float>(m_downloadTimeout));
        co_await request;
        // A separate collection, because validation overwrites its output even on failure and
        // would spoil the current missions.
        XML::MissionCollection downloaded;
        // The comparison comes before validation, so an unchanged document is not parsed again and
        // leaves changed false.
        if (!request.IsNetworkError() && request.StatusCode() == 200 && request.Text() != text &&
            TryDeserializeMissionCollection(request.Text(), downloaded)) {
            text = request.Text();
            collection = std::move(downloaded);
            valid = true;
            changed = true;
            TryWriteFile(path, text);
        }
    }

    Save::SaveData& save = Globals::SaveData();
    const std::shared_ptr<XmlMission>& stored = daily ? save.DailyMission() : save.WeeklyMission();
    // The null test must come first, as HasCondition is called through the pointer.
    const bool replace = !stored || !stored->HasCondition() || current != last || changed;
    // Without a valid collection the stored mission stays, even on a new day.
    if (!replace || !valid) co_return;

    const std::int64_t days = DaysSince(collection.StartDate, today);
    const int count = static_cast<int>(collection.Missions.size());
    const int index = daily ? DailyIndex(days, count) : WeeklyIndex(days, count);
    // A valid collection is never empty, so count is at least 1 and the index lies within it.
    std::shared_ptr<XmlMission> mission = MakeFromXml(collection.Missions[static_cast<std::size_t>(index)]);
    if (daily)
        save.SetDailyMission(std::move(mission));
    else
        save.SetWeeklyMission(std::move(mission));
}

}  // namespace Zorbel::Missions
