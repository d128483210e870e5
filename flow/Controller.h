#pragma once
// The application controller: start-up and the glue between the screens. It starts the game and
// shows home, the chapter menu and the level list, starts levels (always through ActiveGame,
// which ends in PrepareGame and the game controller's SetUp), leaves a level for home or the
// level list, and hands the back key to the top screen of the screen stack. Moving from level to
// level across chapters and the premium chapters' timed opening are ChapterProgression's.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/LevelData.h"
#include "services/ScreenStack.h"
#include "services/StoreLinks.h"

namespace zr {

class GameController;
class HomeController;
class MenuController;
class LevelButtonManager;
class Text;

class Controller : public SingleInstance<Controller> {
    ZR_COMPONENT(Controller)
public:
    ZR_INSTANCE_NAME(Instance)

    static constexpr int versionCode = 1;
    // Store and social page addresses (build settings).
    static inline const std::string storeLink = StoreLinks::kStore;
    static inline const std::string storeLink_IOS = StoreLinks::kStoreIOS;
    static inline const std::string storeDeveloperLink = StoreLinks::kStoreDeveloper;
    static inline const std::string storeDeveloper_IOS = StoreLinks::kStoreDeveloperIOS;
    static inline const std::string fanpageLink = StoreLinks::kFanpage;
    static int GetVersionCode() { return versionCode; }

    // ---- Set in the scene.
    Ref<MenuController> menuController;
    Ref<LevelButtonManager> menuLevelController;
    Ref<HomeController> homeController;
    Ref<GameController> gameController;
    Ref<GameObject> shopPanel, settingPanel, quitPanel, challengeButtonManager, pleaseWaitPanel;
    Ref<GameObject> messagePanel, notiNoAdsAvail, restoreSuccess, tutlv1;
    // The top bar: first child the level variant, second the home variant.
    Ref<GameObject> topUI;
    Ref<Text> coinText;
    Ref<GameObject> bannerImg;

    int chapterTotal = 10;
    // The chapter of the level last started.
    int currentChapter = 1;
    // Where the last normal level was started from: home or menuchap.
    screen prev = screen::home;
    bool isPausing = false;
    // The back key: off while false, and held off for delayBack real seconds after each press.
    bool canBack = true;
    float timeBack = 0;
    float delayBack = 0.3f;
    // The developer switch's scene value (the switch itself is DevSwitch): boosters, skip and
    // rewards without advertisements, selection locks open, the level map's key C.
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
    // Goes home: the level in play (if any) stops first, every screen above home closes.
    void OnClickButtonHome();
    void OnClickChapterBtn();
    void OnClickPauseButton();
    void PrepareHome(bool toHome);
    void PrepareMenu(bool toMenu);
    void LevelToChap();
    // Leaves the level in play for the level list it was chosen from, or home.
    void GameToLevel();
    void ShowBannerImg();
    // The back key's action of the screens whose back key goes home (the end-of-chapter notices).
    static ScreenStack::BackAction HomeAction();
    void HideBannerImg();

    // ---- Levels.
    void ActiveGame(const LevelDataRef& levelData, bool isReplay);
    void PrepareGame(const LevelDataRef& levelData);
    // Starts a level the way a level button does; `from` is where it was chosen (home or menuchap).
    // False (logged) when the family or the level is not in the catalogue.
    bool StartLevel(GameMode mode, int level, screen from);
    // The same for a record the catalogue does not hold (a level of the player's own).
    bool StartRecord(const LevelDataRef& record, screen from);
    // A level to start as soon as the home screen is up (a level file opened from the command
    // line); taken once.
    static inline LevelDataRef startOnHome;
    // After a win or a skip: ChapterProgression's next step.
    void NextLevel(bool isSkip);
    void Retry();

    // The top bar shown in its level variant (first child) or its home variant (second child),
    // each with the stored coin total.
    void ShowTopLevelVariant();
    void ShowTopHomeVariant();
    void RefreshCoins();

private:
    // What the advertisement facade borrows from the flow: the play guard, the banner area and
    // the message popup.
    void LendToAds();
    Coroutine GoHome();
    Coroutine GoChapterMenu();
    void HandleBack();
    bool started_ = false;
};

}  // namespace zr
