// The game run end to end: the built `zorbel` binary plays the shipped input script on the project's
// content, and its save file is read back the way the game reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/runner.h"
#include "core/globals.h"
#include "core/save/save_data.h"
#include "core/save/save_to_disk.h"
#include "engine/io/files.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"
#include "progression/missions/daily_mission.h"

namespace {

const std::filesystem::path kContent = ZORBEL_CONTENT_DIR;

struct AppRun {
    int status = -1;
    std::string output;  // stdout and stderr together
    // The timeline lines ("[frame N | T s] what"), without their frame and time.
    std::vector<std::string> events;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

AppRun RunApp(const std::filesystem::path& data, const std::filesystem::path& input,
              const std::string& extra = "") {
    const std::string command = Quote(ZORBEL_APP_PATH) + " run --fast --seconds 60 --content " +
                                Quote(kContent.string()) + " --data " + Quote(data.string()) + " --input " +
                                Quote(input.string()) + " " + extra + " 2>&1";
    AppRun run;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) run.output += buffer.data();
    run.status = WEXITSTATUS(pclose(pipe.release()));
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[frame ", 0) != 0) continue;
        const std::size_t end = line.find("] ");
        if (end != std::string::npos) run.events.push_back(line.substr(end + 2));
    }
    return run;
}

// The position of the first event at or after `from` that starts with `prefix`, or -1.
int IndexOf(const AppRun& run, const std::string& prefix, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < run.events.size(); ++i)
        if (run.events[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class GameRunTest : public ::testing::Test {
  protected:
    // Reads a run's save file as the game does.
    std::shared_ptr<Zorbel::Save::SaveData> LoadSave(const std::filesystem::path& data) {
        engine::Files::SetPersistentDataPath(data);
        auto& object = world.CreateObject("Save");
        std::shared_ptr<Zorbel::Save::SaveData> record = Globals::SaveDataPtr();
        EXPECT_TRUE(object.AddComponent<Zorbel::Save::SaveToDisk>().Load(record));
        return record;
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::testing::TestWorld world;
    std::filesystem::path data = world.DataFolder() / "run";
};

TEST_F(GameRunTest, DemoScriptWinsTheFirstLevelAndASecondRunStartsFromItsSave) {
    const int startingTokens = Globals::SaveData().NumPrismexTokens();  // a fresh record's balance
    const AppRun first = RunApp(data, kContent / "demo.input.json");
    ASSERT_EQ(first.status, 0) << first.output;
    // The road in order: logo, agreement, permissions, loading, menu, the level, results, menu.
    int at = 0;
    for (const char* step :
         {"scene 'Logo' loaded", "scene 'Agreement' loaded", "scene 'Permissions' loaded",
          "scene 'Loading' loaded", "scene 'Missions' loaded", "scene 'Menu' loaded", "scene 'Level' loaded",
          "scene 'Main' loaded (additive)", "scene 'Wave1' loaded (additive)", "wave 1 of 1 starts",
          "level won", "wave 1 cleared", "scene 'Results' loaded", "reward claimed", "tokens ",
          "save written", "scene 'Menu' loaded", "save file"}) {
        const int found = IndexOf(first, step, at);
        ASSERT_GE(found, 0) << "missing after event " << at << ": " << step << "\n" << first.output;
        at = found + 1;
    }
    EXPECT_EQ(IndexOf(first, "level lost"), -1);
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    // The path of the save is the last line.
    const std::filesystem::path savePath = data / Zorbel::Save::SaveToDisk::JSON_FILENAME;
    EXPECT_EQ(first.events.back(), "save file: " + savePath.string());

    {
        const auto save = LoadSave(data);
        EXPECT_TRUE(save->GetIsLevelCompleted("1 - 1"));
        EXPECT_TRUE(save->GetIsLevelUnlocked("1 - 2"));
        EXPECT_FALSE(save->GetIsLevelCompleted("1 - 2"));
        // The first level's goal (its wave defeated) pays 25 tokens when the reward is claimed.
        EXPECT_EQ(save->NumPrismexTokens(), startingTokens + 25);
    }

    const AppRun second = RunApp(data, kContent / "demo.input.json");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(IndexOf(second, "save loaded: " + savePath.string()), 0) << second.output;
    // The agreement was accepted in the first run, so the logo goes on without it.
    EXPECT_EQ(IndexOf(second, "scene 'Agreement' loaded"), -1) << second.output;
    EXPECT_GE(IndexOf(second, "scene 'Menu' loaded"), 0) << second.output;
    const auto save = LoadSave(data);
    EXPECT_TRUE(save->GetIsLevelCompleted("1 - 1"));
    EXPECT_TRUE(save->GetIsLevelUnlocked("1 - 2"));
    // The goal is a new mission in every level run, so the second win pays again.
    EXPECT_EQ(save->NumPrismexTokens(), startingTokens + 50);
}

TEST_F(GameRunTest, TurningTheCameraAwayLosesTheLevelAndShowsTheFailureResults) {
    const int startingTokens = Globals::SaveData().NumPrismexTokens();
    const AppRun run = RunApp(data, kContent / "lose.input.json");
    ASSERT_EQ(run.status, 0) << run.output;
    int at = 0;
    for (const char* step : {"scene 'Main' loaded (additive)", "wave 1 of 1 starts", "level lost",
                             "scene 'Results' loaded", "save written", "scene 'Menu' loaded", "save file"}) {
        const int found = IndexOf(run, step, at);
        ASSERT_GE(found, 0) << "missing after event " << at << ": " << step << "\n" << run.output;
        at = found + 1;
    }
    // The hero never faces the enemy: the wave is not cleared and its goal pays nothing.
    EXPECT_EQ(IndexOf(run, "level won"), -1) << run.output;
    EXPECT_EQ(IndexOf(run, "wave 1 cleared"), -1) << run.output;
    EXPECT_EQ(IndexOf(run, "tokens "), -1) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const auto save = LoadSave(data);
    EXPECT_FALSE(save->GetIsLevelCompleted("1 - 1"));
    EXPECT_FALSE(save->GetIsLevelUnlocked("1 - 2"));
    EXPECT_EQ(save->NumPrismexTokens(), startingTokens);
}

TEST_F(GameRunTest, TheMissionRefreshTakesTheDailyAndWeeklyMissionsFromTheServedFeed) {
    // On the feed's start date both documents pick their first mission, whose enemy count the served
    // feed sets to 10 and 100 (the built-in documents say 25 and 250).
    const AppRun run = RunApp(data, kContent / "demo.input.json", "--clock 1767225600");
    ASSERT_EQ(run.status, 0) << run.output;
    const int refresh = IndexOf(run, "scene 'Missions' loaded");
    ASSERT_GE(refresh, 0) << run.output;
    const int menu = IndexOf(run, "scene 'Menu' loaded", refresh);
    for (const char* line : {"downloaded /feed/Daily.xml", "downloaded /feed/Weekly.xml",
                             "daily mission: DEFEAT_NUM_ENEMIES", "weekly mission: DEFEAT_NUM_ENEMIES"}) {
        const int found = IndexOf(run, line, refresh);
        EXPECT_GT(found, refresh) << line << "\n" << run.output;
        EXPECT_LT(found, menu) << line << "\n" << run.output;
    }
    // The game's types install the hooks that rebuild a mission record's goal as it is read.
    app::RegisterAllTypes(engine::TypeRegistry::Global());
    const auto save = LoadSave(data);
    struct Case {
        const char* slot;
        std::shared_ptr<Zorbel::Missions::XmlMission> mission;
        int enemies;
    };
    for (const Case& c :
         {Case{"daily", save->DailyMission(), 10}, Case{"weekly", save->WeeklyMission(), 100}}) {
        ASSERT_NE(c.mission, nullptr) << c.slot;
        const Zorbel::Missions::XmlMissionLive* live = Zorbel::Missions::LiveOf(*c.mission);
        ASSERT_TRUE(live && live->m_goal) << c.slot;
        EXPECT_EQ(live->m_goal->NumEnemiesToDefeat, c.enemies) << c.slot;
    }
    // The documents are cached in the data folder as served.
    EXPECT_EQ(ReadBytes(data / "Daily.xml"), ReadBytes(kContent / "feed" / "Daily.xml"));
    EXPECT_EQ(ReadBytes(data / "Weekly.xml"), ReadBytes(kContent / "feed" / "Weekly.xml"));
}

TEST_F(GameRunTest, TheSameScriptSeedAndClockGiveByteIdenticalSaves) {
    const std::string pinned = "--seed 7 --clock 1767614400";
    std::vector<std::string> saves;
    for (const char* name : {"a", "b"}) {
        const AppRun run = RunApp(data / name, kContent / "demo.input.json", pinned);
        ASSERT_EQ(run.status, 0) << run.output;
        saves.push_back(ReadBytes(data / name / Zorbel::Save::SaveToDisk::JSON_FILENAME));
    }
    ASSERT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
}

TEST_F(GameRunTest, AMalformedInputScriptStopsTheRunWithAnErrorLine) {
    std::filesystem::create_directories(data);
    const std::filesystem::path script = data / "bad.input.json";
    std::ofstream(script) << R"({"events": [{"time": 1, "swipe": {}}]})";
    const AppRun run = RunApp(data, script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the input script cannot be read"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("field 'swipe' is not known"), std::string::npos) << run.output;
    EXPECT_TRUE(run.events.empty()) << run.output;
}

}  // namespace
