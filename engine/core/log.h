#pragma once
// The log: three levels, printed to stderr as "[info] text", "[warning] text", "[error] text", and
// capturable in tests through LogCapture.
//
// Formatting uses fmt (the same library spdlog is built against on our platforms):
//     LogWarning("Missing component {} on {}", typeName, objectName);
// A formatting failure never throws: it logs the format string and the failure instead.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// One logged line as a capture records it.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const LogEntry&) const = default;
};

// Records text at level: every live LogCapture receives it; it is printed unless captures are live
// and none of them echoes.
void Log(LogLevel level, std::string_view text);

namespace detail {
void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
}  // namespace detail

template <class... A>
void LogInfo(fmt::format_string<A...> format, A&&... args) {
    detail::LogFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
}

template <class... A>
void LogWarning(fmt::format_string<A...> format, A&&... args) {
    detail::LogFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
}

template <class... A>
void LogError(fmt::format_string<A...> format, A&&... args) {
    detail::LogFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}

// Collects every log entry made while it is alive, for tests to inspect. Captures nest: each live
// capture receives every entry (an inner capture does not hide entries from an outer one). While
// any capture is alive, entries are printed only if one of them has echo on (off by default).
// Logging from another thread is safe; the accessors return copies.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Also print captured entries to the console.
    void SetEcho(bool echo);

    std::vector<LogEntry> Entries() const;
    // True when an entry of level contains substring (an empty substring matches any entry).
    bool Contains(LogLevel level, std::string_view substring) const;
    size_t Count(LogLevel level) const;
    size_t CountContaining(LogLevel level, std::string_view substring) const;
    void Clear();

  private:
    friend void Log(LogLevel level, std::string_view text);

    bool echo_ = false;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
