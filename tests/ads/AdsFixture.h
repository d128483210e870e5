#pragma once
// Advertisement tests in the real game scene: a fresh store that is not the first run (unless a
// test says so), the pacing's run counters and the reminder channel reset, the adapter chosen per
// test, and helpers to reach the house screens the way a player sees them.

#include <filesystem>
#include <string>

#include "engine/platform/LocalNotifications.h"
#include "flow/FlowFixture.h"
#include "services/HouseAdScreen.h"
#include "services/HouseAds.h"
#include "services/LocalNotificationManager.h"
#include "services/MasterAdsController.h"
#include "services/MasterControl.h"
#include "services/PrefKeys.h"

namespace zr::test {

class AdsFixture : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        LocalNotificationManager::Reset();
        LocalNotifications::SetPresenter(nullptr);
        std::error_code ec;
        std::filesystem::remove(LocalNotifications::FilePath(), ec);
        PrefKeys::AdsSeenRun.Set(1);
    }
    void TearDown() override {
        MasterControl::Reset();
        LocalNotificationManager::Reset();
        ScriptedFlowFixture::TearDown();
    }
    // Boots the game with that adapter ("house" or "standin").
    void BootWith(const std::string& adapter) {
        MasterAdsController::SetAdapterOverride(adapter);
        Boot();
        Frames(2);
        ASSERT_TRUE(ads());
    }
    static MasterControl* ads() { return MasterControl::Instance; }
    static MasterAdsController* pacing() { return ads() ? ads()->adsController.get() : nullptr; }
    // The house screen on show, if any.
    static HouseAdScreen* Showing() {
        auto* house = ads() ? ads()->gameObject()->GetComponentInChildren<HouseAds>(true) : nullptr;
        return house ? house->Showing() : nullptr;
    }
    bool Tap(const std::string& name) { return Play("{\"tap\": \"" + name + "\"}"); }
};

}  // namespace zr::test
