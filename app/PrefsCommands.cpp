// Developer views of the player's data: `--prefs-dump` prints every stored preference and
// `--reminders` the reminder schedule the desktop keeps in place of the device's notifications.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/AppCommand.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/FrameLoop.h"
#include "services/RemoteConfig.h"

namespace zr {
namespace {

int PrefsDump(const Options& opt) {
    // The store is opened before the remote configuration is fetched, so the dump below reads it
    // after that step, and it stays open until the entries are printed.
    PlayerPrefs::Open(Paths::DataDir());
    // With --remote-config, show the store as a start of the game leaves it after the copy.
    if (opt.has("--remote-config")) {
        StartUnowned(RemoteConfig::FetchAndApply(4.0f));
        // The answer comes in real time; the frames only hand it to the main thread.
        while (RemoteConfig::LastStatus() == RemoteConfig::Status::Pending) {
            // Each pass gives the engine 1/60 s of game time but sleeps only about 2 ms, so game
            // time can run well ahead of the real wait: 60 passes are one game second. The sleep
            // keeps the loop from spinning while the answer is pending.
            FrameLoop::RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    auto entries = PlayerPrefs::Entries();
    std::printf("# %s: %zu keys\n",
                PlayerPrefs::IsPersistent() ? PlayerPrefs::FilePath().c_str() : "(memory only)",
                entries.size());
    // The longest key sets the width of the first column; with no entries the loops do nothing and
    // only the heading is printed.
    size_t width = 0;
    for (const auto& e : entries) width = std::max(width, e.key.size());
    for (const auto& e : entries) {
        std::string value;
        switch (e.type) {
            case PrefType::Int:
                value = std::to_string(e.intValue);
                break;
            case PrefType::Float: {
                char buf[32];
                // Nine significant digits are enough to tell any two float values apart, so the
                // printed text reads back as the same value.
                std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(e.floatValue));
                value = buf;
                break;
            }
            case PrefType::String:
                // Dumping as JSON adds quotes and escapes line breaks, which keeps each entry on
                // one row and makes an empty string visible as "".
                value = nlohmann::json(e.stringValue).dump();
                break;
        }
        std::printf("%-*s  %-6s  %s\n", static_cast<int>(width), e.key.c_str(), PlayerPrefs::TypeName(e.type),
                    value.c_str());
    }
    PlayerPrefs::Close();
    return 0;
}

// Breaks whole seconds into days, hours and minutes and drops the rest. 93784 s is 1 day with 7384
// s over, so it gives "in 1d 02h 03m"; a time already gone by gives "past".
std::string Until(const DateTime& when, const DateTime& now) {
    long long s = static_cast<long long>(when.SecondsSince(now));
    if (s < 0) return "past";
    char buf[48];
    std::snprintf(buf, sizeof buf, "in %lldd %02lldh %02lldm", s / 86400, (s / 3600) % 24, (s / 60) % 60);
    return buf;
}

int Reminders(const Options&) {
    auto channels = LocalNotifications::Channels();
    auto list = LocalNotifications::Scheduled();
    std::printf("# %s: %zu channel(s), %zu reminder(s)\n", LocalNotifications::FilePath().c_str(),
                channels.size(), list.size());
    for (const auto& c : channels)
        std::printf("channel %s  \"%s\"  %s\n", c.id.c_str(), c.name.c_str(), c.description.c_str());
    // Read once, so all rows are measured from the same moment.
    DateTime now = WallClock::Now();
    for (const auto& n : list)
        std::printf("%3d  %s  %-16s  [%s]  %s | %s\n", n.id, n.fireTime.ToString().c_str(),
                    Until(n.fireTime, now).c_str(), n.channelId.c_str(), n.title.c_str(), n.text.c_str());
    return 0;
}

// Both registrations share one constant. The second runs because the first Add returns true; an
// Add that returned false would leave --reminders unregistered.
const bool registered [[maybe_unused]] =
    AppCommands::Add(
        {"--prefs-dump", "print every stored preference (key, type, value), sorted", PrefsDump}) &&
    AppCommands::Add({"--reminders", "list the scheduled reminder notifications", Reminders});

}  // namespace
}  // namespace zr
