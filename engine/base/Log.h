#pragma once
// Levelled logging to stderr and, once a file is set, to a log file in the data directory.
// Lines carry a subsystem prefix chosen by the caller ("LEVEL:", "PREFS:", ...).

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace zr {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    // Lines below this level are dropped (default Info; ZIPLINE_LOG=debug|info|warning|error).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Appends every following line to the file at path (created if missing). Empty path closes it.
    static bool SetFile(const std::string& path);
    // Silences stderr output (the file and sinks still receive lines). Tests use it.
    static void SetQuiet(bool quiet);
    // A sink sees every line that passes the level filter; returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Write(LogLevel level, std::string_view line);

    template <class... A>
    static void Debug(const A&... a) {
        Emit(LogLevel::Debug, a...);
    }
    template <class... A>
    static void Info(const A&... a) {
        Emit(LogLevel::Info, a...);
    }
    template <class... A>
    static void Warning(const A&... a) {
        Emit(LogLevel::Warning, a...);
    }
    template <class... A>
    static void Error(const A&... a) {
        Emit(LogLevel::Error, a...);
    }

private:
    template <class... A>
    static void Emit(LogLevel level, const A&... a) {
        if (level < Level()) return;
        std::ostringstream out;
        ((out << a), ...);
        Write(level, out.str());
    }
};

// Collects the log lines written while it lives; tests assert on them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool contains(std::string_view part) const { return text_.find(part) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    int id_;
    std::string text_;
};

}  // namespace zr
