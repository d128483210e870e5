#pragma once
// The analytics event sink: every named event the game records goes through here. Each event is
// appended as one JSON line {"name": ..., "time": ...} to analytics.jsonl in the data directory,
// and the events of this run are kept in memory so tests and tools can read them back.

#include <string>
#include <vector>

#include "services/GameMode.h"

namespace zr {

class Analytics {
public:
    struct Event {
        std::string name;
        // The wall clock's local date-time text at the moment of recording.
        std::string time;
    };

    // The file the events go to, under the data directory.
    static constexpr const char* kFileName = "analytics.jsonl";

    // Records a named event. An empty name is refused with a log line. A failed file write is
    // a logged warning; the event is still kept in memory.
    static void LogEvent(const std::string& name);
    // Records a level start: "Version_" + the application version with "." turned into "_" +
    // "_level_" + (the family name and "_" unless Normal) + the three-digit level.
    static void LogLevel(int level, GameMode mode);
    // The name LogLevel records (7, Normal on 1.0.0 gives "Version_1_0_0_level_007").
    static std::string LevelEventName(int level, GameMode mode);

    // The events recorded in this run, oldest first, and how many carry a name.
    static const std::vector<Event>& Events();
    static int Count(const std::string& name);
    // Forgets the events of this run (tests); the file is left as it is.
    static void Reset();
};

}  // namespace zr
