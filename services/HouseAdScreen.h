#pragma once
// What every promotion screen of our house advertisements shares: it covers the game and holds
// its time still, counts down on the real clock, and ends in one report. As an
// interstitial its close button appears after `closeAfter` seconds (5 at most); as a rewarded
// advertisement the close button is there from the start, and the reward is earned only when
// `rewardSeconds` (15 at most) have run out; closing it before is "closed".

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace zr {

class Image;
class Text;

class HouseAdScreen : public Component {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class Ending { Closed, Earned };
    static constexpr float kMaxCloseAfter = 5.0f;
    static constexpr float kMaxRewardSeconds = 15.0f;

    // Scene values: seconds before the interstitial's close button, seconds of a rewarded one.
    float closeAfter = 3.0f;
    float rewardSeconds = 10.0f;
    Ref<GameObject> closeButton;
    // "CLOSE IN 3" / "REWARD IN 7" while counting; hidden once the close button stands alone.
    Ref<Text> countdownText;
    // Fills up as the time runs.
    Ref<Image> progressImg;
    // What the promotion says and shows (filled by each promotion).
    Ref<Text> title, message;
    Ref<Image> picture;

    void visit(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

    // Shows the screen, filled anew; `onEnd` hears the ending once, after the screen is hidden.
    void Open(Kind kind, std::function<void(Ending)> onEnd);
    // The close button and the back key (the back key only where the button is shown).
    void OnClickClose();
    bool isOpen() const { return open_; }
    Kind kind() const { return kind_; }
    bool isCloseShown() const;
    // Seconds the close button waits for in the current showing (clamped to the limits).
    float CloseDelay() const;
    float RewardDuration() const;

protected:
    // Fills the promotion's texts and pictures for this showing.
    virtual void Fill() {}

private:
    void End(Ending ending, bool hide = true);
    void ShowCountdown();

    bool open_ = false;
    Kind kind_ = Kind::Interstitial;
    float elapsed_ = 0;
    float scaleBefore_ = 1;
    int shownSeconds_ = -1;
    std::function<void(Ending)> onEnd_;
};

}  // namespace zr
