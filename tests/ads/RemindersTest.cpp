// Reminders: scheduled from the moment the game is left (the 10 o'clock rule for early hours),
// cancelled when it comes back, left alone while an advertisement has not reported back, shown
// by the desktop when due, and listed by `zipline --reminders`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/World.h"
#include "engine/time/WallClock.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

// The last argument is the offset from UTC in minutes, which is why the expected strings carry
// +01:00. Seconds are zero, so a time built here prints on the whole minute.
DateTime At(int month, int day, int hour, int minute) {
    return DateTime::FromLocal(2026, month, day, hour, minute, 0, 60);
}

// Keeps the order in which Scheduled() lists the reminders, so comparing two results checks their
// number and order as well as their times.
std::vector<std::string> FireTimes() {
    std::vector<std::string> out;
    for (const auto& n : LocalNotifications::Scheduled()) out.push_back(n.fireTime.ToString());
    return out;
}

class RemindersTest : public AdsFixture {
protected:
    LocalNotificationManager* notes() const { return LocalNotificationManager::Find(); }
    static void Leave() { World::SendApplicationPause(true); }
    static void Return() { World::SendApplicationPause(false); }
};

TEST_F(RemindersTest, TheScheduleFollowsTheDelaysAndMovesEarlyHoursToTen) {
    // Left at 22:00, two hours on is midnight, so the first moves to 10:00 that morning, while a
    // day on is 22:00 and stands. Left at 7:30, 9:30 and 7:30 both become 10:30: the hour is
    // raised to ten and the minutes are kept.
    const struct {
        DateTime left;
        std::vector<std::string> first, second;  // the first two fire times; the rest by rule
    } cases[] = {
        {At(12, 22, 12, 0), {"2026-12-22T14:00:00+01:00"}, {"2026-12-23T12:00:00+01:00"}},
        {At(12, 22, 22, 0), {"2026-12-23T10:00:00+01:00"}, {"2026-12-23T22:00:00+01:00"}},
        {At(12, 22, 7, 30), {"2026-12-22T10:30:00+01:00"}, {"2026-12-23T10:30:00+01:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.ToString());
        // In minutes: two hours, then 1, 3, 5, 7, 14, 21 and 28 days.
        const int delays[] = {120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};
        EXPECT_EQ(LocalNotificationManager::FireTime(c.left, delays[0]).ToString(), c.first[0]);
        EXPECT_EQ(LocalNotificationManager::FireTime(c.left, delays[1]).ToString(), c.second[0]);
        for (int d : delays) {
            DateTime fire = LocalNotificationManager::FireTime(c.left, d);
            EXPECT_GE(fire.hour(), 10) << d;
            // The move to ten may only push a reminder later, never ahead of its delay. The delay
            // is in minutes and SecondsSince in seconds, hence the 60.
            EXPECT_GE(fire.SecondsSince(c.left), d * 60.0) << d;
        }
    }
    // Left at noon: 14:00 the same day, then noon 1, 3, 5, 7, 14, 21 and 28 days later.
    BootWith("standin");
    // The clock must be set before leaving, because the delays count from the moment of the pause.
    // Noon plus whole days is noon again, so the ten o'clock rule does not touch this list.
    WallClock::Set(At(12, 22, 12, 0));
    Leave();
    EXPECT_EQ(FireTimes(),
              (std::vector<std::string>{"2026-12-22T14:00:00+01:00", "2026-12-23T12:00:00+01:00",
                                        "2026-12-25T12:00:00+01:00", "2026-12-27T12:00:00+01:00",
                                        "2026-12-29T12:00:00+01:00", "2027-01-05T12:00:00+01:00",
                                        "2027-01-12T12:00:00+01:00", "2027-01-19T12:00:00+01:00"}));
    for (const auto& n : LocalNotifications::Scheduled()) {
        EXPECT_TRUE(n.title == "Let's play!" || n.title == "Let's go!!") << n.title;
        EXPECT_FALSE(n.text.empty());
    }
}

TEST_F(RemindersTest, LeavingSchedulesComingBackCancelsAndASecondLeaveCountsAfresh) {
    BootWith("standin");
    // Fatal, because the next line dereferences the pointer.
    ASSERT_TRUE(notes());
    EXPECT_EQ(notes()->notiTexts.size(), 8u) << "the scene's texts";
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0].description, "Generic notifications");

    Leave();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 8u);
    Return();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    Leave();
    // An hour passes with no return in between, so the second pause meets a full list. Adding to
    // it would give 16 entries, and keeping the old set would leave the first fire time an hour
    // early.
    WallClock::Advance(3600);
    Leave();
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 8u) << "the first set was replaced, not added to";
    EXPECT_EQ(list[0].fireTime, LocalNotificationManager::FireTime(WallClock::Now(), 120));
}

TEST_F(RemindersTest, NoneAreTouchedWhileAnAdvertisementHasNotReportedBack) {
    BootWith("house");
    Leave();
    const auto before = FireTimes();
    ASSERT_EQ(before.size(), 8u);
    // Without this step a reschedule could produce the same fire times as before and go unnoticed
    // in the comparison below.
    WallClock::Advance(600);

    // A rewarded advertisement on screen: leaving and coming back change nothing.
    ads()->RequestReward([](MasterControl::RewardAnswer) {});
    Frames(2);
    ASSERT_TRUE(Showing());
    Leave();
    Return();
    EXPECT_EQ(FireTimes(), before);

    // It reported back (closed): the next leave schedules from now.
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Frames(2);
    Leave();
    // An empty list would also differ from the earlier one, so the count on the next line is
    // needed to show that a new set was made.
    EXPECT_NE(FireTimes(), before);
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 8u);
}

TEST_F(RemindersTest, DueRemindersAreShownOnceAndAMissingServiceOnlyLogs) {
    BootWith("standin");
    Leave();
    // The presenter holds this by reference, so it has to be replaced before the test returns.
    std::vector<int> shown;
    LocalNotifications::SetPresenter([&](const LocalNotification& n, std::string&) {
        shown.push_back(n.id);
        return true;
    });
    // The shortest delay is two hours, so nothing is due right after leaving.
    EXPECT_EQ(LocalNotifications::DeliverDue(WallClock::Now()), 0);
    // The delays of 2 hours, 1 day and 3 days have now run out, the last only just. This needs a
    // fixture clock at ten or later: from an earlier hour the third would move to ten and still be
    // pending.
    WallClock::Advance(3 * 24 * 3600);
    EXPECT_EQ(LocalNotifications::DeliverDue(WallClock::Now()), 3);
    EXPECT_EQ(LocalNotifications::DeliverDue(WallClock::Now()), 0) << "each once";
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 5u);

    // The desktop's own service, with no session bus to reach it.
    LocalNotifications::SetPresenter(nullptr);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer that getenv returned. The pointer itself
    // still tells an unset variable from an empty one when the value is put back.
    std::string saved = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zipline-test-bus", 1);
    // Eight days after leaving, the 5 and 7 day reminders (ids 3 and 4) are due. The result is 0
    // because it counts those shown, not those removed; the 14, 21 and 28 day ones remain.
    WallClock::Advance(5 * 24 * 3600);
    LogCapture log;
    EXPECT_EQ(LocalNotifications::DeliverDue(WallClock::Now()), 0);
    EXPECT_TRUE(log.contains("NOTIFY: reminder 3 could not be shown")) << log.text();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 3u) << "the due ones went all the same";
    // The environment belongs to the whole process, so later tests would inherit the dead address.
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Two separate runs share nothing but the data directory, so the list has to survive on disk
// between them.
TEST(RemindersCommandTest, LeavingTheGameLeavesAListThatTheCommandShows) {
    const std::string dir = Paths::MakeTempDir("zipline-reminders");
    const std::string script = dir + "/leave.json";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(script) << R"({"clock": "2026-12-22T12:00:00", "actions": [
        {"wait": 1}, {"app_pause": true}, {"wait_real": 0.1}]})";
    Ran play = RunGame("--headless --data-dir '" + dir + "' --script '" + script + "'");
    ASSERT_EQ(play.status, 0) << play.output;
    Ran list = RunGame("--reminders --data-dir '" + dir + "'");
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("8 reminder(s)"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("2026-12-22T14:00:00"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("2027-01-19T12:00:00"), std::string::npos) << list.output;
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing and failing the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace zr::test
