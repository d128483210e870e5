#pragma once
// The first screen of a run: the game's animated title, "LOADING" with its dots coming and going,
// and a bar that fills while the game scene loads behind it. The bar holds short of full until
// the scene is ready; once it is full the run's opening interstitial gets its chance and the game
// scene takes over, where the application controller starts.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace zr {

struct AsyncOperation;
class HomeTitle;
class Image;
class Text;

class GameLoader : public Component {
    ZR_COMPONENT(GameLoader)
public:
    // What the bar gains each frame while the scene is still loading, and once it is ready.
    static constexpr float kLoadingStep = 0.01f;
    static constexpr float kReadyStep = 0.15f;
    // The scene load's progress while it waits for permission to switch.
    static constexpr float kReadyProgress = 0.9f;
    // Seconds: each state of the loading text; before the load starts; from a full bar to the switch.
    static constexpr float kDotSeconds = 0.15f;
    static constexpr float kStartDelay = 1.0f / 3.0f;
    static constexpr float kSwitchDelay = 0.2f;

    // ---- Set in the scene.
    Ref<Text> text;
    // The progress bar (a filled image, 0 to 1).
    Ref<Image> fillImg;
    // The title, played as the home screen plays it.
    Ref<HomeTitle> nameAni;
    // The running scene load (null before it starts).
    std::shared_ptr<AsyncOperation> async;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Starts loading the game scene in the background without switching to it (again, if one
    // was under way). The online mode makes no difference to the load.
    void LoadGameScene(bool isOnlineMode);
    // True once the bar was full with the scene ready: the switch follows after kSwitchDelay.
    bool isSwitching() const { return switching_; }
    // The bar's fill (0 to 1), whether or not a bar image is set.
    float fill() const { return fill_; }
    // The loading text's n-th state (0 to 5): "LOADING", then one, two, three, two, one dot.
    static int DotsOf(int state);

    // The run's opening interstitial: when the advertisement wrapper has not handled it yet and
    // the remote switch "Ad_Open_Game" is 1, it is asked for, except on the first run that gets
    // this far ("FirstAd" still 0: only marked). Handled at most once per run; the home screen's
    // start-up runs the same check and finds it done.
    static void OpenFirstInterstitial();

private:
    Coroutine CycleText();
    Coroutine StartLoading();
    Coroutine SwitchScene();
    void ShowDots(int state);
    float fill_ = 0;
    bool switching_ = false;
};

}  // namespace zr
