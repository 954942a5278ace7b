#include "engine/core/log.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace engine {

namespace {

// The mutex, the capture list and the console logger are created on first use and never destroyed,
// so that a log call made while other statics are torn down at exit still finds them.

// Guards the capture list and every capture's entries. Entries are appended under it, so a worker
// thread that logs cannot race a test reading a capture.
std::mutex& captureMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<LogCapture*>& liveCaptures() {
    static auto* captures = new std::vector<LogCapture*>;
    return *captures;
}

spdlog::logger& consoleLogger() {
    // Our own logger, not registered with spdlog's global registry, so that nothing else can
    // replace or reconfigure it.
    static spdlog::logger* const logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto* l = new spdlog::logger("engine", std::move(sink));
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        l->flush_on(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

void print(LogLevel level, std::string_view text) {
    try {
        consoleLogger().log(toSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    } catch (...) {
        // The console is best effort; a failing sink must not take the caller down.
    }
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

void Log(LogLevel level, std::string_view text) {
    bool echo = true;
    {
        std::lock_guard lock(captureMutex());
        const std::vector<LogCapture*>& captures = liveCaptures();
        if (!captures.empty()) {
            echo = false;
            for (LogCapture* capture : captures) {
                capture->entries_.push_back(LogEntry{level, std::string(text)});
                echo = echo || capture->echo_;
            }
        }
    }
    if (echo) print(level, text);
}

namespace detail {

void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    std::string text;
    try {
        text = fmt::vformat(format, args);
    } catch (const std::exception& e) {
        text = fmt::format("{} (formatting failed: {})", std::string_view(format.data(), format.size()),
                           e.what());
    }
    Log(level, text);
}

}  // namespace detail

LogCapture::LogCapture() {
    std::lock_guard lock(captureMutex());
    liveCaptures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(captureMutex());
    std::vector<LogCapture*>& captures = liveCaptures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::SetEcho(bool echo) {
    std::lock_guard lock(captureMutex());
    echo_ = echo;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(captureMutex());
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    return CountContaining(level, substring) > 0;
}

size_t LogCapture::Count(LogLevel level) const {
    return CountContaining(level, std::string_view());
}

size_t LogCapture::CountContaining(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(captureMutex());
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(substring) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(captureMutex());
    entries_.clear();
}

}  // namespace engine
