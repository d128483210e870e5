#pragma once
// The application controller: owns the flow of a run. It starts the game and shows home, the
// chapter menu and the level list, starts levels (always through ActiveGame, which ends in
// PrepareGame and the game controller's SetUp), moves from level to level across chapter
// boundaries, opens premium chapters whose waiting time has run out, and handles the back key.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/LevelData.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace zr {

class GameController;
class GameUI;
class HomeController;
class MenuController;
class LevelButtonManager;
class WinGamePanel;
class GameOverPanel;
class PausePanel;
class ContinuePanel;
class Get3StarController;
class NotiNextChapter;
class NotiBuyChapter;
class NotiComingSoon;
class AdsOffLineController;
class Text;
class RatePanel;

// What is on top; each screen sets Controller::current when it opens and the back key acts on it.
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
    setting
};
const char* ScreenName(screen s);

class Controller : public Component {
    ZR_COMPONENT(Controller)
public:
    static inline Controller* Instance = nullptr;

    static constexpr int TOTAL_MODE = 4;
    static constexpr float LEVEL_WAIT_TIME = 0.2f;
    static constexpr std::array<int, TOTAL_MODE> totalLevelList = {120, 35, 75, 60};
    static constexpr int versionCode = 1;
    // Store and social page addresses (build settings).
    static inline const std::string storeLink = "https://zipline-rescue.example/store/android";
    static inline const std::string storeLink_IOS = "https://zipline-rescue.example/store/ios";
    static inline const std::string storeDeveloperLink = "https://zipline-rescue.example/store/android/maker";
    static inline const std::string storeDeveloper_IOS = "https://zipline-rescue.example/store/ios/maker";
    static inline const std::string fanpageLink = "https://zipline-rescue.example/community";

    // Levels in a family (0 for a value outside the table).
    static int GetTotalLevel(GameMode mode);
    static int GetVersionCode() { return versionCode; }
    // At least three digits: 7 -> "007", 42 -> "042", 120 -> "120".
    static std::string convertLv(int n);
    // Chapter of a normal level (chapters of 12, from 1).
    static int ChapterOf(int level) { return (level - 1) / 12 + 1; }

    // ---- Screens and panels (set in the scene).
    Ref<MenuController> menuController;
    Ref<LevelButtonManager> menuLevelController;
    Ref<HomeController> homeController;
    Ref<GameController> gameController;
    Ref<GameObject> shopPanel, settingPanel, quitPanel, challengeButtonManager, pleaseWaitPanel;
    Ref<RatePanel> ratePanel;
    Ref<GameOverPanel> gameOverPanel;
    Ref<WinGamePanel> winGamePanel;
    Ref<PausePanel> pausePanel;
    Ref<GameUI> gameUI;
    Ref<GameObject> messagePanel;
    Ref<NotiNextChapter> notiNextChapter;
    Ref<NotiBuyChapter> notiBuyChapter;
    Ref<NotiComingSoon> notiComingSoon;
    Ref<ContinuePanel> continuePanel;
    Ref<AdsOffLineController> adsOffLineController;
    Ref<Get3StarController> get3StarPanel;
    Ref<GameObject> notiNoAdsAvail, restoreSuccess, tutlv1;
    // The top bar: first child the level variant, second the home variant.
    Ref<GameObject> topUI;
    Ref<Text> coinText;
    Ref<GameObject> bannerImg;

    int chapterTotal = 10;
    // The chapter of the level last started.
    int currentChapter = 1;
    screen current = screen::home;
    // Where the last normal level was started from: home or menuchap.
    screen prev = screen::home;
    bool isPausing = false;
    bool canBack = true;
    float timeBack = 0;
    float delayBack = 0.3f;
    // Developer switch: boosters, skip and rewards without advertisements, selection locks open,
    // the level map's key C. Off in the shipped scene; `--dev` turns it on.
    bool isTest = true;
    std::string placePremium;
    // Set once the start-up has reached the home screen (scripts start levels from there).
    bool startedUp = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void visit(FieldVisitor& v) override;

    // ---- Navigation.
    void OnClickButtonHome();
    void OnClickChapterBtn();
    void OnClickPauseButton();
    void PrepareHome(bool toHome);
    void PrepareMenu(bool toMenu);
    void LevelToChap();
    void GameToLevel();
    void ShowBannerImg();
    void HideBannerImg();

    // ---- Levels.
    // Starts a level; callers set the game controller's currentLevel and levelMap first
    // (StartLevel does that for the level buttons, the home play button and scripts).
    void ActiveGame(const LevelDataRef& levelData, bool isReplay);
    void PrepareGame(const LevelDataRef& levelData);
    // Starts a level the way a level button does; `from` is where it was chosen (home or menuchap).
    // False (logged) when the family or the level is not in the catalogue.
    bool StartLevel(GameMode mode, int level, screen from);
    void NextLevel(bool isSkip);
    void Retry();
    int GetStarInChaper(int chapter) const;
    bool IsExistInArray(int value, const std::vector<int>& array);
    // Opens premium chapters whose waiting time has run out.
    void LoadChapter();
    void SetUpPremiumChapter();

    // ---- The three-star offer.
    void OnClick3Star();
    void On3StarRewarded();

    // The top bar shown in its level variant (first child) or its home variant (second child).
    void ShowTopLevelVariant();
    void ShowTopHomeVariant();
    // Shows the stored coins in the top bar.
    void RefreshCoins();

private:
    Coroutine GoHome();
    Coroutine GoChapterMenu();
    Coroutine StartGame(LevelDataRef levelData);
    Coroutine NextFrameThen(std::function<void()> fn);
    void HandleBack();
    bool started_ = false;
};

}  // namespace zr
