/*
 * Turns a button's name into one call on a screen. At start-up each row of the table is registered
 * as a component type of its own, whose factory makes a ButtonAction carrying the row's name. A
 * press reaches Action through DoActive in the base class; Action looks the name up again and runs
 * the row's function. The name stored in the action field is thus the only link between a button
 * and its row, and registration, type check and lookup all depend on it.
 */
#include "menus/ButtonAction.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "flow/GameOverPanel.h"
#include "flow/PausePanel.h"
#include "flow/WinGamePanel.h"
#include "menus/HomeController.h"
#include "menus/LevelButtonManager.h"
#include "menus/SettingPanel.h"

// Each row's action finds its screen the way the button's own class did: the panel above the
// button, or the one instance the game keeps. The rows are registered as component types from
// the table itself, so adding a button is adding a row.

namespace zr {

namespace {

// The panel component T above the button, or the one instance the game keeps.
template <class T>
T* Owner(ButtonAnim& b) {
    // The parent comes first, so a button inside a panel acts on that very panel even if instance
    // points to another. The result may still be null, which is why each row tests it.
    T* found = b.GetComponentInParent<T>();
    return found ? found : T::instance;
}

// Lambdas without captures convert to this plain function pointer, which lets the table be
// constexpr; a row gets what it needs from the button passed in.
struct Row {
    const char* name;
    void (*act)(ButtonAnim&);
};

// Names must be unique, since FindRow stops at the first match and a second row of the same name
// would never run. The first seven rows ignore the button and use a global controller; those after
// them look for their panel through Owner. The last three rows do nothing, yet they must stay:
// without them their names would be unknown, and each press would log a warning.
constexpr std::array kFamily = {
    Row{"ButtonPlayNow",
        [](ButtonAnim&) {
            if (HomeController::instance) HomeController::instance->OnClickPlayNowBtn();
        }},
    Row{"SelectChapter",
        [](ButtonAnim&) {
            if (Controller::Instance) Controller::Instance->OnClickChapterBtn();
        }},
    Row{"Setting",
        [](ButtonAnim&) {
            if (HomeController::instance) HomeController::instance->OnClickSettingButton();
        }},
    Row{"ShopBtn",
        [](ButtonAnim&) {
            if (HomeController::instance) HomeController::instance->OnClickShopBtn();
        }},
    Row{"Home",
        [](ButtonAnim&) {
            if (Controller::Instance) Controller::Instance->OnClickButtonHome();
        }},
    Row{"PauseButton",
        [](ButtonAnim&) {
            if (Controller::Instance) Controller::Instance->OnClickPauseButton();
        }},
    Row{"ReplayIG",
        [](ButtonAnim&) {
            if (Controller::Instance) Controller::Instance->Retry();
        }},
    Row{"HomePause",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->MoveToHome();
        }},
    Row{"Continue",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->OnClickContinueButton();
        }},
    Row{"MusicOnPause",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->OnClickMusicOnButton();
        }},
    Row{"MusicOffPause",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->OnClickMusicOffButton();
        }},
    Row{"SoundOnPause",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->OnClickSoundOnButton();
        }},
    Row{"SoundOffPause",
        [](ButtonAnim& b) {
            if (PausePanel* p = Owner<PausePanel>(b)) p->OnClickSoundOffButton();
        }},
    Row{"ReplayBtn",
        [](ButtonAnim& b) {
            if (GameOverPanel* p = Owner<GameOverPanel>(b)) p->OnClickReplayButton();
        }},
    Row{"SkipButton",
        [](ButtonAnim& b) {
            if (GameOverPanel* p = Owner<GameOverPanel>(b)) p->OnClickSkipButton();
        }},
    Row{"ReplayWinGame",
        [](ButtonAnim& b) {
            if (WinGamePanel* p = Owner<WinGamePanel>(b)) p->OnClickReplayButton();
        }},
    Row{"NextLevelWin",
        [](ButtonAnim& b) {
            if (WinGamePanel* p = Owner<WinGamePanel>(b)) p->OnNextLevelButton();
        }},
    Row{"X2Coin",
        [](ButtonAnim& b) {
            if (WinGamePanel* p = Owner<WinGamePanel>(b)) p->OnClickX2CoinButton();
        }},
    Row{"NextChapter",
        [](ButtonAnim& b) {
            if (LevelButtonManager* p = Owner<LevelButtonManager>(b)) p->NextChapter();
        }},
    Row{"PreviousChapter",
        [](ButtonAnim& b) {
            if (LevelButtonManager* p = Owner<LevelButtonManager>(b)) p->Previoushapter();
        }},
    Row{"MusicOnSetting",
        [](ButtonAnim& b) {
            if (SettingPanel* p = Owner<SettingPanel>(b)) p->OnClickMusicOnButton();
        }},
    Row{"MusicOffSetting",
        [](ButtonAnim& b) {
            if (SettingPanel* p = Owner<SettingPanel>(b)) p->OnClickMusicOffButton();
        }},
    Row{"SoundOnSetting",
        [](ButtonAnim& b) {
            if (SettingPanel* p = Owner<SettingPanel>(b)) p->OnClickSoundOnButton();
        }},
    Row{"SoundOffSetting",
        [](ButtonAnim& b) {
            if (SettingPanel* p = Owner<SettingPanel>(b)) p->OnClickSoundOffButton();
        }},
    Row{"Fanpage",
        [](ButtonAnim& b) {
            if (SettingPanel* p = Owner<SettingPanel>(b)) p->OnClickFanpageButton();
        }},
    // The cloud button's sign-in is bound on its own; these only animate.
    Row{"Cloud", [](ButtonAnim&) {}},
    Row{"NotiOnSetting", [](ButtonAnim&) {}},
    Row{"NotiOffSetting", [](ButtonAnim&) {}},
};

// The match is exact, case included. The returned pointer goes into the constant table, so it
// stays valid for the whole run.
const Row* FindRow(const std::string& name) {
    for (const Row& r : kFamily)
        if (name == r.name) return &r;
    return nullptr;
}

// The row index is a template argument because the registry is given a plain function here: every
// row needs its own function, with no captured state to tell the rows apart.
template <size_t I>
std::unique_ptr<Component> Create() {
    auto b = std::make_unique<ButtonAction>();
    b->action = kFamily[I].name;
    return b;
}

// All rows share one C++ class, so the cast alone cannot tell them apart. A ButtonAction whose
// action is "Home" counts as "Home" and not as "Continue".
template <size_t I>
bool IsA(const Component* c) {
    auto* b = dynamic_cast<const ButtonAction*>(c);
    return b && b->action == kFamily[I].name;
}

// The fold expands to one Register call per row, in table order. It returns true only so that a
// static variable can be initialised with it.
template <size_t... I>
bool RegisterRows(std::index_sequence<I...>) {
    (ComponentRegistry::Register({kFamily[I].name, &Create<I>, &IsA<I>}), ...);
    return true;
}

}  // namespace

ZR_REGISTER_COMPONENT(ButtonAction);
// Initialising this variable runs the registration; nothing reads its value. The table is
// constexpr, so it is ready by then whatever the order of start-up.
static const bool zr_registered_family [[maybe_unused]] =
    RegisterRows(std::make_index_sequence<kFamily.size()>{});

void ButtonAction::visit(FieldVisitor& v) {
    ButtonAnim::visit(v);
    v.field("action", action);
}

bool ButtonAction::IsKnown(const std::string& name) {
    return FindRow(name) != nullptr;
}

void ButtonAction::Action() {
    // The flag is set only around the call, so a nested press of this button returns here while
    // later presses work. DoActive still clears the animation flag after a nested press.
    if (running_) return;
    const Row* row = FindRow(action);
    if (!row) {
        Log::Warning("UI: the button ", gameObject()->path(), " has no action \"", action, "\"");
        return;
    }
    running_ = true;
    row->act(*this);
    running_ = false;
}

}  // namespace zr
