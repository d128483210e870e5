#pragma once
// The win panel. It stores the win's stars, pays 5 coins for every star above the level's
// previous best, lets the earned stars pop in one after the other and then sends the earned
// coins flying into its counter; it offers to multiply the coins for a rewarded advertisement
// (x2, or x5 one time in ten), 100 free coins on a level that already had three stars, and
// leads on to the next level (for a challenge level only while online) or a replay.

#include <string>
#include <vector>
#include "engine/scene/SingleInstance.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/time/Coroutine.h"
#include "engine/time/WallClock.h"
#include "menus/Panel.h"
#include "services/GameMode.h"
#include "services/LanguageComponent.h"
#include "services/LevelProgress.h"
#include "services/LevelResult.h"

namespace zr {

class Button;
class GameObject;
class Image;
class ParticleSystem;
class StarImgWinGame;
class Text;

class WinGamePanel : public SingleInstance<WinGamePanel, Panel> {
    ZR_COMPONENT(WinGamePanel)
public:
    ZR_INSTANCE_NAME(instance)
    // Coins paid per star above the level's previous best, and the free coins of a 3-star level.
    static constexpr int kCoinsPerStar = 5;
    static constexpr int kFreeCoins = 100;
    // At most this many coins fly for a reward; the rest is added to the counter at once.
    static constexpr int kMaxFlyingCoins = 15;
    // Seconds between two internet checks before moving on from a challenge level.
    static constexpr double kCheckInterval = 60;

    // ---- Set in the scene.
    Ref<GameObject> nextLevelButton, replayButton;
    Ref<Button> x2CoinButton, freeCoinBtn;
    Ref<GameObject> freeTrialBtn;
    Ref<GameObject> completedUI, coinUI;
    Ref<Text> coinText, coinTextTop, XCoinText, levelTmp;
    Ref<GameObject> starObj;
    Ref<Image> planeImg;
    SpritePtr plane1Sprite, plane2Sprite;
    std::vector<Ref<StarImgWinGame>> listStarUI;
    std::vector<Ref<GameObject>> listFadedStar;
    std::vector<Ref<ParticleSystem>> fireworks;
    AudioClipPtr winSFX, clapSFX;

    // Coins paid for this win; the multiplier's extra factor (1 for x2, 4 for x5; 0 until this
    // win's factor is drawn, and the button pays nothing until then).
    int earnedCoin = 0;
    int extraCoin = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Opens the panel for a win already stored (the win screen): the result shows, `stored` says
    // what storing it paid. The panel adds only what it grants itself.
    void Open(const LevelResult& result, const StoredWin& stored);
    // Opens the panel again for the win last shown.
    void Active() override;
    // Hides the panel (and its fireworks) and forgets the win's coins.
    void Deactive() override;
    // Stops the panel's sequences, shows the stored coins in the top bar, ends the fireworks and
    // hides the panel.
    void Close() override;
    // The grey stars on, then SetUp.
    void Init() override;
    // Shows what the win paid, starts the star row, the multiplier offer and the titles.
    void SetUp() override;

    // Buttons.
    void OnNextLevelButton();
    void OnClickReplayButton();
    void OnClickX2CoinButton();
    // The free-coins button: 100 coins for a rewarded advertisement.
    void OnWatchAd();
    // The free-trial button: the skin currentFreeSkinID for a rewarded advertisement.
    void GetFreeTrial();
    void OnWatchAdFreeTrial();
    // The first cut's names (the back key and older callers use them).
    void OnClickNextLevel() { OnNextLevelButton(); }
    void OnClickReplay() { OnClickReplayButton(); }

    // One frame later: flies `earn` coins to the counter (none for 0).
    void DisplayCoin(int earn);
    // The coin counter counts up from the total before this win; each coin that lands adds to it.
    int totalCoin() const { return totalCoin_; }
    void CountCoin(int n);
    // The stars of the win shown.
    int stars() const { return stars_; }
    const LevelResult& result() const { return result_; }
    void StopCorou() { StopAllCoroutines(); }

    // The level title: "LEVEL n", or the challenge's title, a line break and "LEVEL n".
    static TextKey LevelTitleKey(GameMode mode, int level);
    // The title as it reads in the present language.
    static std::string LevelTitle(GameMode mode, int level);
    int currentFreeSkinID() const { return currentFreeSkinID_; }
    void setCurrentFreeSkinID(int id) { currentFreeSkinID_ = id; }

private:
    // Checks the internet (with the waiting overlay when asked), then asks for a rewarded
    // advertisement and grants `grant` when it is watched; offline shows the no-advertisement popup.
    void RewardIfOnline(bool waitingUI, void (WinGamePanel::*grant)());
    Coroutine ShowButtonsAfter(float seconds);
    Coroutine ShowFirstStar();
    Coroutine MultiplierOffer();
    Coroutine DisplayCoinNextFrame(int earn);
    // The multiplier's reward: stores earnedCoin x extraCoin and flies at most 15 of them.
    void GrantMultiplier();
    void GrantFreeCoins();
    void GoToNextLevel();
    // Shows the popup that says no advertisement is available.
    static void ShowNoAds();
    static void HideWaiting();

    int currentFreeSkinID_ = 0;
    // The last time the internet was found present before moving on from a challenge level;
    // an hour back at first, so the first move checks.
    DateTime lastCheckTime_ = WallClock::Now().AddSeconds(-3600);
    LevelResult result_;
    StoredWin stored_;
    int stars_ = 0;
    int totalCoin_ = 0;
};

}  // namespace zr
