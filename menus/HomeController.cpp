/*
 * Drives the home screen: its progress count-up, its top bar and the routes to levels, challenges,
 * settings and shop. OnEnable reads the saved progress into the totals that CountUp animates
 * through ShowProgress, and OnDisable empties the bars again. Normal levels start through
 * StartNormal, which leaves home only when Controller has started the level. levelMax holds the
 * level last offered or asked for, and middlePanel's visibility selects the top bar's variant.
 */
#include "menus/HomeController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "flow/NotiComingSoon.h"
#include "menus/ChallengeButtonManager.h"
#include "menus/Exit.h"
#include "menus/HomeTitle.h"
#include "menus/LevelButtonManager.h"
#include "menus/MessageController.h"
#include "menus/SettingPanel.h"
#include "menus/ShopPanel.h"
#include "menus/VersionUpdate.h"
#include "objects/BackGroundManager.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

// The bar fill's width for a count out of its total (250 units when full), at that height.
void SizeBar(const Ref<RectTransform>& bar, int count, int total, float height) {
    if (!bar) return;
    // A total of 0 gives an empty bar instead of a division by zero; 90 of 360 gives 62.5 units.
    float w = total > 0 ? static_cast<float>(count) * 250.0f / static_cast<float>(total) : 0.0f;
    bar->setSizeDelta({w, height});
}

void ButtonSound() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

}  // namespace

void HomeController::Awake() {}

void HomeController::OnEnable() {
    // The count-up starts again every time home becomes visible.
    totalLevel = LevelCatalogue::GetTotalLevel(GameMode::Normal);
    PrefInfo1* progress = PrefInfo1::Instance();
    totalLevelPass = progress->GetLevelFinished(GameMode::Normal);
    totalStar = 0;
    for (int l = 1; l <= totalLevel; ++l) totalStar += progress->GetStar(l, GameMode::Normal);
    StartCoroutine(CountUp());
}

void HomeController::OnDisable() {
    counting_ = false;
    if (SoundManager::Instance) SoundManager::Instance->StopSFX();
    // Zero of one gives width 0, so the bars are already empty during the half second that CountUp
    // waits after the next enable.
    SizeBar(starBar, 0, 1, 49.5f);
    SizeBar(levelBar, 0, 1, 49.5f);
}

void HomeController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("top", top);
    v.field("middlePanel", middlePanel);
    v.field("playText", playText);
    v.field("titleAnim", titleAnim);
    v.field("settingButton", settingButton);
    v.field("homeButton", homeButton);
    v.field("shopButton", shopButton);
    v.field("versionUpdate", versionUpdate);
    v.field("fakeBanner", fakeBanner);
    v.field("mainPanel", mainPanel);
    v.field("offset", offset);
    v.field("starBar", starBar);
    v.field("levelBar", levelBar);
    v.field("starText", starText);
    v.field("levelText", levelText);
    v.op("OnClickPlayNowBtn", this, &HomeController::OnClickPlayNowBtn);
    v.op("OnClickChapters", this, &HomeController::OnClickChapters);
    v.op("OpenChallengeTest", this, &HomeController::OpenChallengeTest);
    v.op("OpenChallenge", this, &HomeController::OpenChallenge);
    v.op("OnClickSettingButton", this, &HomeController::OnClickSettingButton);
    v.op("OnClickShopBtn", this, &HomeController::OnClickShopBtn);
    v.op("OpenStore", this, &HomeController::OpenStore);
}

int HomeController::NextLevelToPlay() {
    int current = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal);
    int last = LevelCatalogue::GetTotalLevel(GameMode::Normal);
    // Play stays within the controller's chapters: 10 chapters of twelve levels cap it at 120 even
    // when the catalogue holds more.
    if (Controller* app = Controller::Instance)
        last = std::min(last, app->chapterTotal * LevelCatalogue::kChapterSize);
    // The saturating add keeps a huge saved level from overflowing, and max(1, last) keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow. With last
    // 120, a current level of 45 gives 46, and 120 stays 120.
    return std::clamp(SaturatingAdd(current, 1), 1, std::max(1, last));
}

void HomeController::SetUp() {
    if (titleAnim) {
        titleAnim->SetAnimation("homeUI", true);
        titleAnim->AddAnimation("homeUILoop", true, 0);
    }
    ScreenStack::Open(this, screen::home, [this] { OnBack(); });
    // The banner area: the main panel makes room for the banner while one shows.
    if (MasterControl::Instance && MasterControl::Instance->isBannerShown())
        OnShowBanner();
    else
        OnHideBanner();
    levelMax = NextLevelToPlay();
    LanguageComponent::Show(playText.get(), {"level_n", "LEVEL {0}", {std::to_string(levelMax)}});
    // Puts back what OnClickSettingButton and OnClickShopBtn switch: the middle panel, and the
    // settings button in place of the home button.
    SetShown(shopButton, true);
    SetShown(settingButton, true);
    SetShown(homeButton, false);
    SetShown(middlePanel, true);
    if (versionUpdate) versionUpdate->UpdateVersion(PrefKeys::Version.Get());
}

void HomeController::Show() {
    // Activation comes before displayTop, which tests middlePanel in the hierarchy: under an
    // inactive parent it would count as hidden and the level variant would be chosen.
    gameObject()->SetActive(true);
    if (top) top->SetActive(true);
    displayTop();
    if (BackGroundManager* bg = BackGroundManager::instance) bg->EnableEventBg();
}

void HomeController::Hide() {
    StartCoroutine(HideNextFrame());
}

Coroutine HomeController::HideNextFrame() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
}

void HomeController::HideTop() {
    if (top) top->SetActive(false);
}

void HomeController::displayTop() {
    Controller* app = Controller::Instance;
    if (!app || !app->topUI) return;
    app->topUI->SetActive(true);
    if (middlePanel && middlePanel->activeInHierarchy())
        app->ShowTopHomeVariant();
    else
        app->ShowTopLevelVariant();
}

void HomeController::OnShowBanner() {
    SetShown(fakeBanner, false);
    if (mainPanel) mainPanel->setAnchoredPosition({0, 0});
}

// fakeBanner stands in while no banner shows, and the main panel moves by -offset: an offset of 60
// puts its anchored y at -60. OnShowBanner sets it back to 0.
void HomeController::OnHideBanner() {
    SetShown(fakeBanner, true);
    if (mainPanel) mainPanel->setAnchoredPosition({0, static_cast<float>(-offset)});
}

// Each level is worth up to three stars, so 120 levels make the star total 360. Bars and texts
// take the same counts and stay in step.
void HomeController::ShowProgress(int stars, int levels) {
    shownStars_ = stars;
    shownLevels_ = levels;
    SizeBar(starBar, stars, 3 * totalLevel, 39);
    SizeBar(levelBar, levels, totalLevel, 39);
    LanguageComponent::Show(
        starText.get(),
        {"home_stars", "STAR: {0}/{1}", {std::to_string(stars), std::to_string(3 * totalLevel)}});
    LanguageComponent::Show(
        levelText.get(),
        {"home_levels", "LEVEL: {0}/{1}", {std::to_string(levels), std::to_string(totalLevel)}});
}

Coroutine HomeController::CountUp() {
    counting_ = true;
    co_await WaitForSecondsRealtime{0.5f};
    // s and v hold what is left to count, stars and levels what is shown. Each pass takes off 9
    // stars and 3 levels, and a count that runs out shows its exact total. With 20 stars and 8
    // levels the frames show 9 and 3, 18 and 6, then 20 and 8, and the next pass ends the loop.
    // The longer count decides the length; with both at zero the loop ends at once.
    int s = totalStar, v = totalLevelPass;
    int stars = 0, levels = 0;
    ShowProgress(0, 0);
    while (true) {
        if (s > 0)
            s -= 9;
        else if (v <= 0)
            break;
        if (v > 0) v -= 3;
        stars = s > 0 ? std::min(stars + 9, totalStar) : totalStar;
        levels = v > 0 ? std::min(levels + 3, totalLevelPass) : totalLevelPass;
        ShowProgress(stars, levels);
        co_await NextFrame{};
    }
    ShowProgress(totalStar, totalLevelPass);
    counting_ = false;
}

void HomeController::StartNormal(int level) {
    Controller* app = Controller::Instance;
    if (!app) return;
    levelMax = level;
    HideTop();
    // Play now from the challenge screen's message leaves that screen too.
    if (ChallengeButtonManager* cards = ChallengeButtonManager::instance)
        cards->gameObject()->SetActive(false);
    // Home is deactivated only after StartLevel succeeds, so a refusal leaves its object active.
    if (!app->StartLevel(GameMode::Normal, level, app->prev)) {
        Log::Warning("GAME: level ", level, " could not start; home stays");
        return;
    }
    gameObject()->SetActive(false);
}

void HomeController::OnClickPlayNowBtn() {
    ButtonSound();
    Controller* app = Controller::Instance;
    if (!app) return;
    levelMax = NextLevelToPlay();
    int c = LevelCatalogue::ChapterOf(levelMax);
    PrefInfo1* progress = PrefInfo1::Instance();
    // The state is read again after the update, so the premium test below sees the stored result.
    // State 2 leads to this chapter's notice instead of the level, unless the developer switch is
    // on.
    if (progress->GetChapterState(c) == 1) progress->SetChapterState(c);
    if (progress->GetChapterState(c) == 2 && !DevSwitch::IsOn()) {
        gameObject()->SetActive(false);
        app->placePremium = "home";
        if (NotiBuyChapter* notice = NotiBuyChapter::instance) {
            notice->chap = c;
            notice->DisplayOutGame();
            notice->Active();
        }
        return;
    }
    app->prev = screen::home;
    StartNormal(levelMax);
}

// Unlike play now, this caps at the whole normal catalogue rather than at chapterTotal, asks for
// no chapter state and leaves prev as it was.
void HomeController::ActiveLevel() {
    int next = SaturatingAdd(PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal), 1);
    StartNormal(std::clamp(next, 1, LevelCatalogue::GetTotalLevel(GameMode::Normal)));
}

// The result is compared with the current level in normal mode, whichever challenge is asked
// about. Other modes give 0, so no progress is needed.
int HomeController::UnlockThreshold(GameMode mode) {
    switch (mode) {
        case GameMode::Challenge:
            return PrefKeys::HardestLevelUnlock.Get();
        case GameMode::Time:
            return PrefKeys::TimeLevelUnlock.Get();
        case GameMode::Limit:
            return PrefKeys::LimitLevelUnlock.Get();
        default:
            return 0;
    }
}

// With a threshold of 20, a normal level of 19 keeps the mode closed and 20 opens it; the switch
// opens it regardless.
bool HomeController::IsChallengeOpen(GameMode mode) {
    return DevSwitch::IsOn() ||
           PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal) >= UnlockThreshold(mode);
}

void HomeController::PlayChallenge(GameMode mode) {
    Controller* app = Controller::Instance;
    if (!app) return;
    if (!IsChallengeOpen(mode)) {
        MessageController* popup = MessageController::Shared();
        if (!popup) return;
        TextKey title = mode == GameMode::Challenge ? TextKey{"challenge_hardest", "HARDEST CHALLENGE"}
                        : mode == GameMode::Time    ? TextKey{"challenge_time", "HURRY UP! CHALLENGE"}
                                                    : TextKey{"challenge_limit", "LIMIT CHALLENGE"};
        popup->SetUp(title,
                     {"challenge_locked",
                      "FINISH {0} LEVELS IN NORMAL MODE\nTO PLAY THIS MODE",
                      {std::to_string(UnlockThreshold(mode))}},
                     true);
        return;
    }
    if (ChallengeButtonManager* cards = ChallengeButtonManager::instance) cards->Hide();
    // Progress here is the mode's own, not the normal one. With 50 levels in the mode, 49 gives
    // level 50 and starts it, while 50 gives 51 and brings up the coming-soon notice.
    levelMax = SaturatingAdd(PrefInfo1::Instance()->GetCurrentLevel(mode), 1);
    if (levelMax > LevelCatalogue::GetTotalLevel(mode)) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
        if (NotiComingSoon::instance) NotiComingSoon::instance->SetUp(mode);
        return;
    }
    HideTop();
    if (app->StartLevel(mode, levelMax, screen::home)) gameObject()->SetActive(false);
}

void HomeController::OnClickChapters() {
    ButtonSound();
    if (Controller::Instance) Controller::Instance->OnClickChapterBtn();
}

// Closes the level grid if it is on, then swaps home for the cards, whose Show sets the top bar
// itself.
void HomeController::OpenChallengeTest() {
    ButtonSound();
    if (LevelButtonManager* grid = LevelButtonManager::instance; grid && grid->gameObject()->activeSelf())
        grid->Deactive();
    gameObject()->SetActive(false);
    if (ChallengeButtonManager* cards = ChallengeButtonManager::instance) cards->Show();
}

void HomeController::OpenChallenge() {
    ButtonSound();
    if (MessageController* popup = MessageController::Shared())
        popup->SetUp({"oops", "OOPS!"}, {"feature_coming_soon", "This feature is coming soon!!!"});
}

void HomeController::OnClickSettingButton() {
    Controller* app = Controller::Instance;
    // The panel is looked up before anything is switched, so without one home stays as it was.
    SettingPanel* panel =
        app && app->settingPanel ? app->settingPanel->GetComponent<SettingPanel>() : nullptr;
    if (!panel) {
        Log::Warning("UI: no settings panel in the scene");
        return;
    }
    SetShown(middlePanel, false);
    SetShown(homeButton, true);
    SetShown(settingButton, false);
    panel->Active();
}

void HomeController::OnClickShopBtn() {
    Controller* app = Controller::Instance;
    ShopPanel* shop = app && app->shopPanel ? app->shopPanel->GetComponent<ShopPanel>() : nullptr;
    if (!shop) {
        Log::Warning("UI: no shop in the scene");
        return;
    }
    // The order matters: with middlePanel hidden first, displayTop picks the level variant.
    SetShown(middlePanel, false);
    displayTop();
    shop->Init();
}

void HomeController::OpenStore() {
    if (MasterControl::Instance) MasterControl::Instance->OpenURL(Controller::storeDeveloperLink);
}

void HomeController::OnBack() {
    // The quit dialog, when the scene has one.
    Controller* app = Controller::Instance;
    // The dialog's SetUp registers its own back action, so the next back closes it.
    if (Exit* dialog = app && app->quitPanel ? app->quitPanel->GetComponent<Exit>() : nullptr)
        dialog->SetUp();
}

ZR_REGISTER_COMPONENT(HomeController);

}  // namespace zr
