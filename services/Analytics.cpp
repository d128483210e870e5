#include "services/Analytics.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "services/LevelCatalogue.h"

// The file is opened, appended to and closed per event: events are rare (a few per level), and a
// line that has been written survives a crash or a kill that comes right after it.

namespace zr {

namespace {

struct SinkState {
    std::vector<Analytics::Event> events;
    // A failing file is reported once, not once per event; a later success re-arms the warning.
    bool warned = false;
};

SinkState& S() {
    static SinkState s;
    return s;
}

void Append(const Analytics::Event& e) {
    const std::string path = Paths::Data(Analytics::kFileName);
    nlohmann::json line = {{"name", e.name}, {"time", e.time}};
    std::ofstream out(path, std::ios::app);
    if (out) out << line.dump() << '\n';
    out.close();
    if (!out) {
        if (!S().warned) Log::Warning("ANALYTICS: cannot write ", path, "; events stay in memory only");
        S().warned = true;
        return;
    }
    S().warned = false;
}

}  // namespace

void Analytics::LogEvent(const std::string& name) {
    if (name.empty()) {
        Log::Warning("ANALYTICS: an event needs a name; nothing recorded");
        return;
    }
    Event e{name, WallClock::Now().ToString()};
    S().events.push_back(e);
    Append(e);
}

std::string Analytics::LevelEventName(int level, GameMode mode) {
    std::string version = Application::version();
    std::replace(version.begin(), version.end(), '.', '_');
    std::string family = mode == GameMode::Normal ? "" : std::string(GameModeName(mode)) + "_";
    return "Version_" + version + "_level_" + family + LevelCatalogue::convertLv(level);
}

void Analytics::LogLevel(int level, GameMode mode) {
    LogEvent(LevelEventName(level, mode));
}

const std::vector<Analytics::Event>& Analytics::Events() {
    return S().events;
}

int Analytics::Count(const std::string& name) {
    const auto& ev = S().events;
    return static_cast<int>(
        std::count_if(ev.begin(), ev.end(), [&](const Event& e) { return e.name == name; }));
}

void Analytics::Reset() {
    S().events.clear();
    S().warned = false;
}

}  // namespace zr
