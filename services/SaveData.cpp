/*
 * Gathers the player's progress into a record, writes the record as JSON text and reads such text
 * back. FromProgress collects levels, stars, chapters, skins and boosters from the preference
 * store, ToJson serialises the fields, and Parse fills a fresh record through the typed Convert
 * overloads, so a bad member costs that member alone. Nothing here writes to the store; a parsed
 * record is just handed to the caller.
 */
#include "services/SaveData.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/time/WallClock.h"
#include "services/GameMode.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr {

namespace {

using ojson = nlohmann::ordered_json;

// Skin ids looked at when listing those owned.
constexpr int kMaxSkins = 64;

// A number as an int: integers and finite numbers within the int range (decimals truncated).
bool ToInt(const ojson& v, int& out) {
    // The parser keeps non-negative integers as unsigned, so each kind is compared in its own
    // 64-bit type before narrowing: 3000000000 is refused instead of wrapping to a negative int.
    if (v.is_number_integer() || v.is_number_unsigned()) {
        if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                   : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            return false;
        out = static_cast<int>(v.get<int64_t>());
        return true;
    }
    // The range test comes before the cast because converting an out-of-range double to int is
    // undefined. 2.9 becomes 2 and -2.9 becomes -2.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool Convert(const ojson& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
bool Convert(const ojson& v, int& out) {
    return ToInt(v, out);
}
bool Convert(const ojson& v, double& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = v.get<double>();
    return true;
}
// All or nothing: items are built aside and moved out at the end, so [1, "x"] fails and leaves out
// untouched. For a list of lists the template calls itself for each inner list.
template <typename T>
bool Convert(const ojson& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!Convert(v[i], items[i])) return false;
    out = std::move(items);
    return true;
}

// An absent key returns silently, while a JSON null counts as a wrong type and is logged.
// Conversion goes into a temporary, so out keeps its default on failure.
template <typename T>
void Read(const ojson& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    T value{};
    if (Convert(*it, value))
        out = std::move(value);
    else
        Log::Warning("CLOUD: record member \"", key, "\" has the wrong type or range; ignored");
}

}  // namespace

double SaveData::Get(int index, double fallback) const {
    if (index < 0 || index >= static_cast<int>(dataArray.size())) return fallback;
    return dataArray[static_cast<size_t>(index)];
}

// Values should be finite: JSON has no NaN or infinity, so one is written as null, and Parse then
// refuses the whole dataArray.
void SaveData::Push(double value) {
    dataArray.push_back(value);
}

std::string SaveData::ToJson() const {
    // An ordered object keeps insertion order, so the order of the assignments below is the order
    // of the keys in the text.
    ojson j;
    j["date"] = date;
    j["userID"] = userID;
    j["totalLevel"] = totalLevel;
    j["totalStarNormal"] = totalStarNormal;
    j["dataArray"] = dataArray;
    j["totalStar"] = totalStar;
    j["levelStats"] = levelStats;
    j["levelSingleHint"] = levelSingleHint;
    j["effectUnlock"] = effectUnlock;
    j["chapterUnlock"] = chapterUnlock;
    j["totalStarChapter"] = totalStarChapter;
    j["achievementLevels"] = achievementLevels;
    j["hintUseLevel"] = hintUseLevel;
    j["levelFinish"] = levelFinish;
    j["pet"] = pet;
    j["character"] = character;
    j["dailyGift"] = dailyGift;
    j["item"] = item;
    j["itemGroup"] = itemGroup;
    j["hintUse"] = hintUse;
    return j.dump();
}

std::optional<SaveData> SaveData::Parse(const std::string& text) {
    // The record keeps its members' order, so it is read as ordered JSON, within the shared depth limit.
    ojson j = JsonText::Depth(text) <= JsonText::kMaxDepth ? ojson::parse(text, nullptr, false)
                                                           : ojson(ojson::value_t::discarded);
    // Text nested too deeply and text that fails to parse both arrive here as a discarded value,
    // since parsing runs with exceptions off.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveData d;
    Read(j, "date", d.date);
    Read(j, "userID", d.userID);
    Read(j, "totalLevel", d.totalLevel);
    Read(j, "totalStarNormal", d.totalStarNormal);
    Read(j, "dataArray", d.dataArray);
    Read(j, "totalStar", d.totalStar);
    Read(j, "levelStats", d.levelStats);
    Read(j, "levelSingleHint", d.levelSingleHint);
    Read(j, "effectUnlock", d.effectUnlock);
    Read(j, "chapterUnlock", d.chapterUnlock);
    Read(j, "totalStarChapter", d.totalStarChapter);
    Read(j, "achievementLevels", d.achievementLevels);
    Read(j, "hintUseLevel", d.hintUseLevel);
    Read(j, "levelFinish", d.levelFinish);
    Read(j, "pet", d.pet);
    Read(j, "character", d.character);
    Read(j, "dailyGift", d.dailyGift);
    Read(j, "item", d.item);
    Read(j, "itemGroup", d.itemGroup);
    Read(j, "hintUse", d.hintUse);
    return d;
}

SaveData SaveData::FromProgress(const std::string& userId, double savedAt) {
    PrefInfo1* p = PrefInfo1::Instance();
    SaveData d;
    d.date = ShortDate();
    d.userID = userId;
    d.totalStar.assign(kGameModeCount, 0);
    d.levelStats.resize(kGameModeCount);
    d.levelFinish.assign(kGameModeCount, 0);
    d.achievementLevels.assign(kGameModeCount, 0);
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        const int current = p->GetCurrentLevel(mode);
        d.levelFinish[m] = current;
        d.achievementLevels[m] = p->GetLevelFinished(mode);
        d.totalLevel += current;
        // Pairs up to the last level that holds anything, so a new player's record stays short.
        std::vector<int>& stats = d.levelStats[m];
        for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level) {
            const int state = mode == GameMode::Normal ? p->GetStateLevel(level) : 0;
            const int stars = p->GetStar(level, mode);
            d.totalStar[m] += stars;
            // Each level adds exactly two numbers, so level n has its state at index 2(n-1) and
            // its stars right after. Other families store state 0 to keep that spacing.
            stats.push_back(state);
            stats.push_back(stars);
        }
        // Only pairs at the end are dropped, so the remaining positions still match their levels:
        // [2,3,0,0,1,0,0,0] becomes [2,3,0,0,1,0]. The star total was summed before this and is
        // unaffected.
        while (stats.size() >= 2 && stats[stats.size() - 1] == 0 && stats[stats.size() - 2] == 0)
            stats.resize(stats.size() - 2);
    }
    // Slot 0 is read as the normal family's, so this depends on GameMode::Normal having the value
    // 0.
    d.totalStarNormal = d.totalStar[0];
    // Chapters count from 1 but the lists from 0: chapter c lands at index c-1 in both
    // chapterUnlock and totalStarChapter.
    for (int c = 1; c <= p->chapterTotal; ++c) {
        d.chapterUnlock.push_back(p->GetChapterState(c));
        int stars = 0;
        for (int level = LevelCatalogue::FirstLevelOf(c); level <= LevelCatalogue::LastLevelOf(c); ++level)
            stars += p->GetStar(level, GameMode::Normal);
        d.totalStarChapter.push_back(stars);
    }
    // Looks at ids 0 to 63; an owned skin with a higher id would be left out until kMaxSkins is
    // raised.
    for (int id = 0; id < kMaxSkins; ++id)
        if (p->GetSkin(id) == 1) d.character.push_back(id);
    d.item = {PrefInfo::GetTeleBooster(), PrefInfo::GetEraseBooster()};
    // The order must match DataIndex, since Get finds values by position alone.
    d.dataArray = {savedAt, static_cast<double>(PlayMinutes.Get()), static_cast<double>(PrefInfo::GetCoin()),
                   static_cast<double>(PrefInfo::GetHumanSkinID())};
    return d;
}

// The clock is read once so that the three parts belong to the same moment. Numbers are not
// padded: month 3, day 7 starts as 3/7/.
std::string SaveData::ShortDate() {
    const DateTime now = WallClock::Now();
    return std::to_string(now.month()) + "/" + std::to_string(now.day()) + "/" + std::to_string(now.year());
}

}  // namespace zr
