// The texts are keys of the language files, looked up in the language in force when the game is
// left; the two titles likewise. Random draws go through the game's seeded generator, so a script
// that leaves the game schedules the same reminders on every run.

#include "services/LocalNotificationManager.h"

#include <exception>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "services/LanguageManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(LocalNotificationManager);

namespace {

// The English wording behind each key, for a language file that lacks it.
std::string Text(const std::string& key) {
    static const std::map<std::string, std::string> english = {
        {"reminder_title_play", "Let's play!"},
        {"reminder_title_go", "Let's go!!"},
        {"reminder_1", "People are waiting on the rooftops. Come and save them!"},
        {"reminder_2", "A new rescue is ready. Grab your rope!"},
        {"reminder_3", "The fire is spreading! Your hero is needed."},
        {"reminder_4", "Your stars are waiting for you."},
        {"reminder_5", "Can you save everyone this time?"},
        {"reminder_6", "New skins are waiting in the shop."},
        {"reminder_7", "Beat the clock in the timed challenge!"},
        {"reminder_8", "We miss you! One more rescue?"},
    };
    auto it = english.find(key);
    // A key with neither a translation nor English wording above is shown as the key itself.
    return LanguageManager::Localize(key, it != english.end() ? it->second : key);
}

// Old systems cannot draw the decorations.
bool SystemDrawsEmoji() {
    const std::string os = Application::operatingSystem();
    for (const char* old : {"4.0", "4.1", "4.2", "4.3", "4.4", "5.0", "5.1", "5.2"})
        if (os.find(old) != std::string::npos) return false;
    return true;
}

}  // namespace

void LocalNotificationManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("notiTexts", notiTexts);
    v.field("isAd", isAd);
}

void LocalNotificationManager::Start() {
    if (!isTheInstance() || channelDone_) return;
    // Set before the attempt, so a failed registration is logged once and not tried again by this
    // component.
    channelDone_ = true;
    if (!LocalNotifications::RegisterChannel({Application::identifier(), Application::productName(),
                                              "Generic notifications", NotificationImportance::Default}))
        Log::Warning("NOTIFY: the reminder channel could not be registered");
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    if (!isTheInstance()) return;
    // While isAd is set neither branch below runs: leaving schedules nothing and coming back
    // cancels nothing.
    if (isAd) {
        Log::Info("NOTIFY: an advertisement has not reported back; reminders left as they are");
        return;
    }
    if (paused) {
        SetNotification();
    } else if (!notiTexts.empty()) {
        // Back in the game: the reminders are for a player who is away.
        if (!LocalNotifications::CancelAll()) Log::Warning("NOTIFY: the reminders could not be cancelled");
    }
}

// Moves a reminder that would fall between 0:00 and 9:59 to the hour from 10:00, keeping its
// minutes. Left at 23:30 with a delay of 120, it would fire at 1:30; hour 1 adds (10 - 1) * 60 =
// 540 minutes, giving 10:30.
DateTime LocalNotificationManager::FireTime(const DateTime& now, int delayMinutes) {
    DateTime fire = now.AddSeconds(delayMinutes * 60.0);
    const int hour = fire.hour();
    if (hour >= 0 && hour <= 9) fire = now.AddSeconds((delayMinutes + (10 - hour) * 60) * 60.0);
    return fire;
}

// The clock is read on each call, so every delay counts from the moment of scheduling and not from
// the reminder before it.
bool LocalNotificationManager::Set(int id, int delayMinutes, const std::string& title,
                                   const std::string& text) {
    return LocalNotifications::Schedule(
        {id, Application::identifier(), title, text, FireTime(WallClock::Now(), delayMinutes)});
}

// Replaces the earlier reminders with a new set: cancel first, then build the texts, then
// schedule. The order matters, because cancelling later would also remove the new ones. With no
// keys it returns before cancelling anything.
void LocalNotificationManager::SetNotification() {
    if (notiTexts.empty()) return;
    if (!LocalNotifications::CancelAll())
        Log::Warning("NOTIFY: the earlier reminders could not be cancelled");
    const std::string titles[] = {Text("reminder_title_play"), Text("reminder_title_go")};
    std::vector<std::string> messages;
    // An exception ends the collecting but keeps the messages gathered so far, and the reminders
    // are then drawn from those. If none was gathered, the earlier reminders are already cancelled
    // and no new ones follow.
    try {
        const bool decorate = SystemDrawsEmoji();
        static const char* kDecorations[] = {"\xF0\x9F\x8E\x81", "\xF0\x9F\xA4\xA9", "\xE2\x8F\xB0"};
        for (const std::string& key : notiTexts) {
            std::string m = Text(key);
            // The two decorations are separate draws, so both ends may carry the same one.
            if (decorate) m = kDecorations[Random::Range(0, 3)] + m + kDecorations[Random::Range(0, 3)];
            messages.push_back(std::move(m));
        }
    } catch (const std::exception& e) {
        Log::Error("NOTIFY: the reminder texts stopped at ", messages.size(), ": ", e.what());
    }
    if (messages.empty()) return;
    // One reminder for each key, up to kMaxReminders. The count follows the keys and not the
    // messages collected, and messages are drawn with repetition, so two reminders may carry the
    // same text.
    const int count = std::min<int>(static_cast<int>(notiTexts.size()), kMaxReminders);
    for (int i = 0; i < count; ++i) {
        bool done = false;
        // Each reminder gets two tries, and the second draws its title and message afresh. After
        // two failures the loop gives up, while the reminders already scheduled stay.
        for (int attempt = 0; attempt < 2 && !done; ++attempt)
            done = Set(i, kDelayMinutes[i], titles[Random::Range(0, 2)],
                       messages[static_cast<size_t>(Random::Range(0, static_cast<int>(messages.size())))]);
        if (!done) {
            Log::Warning("NOTIFY: reminder ", i, " could not be scheduled; the rest are not either");
            return;
        }
    }
    Log::Info("NOTIFY: ", count, " reminder(s) scheduled");
}

}  // namespace zr
