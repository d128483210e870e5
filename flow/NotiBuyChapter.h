#pragma once
// The premium chapter notice: shown when the player reaches a premium chapter that is not open.
// The first showing starts the chapter's waiting time (from the remote minute list); the notice
// counts it down in hours, minutes and seconds and opens the chapter at zero, and offers a
// rewarded advertisement that opens it at once. The countdown keeps running in real time while
// the notice is away or the app is in the background.

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "menus/PanelInterface.h"

namespace zr {

class Text;

class NotiBuyChapter : public SingleInstance<NotiBuyChapter, PanelInterface> {
    ZR_COMPONENT(NotiBuyChapter)
public:
    ZR_INSTANCE_NAME(instance)
    // The premium chapter on show (set by whoever opens the notice).
    int chap = 11;
    // ---- Set in the prefab.
    Ref<Text> welcomeChapterTxt, nextChapter, watchTxt, countDownText;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focus) override;

    // Prepares the notice after the last level of the chapter before (the caller shows it).
    void DisplayInGame();
    // Prepares the notice for a player who tries to enter the chapter from home or the menu.
    void DisplayOutGame();
    void Active() override;
    // The watch button: a rewarded advertisement opens the chapter.
    void OnClickWatch();
    // The reward: the chapter opens and the notice closes.
    void OnReward();
    // End of the closing animation: the next normal level starts.
    void ClosePanel() override;
    // Hides the notice.
    void OnClose();
    // The notice's home button.
    void OnClickHome();

    // Seconds left on the countdown on show.
    float totalTime() const { return totalTime_; }
    // "HH:MM:SS" (hours may have more digits) of a number of seconds.
    static std::string FormatCountdown(float seconds);

private:
    void ReadSettings();
    // The chapter's waiting time in seconds from the minute list; false past the list.
    bool WaitSeconds(int chapter, double& seconds) const;
    void Prepare();
    void ShowTime();
    void OpenChapter();
    Coroutine CountDown();
    std::vector<double> timeDelay_;
    int chapter_premium_start_ = 11;
    float totalTime_ = 0;
    bool hasCountdown_ = false;
    bool opened_ = false;
};

}  // namespace zr
