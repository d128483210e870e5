#include "services/Analytics.h"

#include <map>

namespace zr {
namespace {
std::map<std::string, int>& Counts() {
    static std::map<std::string, int> c;
    return c;
}
}  // namespace

void Analytics::LogEvent(const std::string& name) {
    ++Counts()[name];
}
void Analytics::LogLevel(int level, GameMode mode) {
    LogEvent("level_" + std::to_string(level) + "_" + std::to_string(static_cast<int>(mode)));
}
int Analytics::Count(const std::string& name) {
    auto it = Counts().find(name);
    return it == Counts().end() ? 0 : it->second;
}

}  // namespace zr
