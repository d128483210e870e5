#pragma once
// The reminders the device shows after the player has left the game: scheduled when the game
// goes to the background (minimised window, paused app), cancelled when it comes back, and left
// alone while an advertisement asked for here has not reported back. One instance per run.

#include <string>
#include <vector>

#include "engine/scene/SingleInstance.h"
#include "engine/time/WallClock.h"

namespace zr {

class LocalNotificationManager : public SingleInstance<LocalNotificationManager> {
    ZR_COMPONENT(LocalNotificationManager)
public:
    ZR_INSTANCE_NAME(Instance)
    // Minutes after leaving: 2 hours, then 1, 3, 5, 7, 14, 21 and 28 days.
    static constexpr int kDelayMinutes[] = {120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};
    static constexpr int kMaxReminders = 8;

    // The reminder texts by key (authored; one to eight).
    std::vector<std::string> notiTexts;
    // An advertisement asked for here has not reported back.
    bool isAd = false;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void SetAd(bool pending) { isAd = pending; }
    // Cancels what the game scheduled and schedules one reminder per text from now.
    void SetNotification();
    // Schedules one reminder `delayMinutes` from now; a fire time between 0:00 and 9:59 moves to
    // the same minute of the 10 o'clock hour. False when the platform refused it.
    bool Set(int id, int delayMinutes, const std::string& title, const std::string& text);
    // The moment a reminder `delayMinutes` from `now` fires at (the rule above).
    static DateTime FireTime(const DateTime& now, int delayMinutes);

    // Whether the channel was registered in this run (tests start a fresh run with Reset).
    static bool isInitChannel() { return channelDone_; }
    static void Reset() { channelDone_ = false; }

private:
    static inline bool channelDone_ = false;
};

}  // namespace zr
