/*
 * Tests the log through LogCapture, which records entries from its creation to its destruction and
 * keeps them off stderr unless echo is on. The cases cover plain entries, formatted ones, nested
 * captures, writes from several threads and the console line itself. Captures overlap instead of
 * replacing each other, so a test can open one inside another and compare both.
 */
#include "engine/core/log.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LogCapture, RecordsLevelAndTextOfEveryEntryInOrder) {
    LogCapture capture;
    Log(LogLevel::Info, "loading level 1 - 2");
    Log(LogLevel::Warning, "pending callback overwritten");
    Log(LogLevel::Error, "Failed to parse Daily.xml");
    Log(LogLevel::Error, "Failed to parse Weekly.xml");

    const std::vector<LogEntry> expected = {
        {LogLevel::Info, "loading level 1 - 2"},
        {LogLevel::Warning, "pending callback overwritten"},
        {LogLevel::Error, "Failed to parse Daily.xml"},
        {LogLevel::Error, "Failed to parse Weekly.xml"},
    };
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Daily.xml"));
    // The level must match too.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Daily.xml"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "Monthly"));
    // Counts entries that contain the text, not exact matches, so Daily.xml and Weekly.xml both
    // add to the 2.
    EXPECT_EQ(capture.CountContaining(LogLevel::Error, "Failed to parse"), 2u);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "Failed to parse"), 0u);

    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
    // Clearing drops the stored entries but does not end the capture, so this one is recorded as
    // the first again.
    Log(LogLevel::Info, "after clear");
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST(LogCapture, FormatsArgumentsWithTheHelpers) {
    LogCapture capture;
    const std::string object = "Prismex";
    LogInfo("saved {} minutes timespent", 12);
    LogWarning("Missing {} on {}", "HEALTH", object);
    LogError("{:.2f} is out of range", 1.5);
    const std::vector<LogEntry> expected = {
        {LogLevel::Info, "saved 12 minutes timespent"},
        {LogLevel::Warning, "Missing HEALTH on Prismex"},
        {LogLevel::Error, "1.50 is out of range"},
    };
    EXPECT_EQ(capture.Entries(), expected);
}

TEST(LogCapture, ABadRuntimeFormatIsLoggedInsteadOfThrown) {
    LogCapture capture;
    // fmt::runtime turns off the compile-time check of the format string, which would reject two
    // placeholders with one argument. The mismatch then shows up while formatting, and a log call
    // must not throw because of it.
    EXPECT_NO_THROW(LogError(fmt::runtime("needs two {} {}"), 1));
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    // The original format text has to survive in the entry, so that the faulty call can be found.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "needs two {} {}"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "formatting failed"));
}

TEST(LogCapture, NestedCapturesAllReceiveEntriesFromTheirCreationOn) {
    LogCapture outer;
    Log(LogLevel::Info, "before inner");
    {
        // Lives for this block alone: it misses the entry before it, and the one after the block
        // goes to outer, which receives all three.
        LogCapture inner;
        Log(LogLevel::Warning, "while both live");
        EXPECT_EQ(inner.Entries(), (std::vector<LogEntry>{{LogLevel::Warning, "while both live"}}));
    }
    Log(LogLevel::Error, "after inner");
    const std::vector<LogEntry> expected = {
        {LogLevel::Info, "before inner"},
        {LogLevel::Warning, "while both live"},
        {LogLevel::Error, "after inner"},
    };
    EXPECT_EQ(outer.Entries(), expected);
}

TEST(LogCapture, CollectsEntriesLoggedFromWorkerThreads) {
    LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread index is captured by value, because the loop goes on changing t while the
        // workers run.
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) LogInfo("worker {} entry {}", t, i);
        });
    }
    // Reading while the workers write must be safe as well.
    size_t seenWhileRunning = capture.Count(LogLevel::Info);
    for (std::thread& w : workers) w.join();
    EXPECT_LE(seenWhileRunning, static_cast<size_t>(kThreads * kEach));
    // Exact because each worker has been joined: 4 threads with 250 entries each give 1000, and
    // none may be lost.
    EXPECT_EQ(capture.Count(LogLevel::Info), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(capture.CountContaining(LogLevel::Info, "worker 3 entry "), static_cast<size_t>(kEach));
}

TEST(LogConsole, PrintsLevelTaggedLinesUnlessACaptureSilencesThem) {
    // No LogCapture is alive here, so the entry goes to stderr. GoogleTest allows one stderr
    // capture at a time, so each CaptureStderr needs its GetCapturedStderr before the next begins.
    testing::internal::CaptureStderr();
    Log(LogLevel::Warning, "plain warning");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] plain warning\n");

    {
        LogCapture quiet;
        testing::internal::CaptureStderr();
        Log(LogLevel::Error, "captured quietly");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        // Echo adds the console line without ending the recording; the entry is both printed and
        // counted.
        quiet.SetEcho(true);
        testing::internal::CaptureStderr();
        Log(LogLevel::Info, "captured and echoed");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] captured and echoed\n");
        EXPECT_EQ(quiet.Count(LogLevel::Info), 1u);
    }
}

TEST(LogLevelName, NamesEachLevelAsPrinted) {
    EXPECT_EQ(LogLevelName(LogLevel::Info), "info");
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
    EXPECT_EQ(LogLevelName(LogLevel::Error), "error");
}

}  // namespace
}  // namespace engine
