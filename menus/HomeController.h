#pragma once
// The home screen: the next normal level to play, the animated title, the progress panel that
// counts up the stars and finished levels, play now (with its chapter checks), the entries to
// the chapters and the challenges, and the two ways a normal level starts from outside the
// level grid: play now and the plain start of the next level the chapter notices use.

#include "core/ICleanable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/GameMode.h"
#include "services/LevelData.h"

namespace zr {

class HomeTitle;
class RectTransform;
class Text;
class VersionUpdate;

class HomeController : public SingleInstance<HomeController>, public ICleanable {
    ZR_COMPONENT(HomeController)
public:
    ZR_INSTANCE_NAME(instance)
    // The level play now or a challenge starts, and its record.
    int levelMax = 1;
    LevelDataRef levelData1;
    // ---- Set in the prefab.
    // The title part (hidden while a level plays) and the middle panel (the entry buttons).
    Ref<GameObject> top;
    Ref<GameObject> middlePanel;
    Ref<Text> playText;
    Ref<HomeTitle> titleAnim;
    // Shop and settings entries (the home button shows while the settings are open).
    Ref<GameObject> settingButton, homeButton, shopButton;
    // The update notice.
    Ref<VersionUpdate> versionUpdate;
    // The fake banner placeholder and the panel that moves with the banner, `offset` units.
    Ref<GameObject> fakeBanner;
    Ref<RectTransform> mainPanel;
    int offset = 100;
    // The progress panel: bar fills (their width is the count) and texts.
    Ref<RectTransform> starBar, levelBar;
    Ref<Text> starText, levelText;
    // What the progress panel counts up to (set each time home shows).
    int totalLevel = 120, totalStar = 0, totalLevelPass = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void visit(FieldVisitor& v) override;
    void Clean() override {}
    // Prepares home each time the application shows it.
    void SetUp();
    void Show();
    void Active() { Show(); }
    // Hides home on the next frame.
    void Hide();
    void HideTop();
    // The top bar's variant: the home variant while the middle panel shows, else the level one.
    void displayTop();
    void OnShowBanner();
    void OnHideBanner();

    // The next normal level to play: the stored current level + 1, at most the family's last.
    static int NextLevelToPlay();
    // Play now: the next normal level, opening its chapter when it is merely locked and showing
    // the premium notice when it is premium-locked.
    void OnClickPlayNowBtn();
    // Starts the next normal level without chapter checks (the chapter notices).
    void ActiveLevel();
    // Starts the next level of a challenge family, or says why it is locked.
    void PlayChallenge(GameMode mode);
    void OnClickChapters();
    void OpenChallengeTest();
    void OpenChallenge();
    void OnClickSettingButton();
    void OnClickShopBtn();
    void OpenStore();
    void OnBack();

    // Finished normal levels a family needs before it opens (its remote threshold).
    static int UnlockThreshold(GameMode mode);
    // True when the family's challenge may be played now.
    static bool IsChallengeOpen(GameMode mode);
    // The shown counts of the progress panel (what a player reads now).
    int shownStars() const { return shownStars_; }
    int shownLevels() const { return shownLevels_; }
    bool isCounting() const { return counting_; }

private:
    Coroutine CountUp();
    Coroutine HideNextFrame();
    void ShowProgress(int stars, int levels);
    void StartNormal(int level);
    int shownStars_ = 0, shownLevels_ = 0;
    bool counting_ = false;
};

}  // namespace zr
