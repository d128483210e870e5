#include "services/MasterControl.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

void MasterControl::Awake() {
    if (!Instance) Instance = this;
}
void MasterControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
    if (callback) callback(true);
}
void MasterControl::CheckInternet(std::function<void(bool)> callback, bool) {
    if (callback) callback(true);
}
void MasterControl::LogInternet(int chapter) {
    PlayerPrefs::SetString("InternetChapter" + std::to_string(chapter), "_internet");
}

ZR_REGISTER_COMPONENT(MasterControl);

}  // namespace zr
