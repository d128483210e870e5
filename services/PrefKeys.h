#pragma once
// Every preference key the game stores, with the default its readers use. Keys built from a
// number or a family are functions: numbers are plain decimal with no separator ("Chapter7",
// "LevelState125"); the family enters as a suffix that is empty for Normal ("CurrentLevel",
// "CurrentLevelTime", "StarLevel5Limit"). Flags are 0/1 integers; moments are text (PrefInfo).

#include <string>

#include "services/GameMode.h"
#include "services/PrefKey.h"

namespace zr {

class PrefKeys {
public:
    // "" for Normal, otherwise the family's name.
    static std::string ModeSuffix(GameMode mode);

    // ---- Progress and levels.
    // Highest level of the family won or skipped (never lowered); default 0.
    static std::string CurrentLevel(GameMode mode) { return "CurrentLevel" + ModeSuffix(mode); }
    // First wins of the family; default 0.
    static std::string LevelFinished(GameMode mode) { return "LevelFinished" + ModeSuffix(mode); }
    // Best stars 0..3 of one level; absent reads as 0.
    static std::string StarLevel(int level, GameMode mode) {
        return "StarLevel" + std::to_string(level) + ModeSuffix(mode);
    }
    // 0 not finished, 1 skipped, 2 won; no family suffix. Default 0.
    static std::string LevelState(int level) { return "LevelState" + std::to_string(level); }
    static constexpr IntPrefKey TotalSkip{"TotalSkip", 0};
    static constexpr IntPrefKey TotalPlayTime{"Total_PlayTime", 0};

    // ---- Chapters (from 1; chapter c holds normal levels 12(c-1)+1 .. 12c).
    // 0 open, 1 locked, 2 premium-locked; default 1.
    static std::string Chapter(int chapter) { return "Chapter" + std::to_string(chapter); }
    static constexpr int kChapterDefault = 1;
    // 1 = a premium chapter; default 0.
    static std::string ChapterPremium(int chapter) { return "ChapterPremium" + std::to_string(chapter); }
    static constexpr IntPrefKey ChapterPremiumStart{"chapter_premium_start2", 11};
    static constexpr TextPrefKey NotiTimePremiumChapter{
        "noti_time_premiumchapter",
        "1,2,5,10,15,30,45,60,120,240,480,1200,1800,2400,3000,3600,4200,4200,4200,4200,4200,4200,4200,4200,"
        "4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,4200,"
        "4200"};
    // Moment the waiting time of premium chapter c started; absent = not started.
    static std::string AutoUnlockPremiumChapter(int chapter) {
        return "AutoUnlockPremiumChapter" + std::to_string(chapter);
    }
    // Moment the on-screen countdown was last saved (readers default to now).
    static constexpr const char* NotiTimePremiumChapterCountdown = "noti_time_premiumchapter_countdown";
    // Seconds left on that countdown (float; readers default to the waiting minutes x 60).
    static constexpr const char* NotiTimePremiumChapterCountdownTime =
        "noti_time_premiumchapter_countdown_time";
    static constexpr IntPrefKey CurrentPremiumChapter{"CurrentPremiumChapter", 6};
    // "_internet" or "_no_internet" for finished chapter c.
    static std::string InternetChapter(int chapter) { return "InternetChapter" + std::to_string(chapter); }
    static constexpr const char* kInternetChapterDefault = "_internet";

    // ---- Economy, boosters and skins.
    static constexpr IntPrefKey Coin{"Coin", 0};
    static constexpr IntPrefKey CheckStarCoin{"CheckStarCoin", 0};
    static constexpr IntPrefKey TeleBooster{"TeleBooster", 0};
    static constexpr IntPrefKey EraseBooster{"EraseBooster", 0};
    static constexpr IntPrefKey IsGetBooster{"IsGetBooster", 0};
    static constexpr IntPrefKey HumanSkin{"HumanSkin", 0};
    // 1 = skin id owned; default 0.
    static std::string Skin(int id) { return "Skin" + std::to_string(id); }

    // ---- Settings, rating and update notice.
    static constexpr IntPrefKey Sound{"Sound", 1};
    static constexpr IntPrefKey Sfx{"Sfx", 1};
    static constexpr IntPrefKey Vibration{"Vibration", 1};
    static constexpr IntPrefKey LanguageKey{"Language_Key", 0};
    static constexpr IntPrefKey Rate{"Rate", 0};
    // 1 = the rating panel was offered after that normal level; default 0.
    static std::string RateIn(int level) { return "Rate_In_" + std::to_string(level); }
    static constexpr TextPrefKey LevelShowRate{"level_show_rate", "10,25"};
    static constexpr TextPrefKey Version{"Version", "1.0.0"};
    static constexpr IntPrefKey UpdateEveryweek{"update_everyweek", 0};

    // ---- Advertisement pacing and switches.
    // Moment; absent reads as 1 January 1990.
    static constexpr const char* TimeToShowAds = "TimeToShowAds";
    static constexpr IntPrefKey FirstAd{"FirstAd", 0};
    static constexpr IntPrefKey AdOpenGame{"Ad_Open_Game", 0};
    static constexpr TextPrefKey AdSettingLevel{"AdSetting_level", "3,15,35,60,100"};
    static constexpr TextPrefKey AdSettingPlay{"AdSetting_play", "2,2,2,2,2"};
    static constexpr TextPrefKey AdSettingTimeNormal{"AdSetting_time_normal", "40,40,40,40,40"};
    static constexpr IntPrefKey AdSettingTimeReward{"AdSetting_time_reward", 15};
    static constexpr IntPrefKey AdsInterAllowSetting{"ads_inter_allow_setting", 1};
    static constexpr IntPrefKey AdsInterAllowReplay{"ads_inter_allow_replay", 1};
    static constexpr IntPrefKey AdsInterAllowGameover{"ads_inter_allow_gameover", 1};
    static constexpr IntPrefKey AdsInterAllowWingame{"ads_inter_allow_wingame", 1};
    // 1 once a run has started the advertisements (the first run after installation shows no
    // interstitial).
    static constexpr IntPrefKey AdsSeenRun{"AdsSeenRun", 0};

    // ---- Challenge thresholds and level loading.
    static constexpr IntPrefKey HardestLevelUnlock{"HardestLevelUnlock", 60};
    static constexpr IntPrefKey TimeLevelUnlock{"TimeLevelUnlock", 40};
    static constexpr IntPrefKey LimitLevelUnlock{"LimitLevelUnlock", 75};
    static constexpr IntPrefKey OptimizeV7{"OptimizeV7", 1};

    // ---- One-time tutorial flags (0 = not yet shown).
    static constexpr IntPrefKey TutBlock{"TutBlock", 0};
    static constexpr IntPrefKey GlassTut{"GlassTut", 0};
    static constexpr IntPrefKey TeaCupTut{"TeaCupTut", 0};
    static constexpr IntPrefKey CupTut{"CupTut", 0};
    static constexpr IntPrefKey BottleTut{"BottleTut", 0};

    // ---- Cloud save.
    // Play time in whole minutes, counted while the game runs.
    static constexpr IntPrefKey PlayMinutes{"PlayMinutes", 0};
    // The moment (Unix seconds, as text) of the record this device last sent or restored.
    static constexpr TextPrefKey CloudSyncedAt{"CloudSyncedAt", "0"};
    // The cloud-save service's address (a setting; the local service by default).
    static constexpr TextPrefKey CloudServiceUrl{"CloudServiceUrl", "http://127.0.0.1:8080"};
};

inline std::string PrefKeys::ModeSuffix(GameMode mode) {
    return mode == GameMode::Normal ? std::string() : std::string(GameModeName(mode));
}

}  // namespace zr
