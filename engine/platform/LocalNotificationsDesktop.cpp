// The desktop's notification service through libnotify (D-Bus underneath). It is opened on the
// first notification, not at start-up, so a run that never leaves the game never touches the bus;
// a session without a notification service answers with an error, which the caller logs.

#include <libnotify/notify.h>

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"

namespace zr {

bool ShowOnDesktop(const LocalNotification& n, std::string& why) {
    static bool opened = notify_init(Application::productName().c_str());
    if (!opened) {
        why = "the notification library did not start";
        return false;
    }
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    if (!note) {
        why = "no notification could be made";
        return false;
    }
    GError* error = nullptr;
    bool ok = notify_notification_show(note, &error);
    if (!ok) {
        why = error && error->message ? error->message : "the service refused it";
        if (error) g_error_free(error);
    }
    g_object_unref(G_OBJECT(note));
    return ok;
}

}  // namespace zr
