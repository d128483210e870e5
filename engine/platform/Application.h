#pragma once
// What the game asks of the platform about itself: its version, identifier, product name and
// the operating system; opening a web link in the desktop's browser; and quitting, with the
// move-to-background fallback when the platform refuses to exit.

#include <functional>
#include <string>

namespace zr {

class Application {
public:
    // The version text ("1.0.0"); SetVersion overrides it (builds, tests).
    static std::string version();
    static void SetVersion(const std::string& version);
    // The package identifier ("com.ziplinerescue.game"); also the notification channel id.
    static std::string identifier();
    static std::string productName();
    // The operating system's name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
    static std::string operatingSystem();

    // Opens an http or https link with the desktop's opener (no shell involved). Other schemes
    // and malformed links are refused with a log line. True when the opener accepted it.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests, other platforms); null restores the desktop's.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Asks the platform to exit. When that request fails it logs, moves the application to the
    // background and marks it finished; either way quitRequested() turns true.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
    // The exit request (true when accepted) and the move to the background; null restores the
    // desktop's (an SDL quit event; minimising the focused window).
    static void SetQuitHandler(std::function<bool()> handler);
    static void SetBackgroundHandler(std::function<void()> handler);
};

}  // namespace zr
