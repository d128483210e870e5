// The schedule file is read at every call and rewritten whole (to a temporary name, then renamed
// over the old one), so a crash mid-write leaves the previous schedule. A file that cannot be
// read is reported and treated as an empty schedule; the next write replaces it.

#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// LocalNotificationsDesktop.cpp: the desktop notification service (kept apart, with its headers).
bool ShowOnDesktop(const LocalNotification& n, std::string& why);

namespace {

// An empty function here means the desktop service, which DeliverDue tests for at each
// notification. As a function-local static it is built on first use, whatever the order of static
// initialisation.
LocalNotifications::Presenter& CustomPresenter() {
    static LocalNotifications::Presenter p;
    return p;
}

// The whole schedule in memory. Each change loads it, edits this copy and stores everything back,
// so changes must not overlap: the later Store would write over the earlier one.
struct ScheduleFile {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> notifications;
};

// A missing key and a value of another type both give "", so callers that need the field test for
// empty.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// The integer under key when it is one and fits an int.
std::optional<int> IntIn(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Unsigned values are checked first because the parser stores non-negative integers that way.
    // Read as long long, 18446744073709551615 would turn into -1 and pass the range test below.
    if (it->is_number_unsigned())
        return it->get<unsigned long long>() <= INT_MAX ? std::optional<int>(it->get<int>()) : std::nullopt;
    long long v = it->get<long long>();
    return v >= INT_MIN && v <= INT_MAX ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
}

// The array under key, or an empty one when it is missing or of another type.
const Json& List(const Json& j, const char* key) {
    // Static because the function returns a reference, which has to outlive the call.
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) {
        Log::Warning("NOTIFY: \"", key, "\" in ", LocalNotifications::FilePath(), " is not a list; ignored");
        return empty;
    }
    return *it;
}

// Builds the schedule from the file, entry by entry, so one bad entry does not cost the others.
// Whatever is skipped here is missing from the result, and so disappears from the file at the next
// Store.
ScheduleFile Load() {
    ScheduleFile s;
    std::string path = LocalNotifications::FilePath();
    // No file yet is the normal first run, so it gives an empty schedule without a warning.
    if (!Files::IsFile(path)) return s;
    std::string text, why;
    Json j;
    // The tests run in order and stop at the first failure. If reading and parsing both succeed
    // but the top level is, say, a list, why is still empty and the log says "not an object".
    if (!Files::Read(path, text, &why) || !JsonText::Parse(text, j, &why) || !j.is_object()) {
        Log::Warning("NOTIFY: ", path, " is not a readable schedule (", why.empty() ? "not an object" : why,
                     "); starting an empty one");
        return s;
    }
    for (const Json& c : List(j, "channels")) {
        if (!c.is_object() || Str(c, "id").empty()) continue;
        // A missing importance quietly becomes 1 (Default); text or a number too big for an int
        // also becomes 1, with a warning. An integer outside the enum is clamped: 7 becomes 2
        // (High), -3 becomes 0 (Low).
        std::optional<int> importance = IntIn(c, "importance");
        if (!importance && c.contains("importance"))
            Log::Warning("NOTIFY: channel \"", Str(c, "id"), "\" in ", path, " has an unreadable importance");
        s.channels.push_back({Str(c, "id"), Str(c, "name"), Str(c, "description"),
                              static_cast<NotificationImportance>(std::clamp(importance.value_or(1), 0, 2))});
    }
    for (const Json& n : List(j, "notifications")) {
        // The time and the id are both required. A missing channel, title or text is kept as an
        // empty string.
        auto when = n.is_object() ? DateTime::Parse(Str(n, "fireTime")) : std::nullopt;
        std::optional<int> id = n.is_object() ? IntIn(n, "id") : std::nullopt;
        if (!when || !id) {
            Log::Warning("NOTIFY: skipping an unreadable entry in ", path);
            continue;
        }
        s.notifications.push_back({*id, Str(n, "channel"), Str(n, "title"), Str(n, "text"), *when});
    }
    return s;
}

// Keys and value forms must match what Load reads: importance goes out as the enum's number, so
// renumbering the enum would change the meaning of saved files, and the time text must be one
// DateTime::Parse accepts.
bool Store(const ScheduleFile& s) {
    Json j = Json::object();
    j["channels"] = Json::array();
    for (const auto& c : s.channels)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", static_cast<int>(c.importance)}});
    j["notifications"] = Json::array();
    for (const auto& n : s.notifications)
        j["notifications"].push_back({{"id", n.id},
                                      {"channel", n.channelId},
                                      {"title", n.title},
                                      {"text", n.text},
                                      {"fireTime", n.fireTime.ToString()}});
    std::string path = LocalNotifications::FilePath();
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush below brings out buffered
        // write errors, such as a full disk, while the old schedule is still in place; a file that
        // could not be opened fails there too.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out.flush()) {
            Log::Error("NOTIFY: cannot write ", tmp);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        Log::Error("NOTIFY: cannot replace ", path, ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Warning("NOTIFY: a channel needs an id");
        return false;
    }
    ScheduleFile s = Load();
    // An update overwrites the channel where it stands. Notifications refer to it by id alone, so
    // those already scheduled pick up no change and need none.
    auto it =
        std::find_if(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != s.channels.end())
        *it = channel;
    else
        s.channels.push_back(channel);
    return Store(s);
}

bool LocalNotifications::CancelAll() {
    ScheduleFile s = Load();
    s.notifications.clear();
    return Store(s);
}

bool LocalNotifications::Schedule(const LocalNotification& notification) {
    ScheduleFile s = Load();
    // The channel must already be in the file, so RegisterChannel has to succeed before the first
    // Schedule.
    bool known = std::any_of(s.channels.begin(), s.channels.end(),
                             [&](const auto& c) { return c.id == notification.channelId; });
    if (!known) {
        Log::Warning("NOTIFY: cannot schedule ", notification.id, ": channel \"", notification.channelId,
                     "\" is not registered");
        return false;
    }
    // Removing before appending keeps ids unique: scheduling id 3 twice leaves one entry, with the
    // second call's time and text. A time already past is accepted and falls due at the next
    // DeliverDue.
    std::erase_if(s.notifications, [&](const auto& n) { return n.id == notification.id; });
    s.notifications.push_back(notification);
    return Store(s);
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    std::vector<LocalNotification> out = Load().notifications;
    // Compares instants rather than local clock readings, so entries with different UTC offsets
    // sort correctly. The id settles ties because file order shifts whenever an entry is replaced.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.fireTime.unixMillis != b.fireTime.unixMillis ? a.fireTime.unixMillis < b.fireTime.unixMillis
                                                              : a.id < b.id;
    });
    return out;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    return Load().channels;
}

void LocalNotifications::SetPresenter(Presenter presenter) {
    CustomPresenter() = std::move(presenter);
}

// Splits the loaded schedule into due and later entries, saves the later ones, then shows the due
// ones in file order.
int LocalNotifications::DeliverDue(const DateTime& now) {
    if (!Files::IsFile(FilePath())) return 0;
    ScheduleFile s = Load();
    std::vector<LocalNotification> due;
    // The predicate also collects: an entry is copied to due just before it is removed. With now
    // at 12:00, entries for 11:59 and 12:00 are taken and one for 12:01 stays.
    std::erase_if(s.notifications, [&](const LocalNotification& n) {
        if (now < n.fireTime) return false;
        due.push_back(n);
        return true;
    });
    // With nothing due the file is not rewritten. If the Store below fails, nothing is shown and
    // the entries stay in the file for the next call to try again.
    if (due.empty()) return 0;
    // Off the schedule first: a notification is shown once even if showing it takes a while.
    if (!Store(s)) return 0;
    // Kept across calls, so only the first failure of the run is logged, with its reason. A failed
    // notification is neither counted nor put back on the schedule.
    static bool toldMissing = false;
    int shown = 0;
    for (const LocalNotification& n : due) {
        std::string why;
        bool ok = CustomPresenter() ? CustomPresenter()(n, why) : ShowOnDesktop(n, why);
        if (ok) {
            ++shown;
            Log::Info("NOTIFY: reminder ", n.id, " shown");
        } else if (!toldMissing) {
            toldMissing = true;
            Log::Warning("NOTIFY: reminder ", n.id, " could not be shown (", why,
                         "); due reminders are dropped while there is no notification service");
        }
    }
    return shown;
}

std::string LocalNotifications::FilePath() {
    return Paths::Data("reminders.json");
}

}  // namespace zr
