/*
 * Reads and writes player preferences through static calls that work whether or not a PrefInfo
 * component exists. The number accessors forward to the PrefKeys handles, which hold key and
 * default; their setters replace the stored number, so a caller that adds coins has to read the
 * old amount first. Moments pass through FormatMoment on the way in and ParseMoment on the way
 * out, so those two must agree on one text form.
 */
#include "services/PrefInfo.h"

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/PrefKeys.h"

namespace zr {

ZR_REGISTER_COMPONENT(PrefInfo);

Ref<PrefInfo> PrefInfo::instance_;

PrefInfo* PrefInfo::Instance() {
    if (!instance_) {
        GameObject* go = GameObject::Create("PrefInfo");
        World::DontDestroyOnLoad(go);
        instance_ = go->AddComponent<PrefInfo>();
    }
    return instance_.get();
}

void PrefInfo::Awake() {
    // The first component to wake stays the global one, so Instance() returns a PrefInfo already
    // awake in a scene instead of creating another.
    if (!instance_) instance_ = this;
}

int PrefInfo::GetHumanSkinID() {
    return PrefKeys::HumanSkin.Get();
}
void PrefInfo::SetHumanSkinID(int id) {
    PrefKeys::HumanSkin.Set(id);
}
int PrefInfo::GetCoin() {
    return PrefKeys::Coin.Get();
}
void PrefInfo::SetCoin(int coin) {
    PrefKeys::Coin.Set(coin);
}
int PrefInfo::GetTeleBooster() {
    return PrefKeys::TeleBooster.Get();
}
void PrefInfo::SetTeleBooster(int n) {
    PrefKeys::TeleBooster.Set(n);
}
int PrefInfo::GetEraseBooster() {
    return PrefKeys::EraseBooster.Get();
}
void PrefInfo::SetEraseBooster(int n) {
    PrefKeys::EraseBooster.Set(n);
}
int PrefInfo::GetLanguage() {
    return PrefKeys::LanguageKey.Get();
}
void PrefInfo::SetLanguage(int key) {
    PrefKeys::LanguageKey.Set(key);
}
int PrefInfo::GetTotalPlayTime() {
    return PrefKeys::TotalPlayTime.Get();
}
void PrefInfo::SetTotalPlayTime(int total) {
    PrefKeys::TotalPlayTime.Set(total);
}

std::optional<DateTime> PrefInfo::GetMoment(const std::string& key) {
    // Without this test an absent key would reach ParseMoment as empty text instead of counting as
    // simply not set.
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    std::string text = PlayerPrefs::GetString(key, "");
    auto moment = ParseMoment(text);
    if (!moment) Log::Warning("PREFS: \"", key, "\" holds \"", text, "\", which is not a moment");
    return moment;
}

DateTime PrefInfo::GetMoment(const std::string& key, const DateTime& fallback) {
    // An absent key and unparsable text both end in fallback; the second also logs the warning
    // above.
    return GetMoment(key).value_or(fallback);
}

void PrefInfo::SetMoment(const std::string& key, const DateTime& moment) {
    PlayerPrefs::SetString(key, FormatMoment(moment));
}

std::string PrefInfo::FormatMoment(const DateTime& moment) {
    return moment.ToString();
}

std::optional<DateTime> PrefInfo::ParseMoment(const std::string& text) {
    return DateTime::Parse(text);
}

}  // namespace zr
