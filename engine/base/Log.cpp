/*
 * Drops lines below the current level and passes the rest to stderr, the log file and the sinks,
 * in that order. All of them hang off one process-wide LogState, built on first use. Write holds
 * its mutex while it delivers, so lines from several threads don't mix. LogCapture is a sink tied
 * to the lifetime of an object.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace zr {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool quiet = false;
    FILE* file = nullptr;
    int nextSink = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;

    LogState() {
        // Read once, when the state is first used; a later SetLevel overrides it. An unknown word,
        // "info" or no variable leaves Info.
        if (const char* env = std::getenv("ZIPLINE_LOG")) {
            std::string v = env;
            if (v == "debug")
                level = LogLevel::Debug;
            else if (v == "warning")
                level = LogLevel::Warning;
            else if (v == "error")
                level = LogLevel::Error;
            else if (v == "none")
                level = LogLevel::None;
        }
    }
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is opened, so a failed open leaves no log file at
    // all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (level < s.level) return;
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(line.size()),
                     line.data());
        // Flushed after each line, so the last lines are not lost in a buffer if the process dies.
        std::fflush(s.file);
    }
    std::string text(line);
    // Sinks run with the mutex held, and it is not recursive: a sink must not log, nor add or
    // remove sinks.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel, const std::string& line) {
        text_ += line;
        text_ += '\n';
    });
}

// RemoveSink waits for the mutex, so once it returns no Write can still be calling into this
// object.
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

}  // namespace zr
