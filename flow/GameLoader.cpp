#include "flow/GameLoader.h"

// The bar moves by frames, not seconds: it creeps while the scene loads and runs to full in a
// few frames once the scene is ready, so a fast machine never shows a bar that jumps, and a slow
// one never shows a full bar over a scene still loading. The text and the waits run on game time
// (the loading screen never pauses it).

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameScenes.h"
#include "menus/HomeTitle.h"
#include "services/LanguageComponent.h"
#include "services/MasterControl.h"
#include "services/PrefKeys.h"

namespace zr {

ZR_REGISTER_COMPONENT(GameLoader);

void GameLoader::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("text", text);
    v.field("fillImg", fillImg);
    v.field("nameAni", nameAni);
    v.op("LoadGameScene", this, &GameLoader::LoadGameScene);
}

void GameLoader::Start() {
    if (nameAni) {
        nameAni->SetAnimation("homeUI", false);
        nameAni->AddAnimation("homeUILoop", true, 0);
    }
    fill_ = 0;
    if (fillImg) fillImg->fillAmount = fill_;
    StartCoroutine(CycleText());
    PlayerPrefs::DeleteKey(PrefKeys::TimeToShowAds);
    StartCoroutine(StartLoading());
}

int GameLoader::DotsOf(int state) {
    static constexpr int kDots[] = {0, 1, 2, 3, 2, 1};
    return kDots[((state % 6) + 6) % 6];
}

void GameLoader::ShowDots(int state) {
    if (!text) return;
    // The missing dots are there but clear, so the word stands still while its dots come and go.
    size_t shown = static_cast<size_t>(DotsOf(state));
    std::string dots(shown, '.');
    if (shown < 3) dots += "<color=#00000000>" + std::string(3 - shown, '.') + "</color>";
    LanguageComponent::Show(text.get(), {"loading_text", "LOADING{0}", {dots}});
}

Coroutine GameLoader::CycleText() {
    // Stops with the loader: a coroutine ends when its object is switched off.
    for (int state = 0;; state = (state + 1) % 6) {
        ShowDots(state);
        co_await WaitForSeconds{kDotSeconds};
    }
}

Coroutine GameLoader::StartLoading() {
    co_await WaitForSeconds{kStartDelay};
    LoadGameScene(false);
}

void GameLoader::LoadGameScene(bool) {
    GameScenes::RegisterAll();
    async = SceneManager::LoadSceneAsync(GameScenes::kGame);
    if (!async) {
        Log::Error("LOADING: the game scene is not registered; staying on the loading screen");
        return;
    }
    async->allowSceneActivation = false;
}

void GameLoader::Update() {
    if (switching_) return;
    float progress = async ? async->progress : 0.0f;
    if (async && async->isDone) {
        // Ended without switching: the scene file is broken (the scene manager said why).
        Log::Error("LOADING: the game scene could not be loaded");
        async = nullptr;
        return;
    }
    fill_ = std::min(1.0f, fill_ + (progress < kReadyProgress ? kLoadingStep : kReadyStep));
    if (fillImg) fillImg->fillAmount = fill_;
    if (progress == kReadyProgress && fill_ == 1.0f) {
        switching_ = true;
        OpenFirstInterstitial();
        StartCoroutine(SwitchScene());
    }
}

Coroutine GameLoader::SwitchScene() {
    co_await WaitForSeconds{kSwitchDelay};
    if (nameAni) nameAni->HandOver();
    if (async) async->allowSceneActivation = true;
    // The scene manager switches at the start of a coming frame; this screen goes with it.
}

void GameLoader::OpenFirstInterstitial() {
    MasterControl* ads = MasterControl::Instance;
    if (!ads || ads->didShowFirstInter || PrefKeys::AdOpenGame.Get() != 1) return;
    if (PrefKeys::FirstAd.Get() == 1) {
        PlayerPrefs::DeleteKey(PrefKeys::TimeToShowAds);
        ads->ShowInterstitialAd();
    } else {
        PrefKeys::FirstAd.Set(1);
    }
    ads->didShowFirstInter = true;
}

}  // namespace zr
