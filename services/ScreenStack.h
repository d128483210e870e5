#pragma once
// The screens on show, in the order they opened, each with what the back key does on it. A
// screen (panel, menu, popup, the level itself) opens with one call and closes with one call, or
// simply by being hidden: a screen whose object is hidden or gone drops off. The back key goes
// to the top screen. Main thread only.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace zr {

// What a screen is, for the back key's table, the analytics and the scripts.
enum class screen {
    shop,
    home,
    menuchap,
    menulevel,
    game,
    pause,
    gameover,
    win,
    quit,
    endchapter,
    message,
    get3star,
    adsOffLine,
    setting,
    // One of our own full-screen advertisements.
    ads
};
inline constexpr int kScreenCount = 15;
// "shop", "home", ... as the enumeration spells them; "unknown" outside it.
const char* ScreenName(screen s);
// The screen named by text; false when none is.
bool ParseScreen(const std::string& text, screen& out);

class ScreenStack {
public:
    using BackAction = std::function<void()>;

    // Puts owner's screen on top with its back-key action; a screen already open moves to the
    // top and takes the new id and action. A null action makes the back key do nothing there.
    static void Open(Component* owner, screen id, BackAction onBack);
    // Takes owner's screen off, wherever it stands; nothing when it is not open.
    static void Close(const Component* owner);
    static bool IsOpen(const Component* owner);
    // The top screen; home when none is open.
    static screen Top();
    // The back key: runs the top screen's action. False when no screen is open.
    static bool Back();
    // The open screens, bottom first.
    static std::vector<screen> Screens();
    // Hides every open screen's object, top first, and forgets them (going home).
    static void HideAll();
    // Forgets every screen (a fresh scene).
    static void Clear();

private:
    struct Entry {
        Ref<Component> owner;
        screen id;
        BackAction onBack;
    };
    static std::vector<Entry>& Entries();
    // Drops screens whose owner is gone or hidden.
    static void Prune();
};

}  // namespace zr
