#pragma once
// The cloud-save record: the JSON document the client sends and reads back, its keys always
// written in their fixed order. Besides the date and the user id it carries the player's real
// progress, laid out in the record's own fields:
//   "totalLevel"        levels won or skipped, all families together
//   "totalStarNormal"   stars of the normal family
//   "totalStar"         stars per family (index = GameMode value)
//   "levelStats"        per family, per level from 1: state then stars ([s1, t1, s2, t2, ...]);
//                       state 0 not finished, 1 skipped, 2 won (kept for the normal family only)
//   "levelFinish"       the current (furthest) level per family
//   "achievementLevels" first wins per family
//   "chapterUnlock"     state of chapter 1, 2, ...: 0 open, 1 locked, 2 premium-locked
//   "totalStarChapter"  stars per normal chapter
//   "character"         skin ids owned
//   "item"              boosters: teleport, erase
//   "dataArray"         [moment of saving (Unix seconds), play time in minutes, coins, skin worn]
// Lists the game does not use are written empty.

#include <optional>
#include <string>
#include <vector>

#include "services/PrefKeys.h"

namespace zr {

class SaveData {
public:
    // Where the free list keeps what it carries.
    enum DataIndex { kSavedAt = 0, kPlayMinutes = 1, kCoins = 2, kSkinWorn = 3, kDataCount = 4 };
    // The store's keys for what the record carries beyond progress (the key table holds them).
    static constexpr const IntPrefKey& PlayMinutes = PrefKeys::PlayMinutes;
    static constexpr const TextPrefKey& CloudSyncedAt = PrefKeys::CloudSyncedAt;

    std::string date;
    std::string userID;
    int totalLevel = 0;
    int totalStarNormal = 0;
    std::vector<double> dataArray;
    std::vector<int> totalStar;
    std::vector<std::vector<int>> levelStats;
    std::vector<int> levelSingleHint, effectUnlock, chapterUnlock, totalStarChapter, achievementLevels,
        hintUseLevel, levelFinish, pet, character, dailyGift, item, itemGroup, hintUse;

    // Element index of "dataArray"; fallback outside the list.
    double Get(int index, double fallback = 0) const;
    void Push(double value);

    // The record as JSON text, every key in its order.
    std::string ToJson() const;
    // Reads a record; a missing or mistyped member keeps its initial value (logged under CLOUD:).
    // nullopt when the text is not a JSON object.
    static std::optional<SaveData> Parse(const std::string& text);

    // The player's progress as it stands in the preference store, dated now for userId.
    // savedAt is the moment the record counts as saved (see CloudMerge).
    static SaveData FromProgress(const std::string& userId, double savedAt);
    // Today's date in the short form the panel shows: month/day/year.
    static std::string ShortDate();
};

}  // namespace zr
