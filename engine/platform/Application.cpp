/*
 * Answers questions about the application and passes link, quit and background requests to the
 * platform. Handlers set by the platform layer take precedence; where none is set, the SDL desktop
 * functions do the work. Handlers, version and quit flag share one State object, so a handler has
 * to be installed before the request it should serve.
 */
#include "engine/platform/Application.h"
#include "engine/base/AsciiCase.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace zr {
namespace {
// Keep in step with the project version in CMakeLists.txt.
constexpr const char* kVersion = "1.0.0";

struct State {
    std::string version = kVersion;
    std::function<bool(const std::string&)> opener;
    std::function<bool()> quit;
    std::function<void()> background;
    bool quitRequested = false;
};
// Built on first use, so it also works when called from another file's static initialiser.
State& S() {
    static State s;
    return s;
}

bool IsWebLink(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    const std::string scheme = AsciiLower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() == sep + 3 || url[sep + 3] == '/') return false;
    // The cast matters where char is signed: UTF-8 bytes would be negative there and be refused as
    // control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool DesktopOpen(const std::string& url) {
    // SDL starts the desktop's opener program directly with the link as its only argument.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("DEVICE: the desktop could not open ", url, ": ", SDL_GetError());
    return false;
}

bool DesktopQuit() {
    // Without the event subsystem no loop can receive the request; false sends Quit to its
    // background fallback.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event e{};
    e.type = SDL_QUIT;
    // SDL returns 1 only when the event was queued; 0 means a filter dropped it. The application
    // ends later, when its loop handles the event.
    return SDL_PushEvent(&e) == 1;
}

void DesktopBackground() {
    // With no focused window this does nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetKeyboardFocus()) SDL_MinimizeWindow(w);
}
}  // namespace

std::string Application::version() {
    return S().version;
}
void Application::SetVersion(const std::string& version) {
    // An empty string brings back the built-in version.
    S().version = version.empty() ? kVersion : version;
}
std::string Application::identifier() {
    return "com.ziplinerescue.game";
}
std::string Application::productName() {
    return "Zipline Rescue";
}

std::string Application::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return SDL_GetPlatform();
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("DEVICE: refused to open \"", url, "\" (only http and https links)");
        return false;
    }
    Log::Info("DEVICE: opening ", url);
    return S().opener ? S().opener(url) : DesktopOpen(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    S().opener = std::move(opener);
}

void Application::Quit() {
    State& s = S();
    // Set before the handler runs, so the handler can already see it. It stays set even when the
    // request is refused, until ClearQuitRequest.
    s.quitRequested = true;
    bool accepted = s.quit ? s.quit() : DesktopQuit();
    if (accepted) return;
    Log::Warning("DEVICE: the platform did not accept the quit request; moving to the background");
    if (s.background)
        s.background();
    else
        DesktopBackground();
}

bool Application::quitRequested() {
    return S().quitRequested;
}
void Application::ClearQuitRequest() {
    S().quitRequested = false;
}
// The handler returns true when it accepts the request; an empty one restores the SDL default.
void Application::SetQuitHandler(std::function<bool()> handler) {
    S().quit = std::move(handler);
}
void Application::SetBackgroundHandler(std::function<void()> handler) {
    S().background = std::move(handler);
}

}  // namespace zr
