#pragma once
// Notifications the device shows at a local time after the player has left the game: channels,
// scheduling by id, cancelling all. The schedule is kept in reminders.json in the data directory
// (`zipline --reminders` lists it); while the game still runs in the background, notifications
// that fall due are shown through the desktop's notification service.

#include <functional>
#include <string>
#include <vector>

#include "engine/time/WallClock.h"

namespace zr {

enum class NotificationImportance { Low = 0, Default = 1, High = 2 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;  // local moment (with its UTC offset)
};

class LocalNotifications {
public:
    // Registers (or updates) a channel by id. False when the id is empty or the schedule file
    // cannot be written.
    static bool RegisterChannel(const NotificationChannel& channel);
    // Cancels every scheduled notification (channels stay). False when the file cannot be written.
    static bool CancelAll();
    // Schedules one notification, replacing any with the same id. False (logged) when its channel
    // is not registered or the file cannot be written.
    static bool Schedule(const LocalNotification& notification);
    // The schedule, earliest first (ties by id).
    static std::vector<LocalNotification> Scheduled();
    static std::vector<NotificationChannel> Channels();
    // Paths::Data("reminders.json").
    static std::string FilePath();

    // Shows every notification due at `now` and takes it off the schedule; the count shown. A
    // desktop without a notification service is logged (once per run) and the due ones still go.
    static int DeliverDue(const DateTime& now);
    // Replaces how a due notification is shown (tests); null: the desktop's service. Returns
    // false with a reason when it could not be shown.
    using Presenter = std::function<bool(const LocalNotification&, std::string& why)>;
    static void SetPresenter(Presenter presenter);
};

}  // namespace zr
