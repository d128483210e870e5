#pragma once
// Static accessors for the player's coins, boosters, skin, language and level-start count, and
// the moment helpers (moments are stored as local date-time text with the UTC offset, read back
// to the second). The class holds no state; its one scene instance exists because it is a
// component type, created on first request.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/WallClock.h"

namespace zr {

class PrefInfo : public Component {
    ZR_COMPONENT(PrefInfo)

public:
    // The global instance, created (on an object kept across scene loads) on first request.
    static PrefInfo* Instance();
    void Awake() override;

    // "HumanSkin", default 0.
    static int GetHumanSkinID();
    static void SetHumanSkinID(int id);
    // "Coin", default 0.
    static int GetCoin();
    static void SetCoin(int coin);
    // "TeleBooster", default 0.
    static int GetTeleBooster();
    static void SetTeleBooster(int n);
    // "EraseBooster", default 0.
    static int GetEraseBooster();
    static void SetEraseBooster(int n);
    // "Language_Key", default 0.
    static int GetLanguage();
    static void SetLanguage(int key);
    // "Total_PlayTime", default 0.
    static int GetTotalPlayTime();
    static void SetTotalPlayTime(int total);

    // Moments: the stored moment, or nullopt when the key is absent or its text does not parse
    // (the latter logged).
    static std::optional<DateTime> GetMoment(const std::string& key);
    // The stored moment, or fallback.
    static DateTime GetMoment(const std::string& key, const DateTime& fallback);
    static void SetMoment(const std::string& key, const DateTime& moment);
    // Text form of moments: "YYYY-MM-DDTHH:MM:SS+HH:MM" in local time.
    static std::string FormatMoment(const DateTime& moment);
    static std::optional<DateTime> ParseMoment(const std::string& text);

private:
    static Ref<PrefInfo> instance_;
};

}  // namespace zr
