#pragma once
// `UpdateDailyAndWeeklyMissions`: the one component of the mission-refresh scene. When it starts it
// stamps today's day and week into the save record, brings the cached daily and weekly mission
// documents up to date from the feed (daily first, then weekly, one download at a time), replaces
// the record's daily or weekly mission when a new day or week began, the document changed or the
// stored mission has no condition, and then always changes to `m_nextScene`. It must run after the
// save record was loaded; the new missions reach storage with the record's next save.
//
// Missions are chosen by the calendar: whole days from the document's start date to today (UTC, at
// least 0) modulo the number of missions for the daily one, those days divided by 7 for the weekly
// one. A new week is a new calendar week (day of the year divided by 7).
//
// Documents: the cache files "Daily.xml" and "Weekly.xml" in the persistent data folder; a cache
// that does not read or does not validate gives way to the built-in document (a text resource),
// which is cached when it validates. A download replaces the current text only when it answered 200,
// differs from it and validates.

#include <chrono>
#include <cstdint>
#include <string>

#include "core/loading/scene_changer.h"
#include "core/xml/mission.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace Zorbel::Missions {

class UpdateDailyAndWeeklyMissions : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<SceneChanger>;

    static constexpr const char* DAILY_MISSIONS_XML = "Daily.xml";
    static constexpr const char* WEEKLY_MISSIONS_XML = "Weekly.xml";

    // The built-in daily document (a text resource name)
    std::string m_defaultDailyMissions = "missions/Daily";
    // URL of the daily mission XML
    std::string m_dailyMissionUrl = "https://config.zorbel.example/missions/Daily.xml";
    // The built-in weekly document (a text resource name)
    std::string m_defaultWeeklyMissions = "missions/Weekly";
    // URL of the weekly mission XML
    std::string m_weeklyMissionUrl = "https://config.zorbel.example/missions/Weekly.xml";
    // The scene to load after the XML has been updated
    std::string m_nextScene;
    // The time (in seconds) before the XML download attempt times out
    int m_downloadTimeout = 60;

    // False without a message when the file does not exist; on a read failure logs "Failed to read
    // file!" and the failure, and empties `xml`.
    static bool TryReadFile(const std::string& path, std::string& xml);
    // Writes the whole text; on failure logs "Failed to write file!" and the failure.
    static bool TryWriteFile(const std::string& path, const std::string& xml);
    // Parses and validates one document, logging it and the first fault found (see the .cpp). On a
    // parse failure `collection` is emptied; on a validation failure it holds what was parsed.
    static bool TryDeserializeMissionCollection(const std::string& xml, XML::MissionCollection& collection);

    // Day of the year, 1 to 366.
    static int DayOfYear(std::chrono::sys_days date);
    // Whole days from `start` to `today`, at least 0.
    static std::int64_t DaysSince(std::chrono::year_month_day start, std::chrono::sys_days today);
    // The entry of the daily or weekly mission after `days` days of a document of `count` missions.
    static int DailyIndex(std::int64_t days, int count);
    static int WeeklyIndex(std::int64_t days, int count);

    static void Reflect(engine::TypeBuilder<UpdateDailyAndWeeklyMissions>& t) {
        t.Field("m_defaultDailyMissions", &UpdateDailyAndWeeklyMissions::m_defaultDailyMissions)
            .Field("m_dailyMissionUrl", &UpdateDailyAndWeeklyMissions::m_dailyMissionUrl)
            .Field("m_defaultWeeklyMissions", &UpdateDailyAndWeeklyMissions::m_defaultWeeklyMissions)
            .Field("m_weeklyMissionUrl", &UpdateDailyAndWeeklyMissions::m_weeklyMissionUrl)
            .Field("m_nextScene", &UpdateDailyAndWeeklyMissions::m_nextScene)
            .Field("m_downloadTimeout", &UpdateDailyAndWeeklyMissions::m_downloadTimeout);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    enum class Slot { DAILY, WEEKLY };
    engine::Routine Refresh();
    // Steps 3 to 6 of the refresh for one document.
    engine::Routine RefreshDocument(Slot slot, std::chrono::sys_days today, int current, int last);

    engine::Ref<SceneChanger> m_sceneChanger;
};

}  // namespace Zorbel::Missions
