#pragma once
// The advertisement facade (minimal until the service pieces land).

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace zr {

class MasterControl : public Component {
    ZR_COMPONENT(MasterControl)
public:
    static inline MasterControl* Instance = nullptr;
    bool didShowFirstInter = false;
    int countGame = 0;
    int interstitialAsks = 0;
    void Awake() override;
    void OnDestroy() override;
    void ShowRewardedAd(std::function<void(bool)> callback);
    void ShowInterstitialAd() { ++interstitialAsks; }
    void ShowBanner() {}
    void HideBanner() {}
    void CheckInternet(std::function<void(bool)> callback, bool useWaitingUI);
    void CheckInternet() {}
    void LogInternet(int chapter);
};

}  // namespace zr
