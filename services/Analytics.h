#pragma once
// The analytics event sink (stand-in until the service pieces land).

#include <string>

#include "core/GameMode.h"

namespace zr {

class Analytics {
public:
    static void LogEvent(const std::string& name);
    static void LogLevel(int level, GameMode mode);
    static int Count(const std::string& name);
};

}  // namespace zr
