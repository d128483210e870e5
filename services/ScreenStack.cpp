/*
 * Keeps one shared list of open screens, the last entry being the top, and routes the back key to
 * it. Top, Back, IsOpen and Screens prune hidden or destroyed owners first, so a screen hidden
 * during such a call must be opened again to return.
 */
#include "services/ScreenStack.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"

namespace zr {
namespace {
// Indexed by the enumerator's value, so the order must follow the screen enumeration.
constexpr const char* kNames[kScreenCount] = {"shop",    "home",     "menuchap",   "menulevel", "game",
                                              "pause",   "gameover", "win",        "quit",      "endchapter",
                                              "message", "get3star", "adsOffLine", "setting",   "ads"};
}  // namespace

const char* ScreenName(screen s) {
    int i = static_cast<int>(s);
    return i >= 0 && i < kScreenCount ? kNames[i] : "unknown";
}

bool ParseScreen(const std::string& text, screen& out) {
    for (int i = 0; i < kScreenCount; ++i)
        if (text == kNames[i]) {
            out = static_cast<screen>(i);
            return true;
        }
    return false;
}

std::vector<ScreenStack::Entry>& ScreenStack::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void ScreenStack::Prune() {
    std::erase_if(Entries(),
                  [](const Entry& e) { return !e.owner || !e.owner->gameObject()->activeInHierarchy(); });
}

// Closing first keeps one entry per owner: with A, B open, opening A again gives B, A.
void ScreenStack::Open(Component* owner, screen id, BackAction onBack) {
    if (!owner) return;
    Close(owner);
    Entries().push_back({Ref<Component>(owner), id, std::move(onBack)});
}

void ScreenStack::Close(const Component* owner) {
    std::erase_if(Entries(), [owner](const Entry& e) { return !e.owner || e.owner.get() == owner; });
}

bool ScreenStack::IsOpen(const Component* owner) {
    Prune();
    return std::any_of(Entries().begin(), Entries().end(),
                       [owner](const Entry& e) { return e.owner.get() == owner; });
}

screen ScreenStack::Top() {
    Prune();
    return Entries().empty() ? screen::home : Entries().back().id;
}

bool ScreenStack::Back() {
    Prune();
    if (Entries().empty()) return false;
    // The action may open and close screens: run a copy.
    BackAction action = Entries().back().onBack;
    if (action) action();
    // True even for a null action; the entry stays until something closes or hides the screen.
    return true;
}

std::vector<screen> ScreenStack::Screens() {
    Prune();
    std::vector<screen> out;
    for (const Entry& e : Entries()) out.push_back(e.id);
    return out;
}

void ScreenStack::HideAll() {
    // The list is emptied before any object is hidden, so code that runs on hiding may call Open
    // or Close without disturbing this loop.
    std::vector<Entry> open = std::move(Entries());
    Entries().clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->owner) it->owner->gameObject()->SetActive(false);
}

void ScreenStack::Clear() {
    Entries().clear();
}

}  // namespace zr
