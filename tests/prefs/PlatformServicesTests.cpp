/*
 * Checks the services that face the device: vibration, opening links, quitting, the application's
 * identity and scheduled reminders. Lambdas take the place of the motor, the link opener and the
 * quit and background handlers, so the tests can see what would have reached the platform.
 * Refusals are read from the captured log. Reminders are kept in a JSON file in the fixture's data
 * directory, and two tests write that file by hand before querying the service.
 */
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Vibration.h"
#include "prefs/PrefsFixture.h"

namespace zr::test {

using PlatformServicesTest = PrefsFixture;

TEST_F(PlatformServicesTest, VibrationHonoursTheSetting) {
    std::vector<int> motor;
    Vibration::SetMotor([&](int ms) { motor.push_back(ms); });
    Vibration::Vibrate(20);
    PlayerPrefs::SetInt("Vibration", 0);
    Vibration::Vibrate(70);
    PlayerPrefs::SetInt("Vibration", 1);
    Vibration::Vibrate(50);
    Vibration::Vibrate(-5);
    // The 70 is dropped because the stored setting was 0 at that moment, which shows that the
    // setting is looked up on each call. The -5 is raised to 1 instead of being passed on or
    // ignored.
    EXPECT_EQ(motor, (std::vector<int>{20, 50, 1}));

    // Without a motor the desktop logs the vibration.
    Vibration::SetMotor(nullptr);
    LogCapture log;
    Vibration::Vibrate(20);
    EXPECT_TRUE(log.contains("DEVICE: vibrate 20 ms"));
}

TEST_F(PlatformServicesTest, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, something must follow the "//", and a space or
    // line break anywhere refuses the link. A bare host name is refused too; no scheme is filled
    // in for it.
    const Case cases[] = {
        {"https://example.org/store?id=com.ziplinerescue.game", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(log.contains("DEVICE: refused to open"));
        }
    }
    // Only the two accepted links reached the opener, so a refusal happens before the platform is
    // asked.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PlatformServicesTest, AQuitThatThePlatformRefusesMovesToTheBackground) {
    int backgrounded = 0;
    Application::SetBackgroundHandler([&] { ++backgrounded; });
    // The handler's result tells whether the platform accepted the quit. With true, the background
    // handler must not run.
    Application::SetQuitHandler([] { return true; });
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(backgrounded, 0);

    // The request flag stays set after the first Quit, so it has to be cleared for the later check
    // to prove that the second Quit sets it again.
    Application::ClearQuitRequest();
    Application::SetQuitHandler([] { return false; });
    LogCapture log;
    Application::Quit();
    // A refused quit still leaves the request flag set; moving to the background comes on top of
    // it.
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(backgrounded, 1);
    EXPECT_TRUE(log.contains("DEVICE: the platform did not accept the quit request"));
}

TEST_F(PlatformServicesTest, TheApplicationDescribesItself) {
    EXPECT_EQ(Application::version(), "1.0.0");
    Application::SetVersion("1.2.3");
    EXPECT_EQ(Application::version(), "1.2.3");
    // An empty version does not get stored as such but brings back the default.
    Application::SetVersion("");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::identifier(), "com.ziplinerescue.game");
    EXPECT_EQ(Application::productName(), "Zipline Rescue");
    EXPECT_FALSE(Application::operatingSystem().empty());
}

TEST_F(PlatformServicesTest, NotificationsAreKeptInTheDataDirectoryInFireOrder) {
    // The last argument is the offset from UTC in minutes, so this is 12:00 at +02:00. The offset
    // has to come back from the schedule along with the time.
    const DateTime now = DateTime::FromLocal(2030, 6, 1, 12, 0, 0, 120);
    LocalNotification n{1, "com.ziplinerescue.game", "Let's play!", "🎁Come back🤩",
                        now.AddSeconds(86400)};

    LogCapture log;
    // A reminder needs a registered channel. Without one it is refused with a log line, and the
    // same reminder is accepted once the channel exists.
    EXPECT_FALSE(LocalNotifications::Schedule(n));
    EXPECT_TRUE(log.contains("channel \"com.ziplinerescue.game\" is not registered"));

    ASSERT_TRUE(
        LocalNotifications::RegisterChannel({"com.ziplinerescue.game", "Zipline Rescue",
                                             "Generic notifications", NotificationImportance::Default}));
    EXPECT_TRUE(LocalNotifications::Schedule(n));
    EXPECT_TRUE(
        LocalNotifications::Schedule({0, n.channelId, "Let's go!!", "two hours", now.AddSeconds(7200)}));
    // The same id replaces the earlier one.
    EXPECT_TRUE(LocalNotifications::Schedule(
        {1, n.channelId, "Let's go!!", "three days", now.AddSeconds(3 * 86400)}));

    // Three calls used two ids, so two reminders remain. Id 0 was added after id 1 but fires after
    // 7200 s against 259200 s, so it comes first.
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 0);
    EXPECT_EQ(list[0].fireTime, now.AddSeconds(7200));
    EXPECT_EQ(list[0].fireTime.utcOffsetMinutes, 120);
    EXPECT_EQ(list[1].text, "three days");
    EXPECT_EQ(LocalNotifications::FilePath(), dir() + "/reminders.json");

    EXPECT_TRUE(LocalNotifications::CancelAll());
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    // Cancelling removes the reminders but keeps the channels, so later reminders need no new
    // registration.
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0].description, "Generic notifications");
}

TEST_F(PlatformServicesTest, AnUnreadableScheduleIsReportedAndReplaced) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the service reads it.
    std::ofstream(LocalNotifications::FilePath()) << "{ not json";
    LogCapture log;
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(log.contains("NOTIFY: " + LocalNotifications::FilePath() + " is not a readable schedule"));
    // The broken file must not block later writes: a channel and a reminder can be added straight
    // away, and the reminder is read back.
    ASSERT_TRUE(LocalNotifications::RegisterChannel({"c", "n", "d"}));
    EXPECT_TRUE(
        LocalNotifications::Schedule({3, "c", "t", "x", DateTime::FromLocal(2030, 1, 1, 10, 0, 0, 0)}));
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

// Values of the wrong type in a schedule file: each is skipped with a line, the rest is read.
TEST_F(PlatformServicesTest, ScheduleValuesOfTheWrongTypeAreSkipped) {
    // The two counts are what must still be readable, and line is a fragment of the expected log
    // text. The word GOOD in a file stands for the valid reminder below.
    struct Case {
        const char* file;
        size_t channels, reminders;
        const char* line;
    };
    // It has no title or text, and its channel "c" is not registered in the files that use it, yet
    // it counts as a reminder: the channel check applies when scheduling, not when reading.
    const char* good = R"({"id": 1, "channel": "c", "fireTime": "2030-01-01T10:00:00+00:00"})";
    for (const Case& c : {
             // A bad value costs as little as possible. A channel with an unreadable importance is
             // still counted, and a "channels" value that is no list leaves the reminders
             // readable. The id 99999999999 does not fit a 32-bit integer, so that entry is
             // dropped. In the case with 17 and 5, both bad entries go and the valid one after
             // them stays.
             Case{R"({"channels": [{"id": "c", "importance": "high"}], "notifications": []})", 1, 0,
                  "has an unreadable importance"},
             Case{R"({"channels": "c", "notifications": [GOOD]})", 0, 1, "\"channels\" in"},
             Case{R"({"channels": [], "notifications": {"id": 1}})", 0, 0, "\"notifications\" in"},
             Case{R"({"notifications": [{"id": "one", "fireTime": "2030-01-01T10:00:00+00:00"}, GOOD]})", 0,
                  1, "skipping an unreadable entry"},
             Case{R"({"notifications": [{"id": 99999999999, "fireTime": "2030-01-01T10:00:00+00:00"}]})", 0,
                  0, "skipping an unreadable entry"},
             Case{R"({"notifications": [{"id": 2, "fireTime": 17}, 5, GOOD]})", 0, 1,
                  "skipping an unreadable entry"},
             Case{R"([1, 2])", 0, 0, "is not a readable schedule"},
         }) {
        SCOPED_TRACE(c.file);
        std::string text = c.file;
        // Only the first GOOD is replaced, which is enough because no case has more than one.
        if (auto at = text.find("GOOD"); at != std::string::npos) text.replace(at, 4, good);
        std::ofstream(LocalNotifications::FilePath(), std::ios::trunc) << text;
        LogCapture log;
        // The file was changed behind the service's back, so both counts depend on it reading the
        // file again instead of keeping an earlier copy.
        EXPECT_EQ(LocalNotifications::Channels().size(), c.channels);
        EXPECT_EQ(LocalNotifications::Scheduled().size(), c.reminders);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
    }
}

}  // namespace zr::test
