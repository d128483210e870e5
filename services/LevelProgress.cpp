/*
 * Turns a finished play into stored stars, coins and counters. RecordWin stores the first result
 * and returns what it found and paid; RaiseStars needs that returned value to pay only for stars
 * not yet covered. Results with a custom id branch off early to a star key of their own and earn
 * no coins. Catalogue writes are grouped in a batch, and old values are read before the new ones
 * replace them.
 */
#include "services/LevelProgress.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr {

namespace {
// A level of the player's own keeps its best stars apart from the catalogue's progress.
StoredWin StoreMyLevelStars(const LevelResult& result, int stars) {
    StoredWin win;
    win.stars = std::clamp(stars, 1, 3);
    // A play-test returns before the store is read or written: its stars are reported to the
    // caller but not kept.
    if (result.custom == LevelData::kPlayTest) return win;
    win.before = LevelProgress::MyLevelStars(result.custom);
    // Only a better result is written, so 2 stars after a best of 3 leave the 3 in place.
    if (win.stars > win.before) PlayerPrefs::SetInt(LevelProgress::MyLevelStarKey(result.custom), win.stars);
    Log::Info("GAME: stored the win of my level ", result.custom, ": ", win.stars, " stars (best before ",
              win.before, ")");
    return win;
}
}  // namespace

int LevelProgress::MyLevelStars(const std::string& id) {
    return std::clamp(PlayerPrefs::GetInt(MyLevelStarKey(id), 0), 0, 3);
}

StoredWin LevelProgress::RecordWin(const LevelResult& result) {
    if (!result.won() || result.level < 1) return {};
    if (!result.custom.empty()) return StoreMyLevelStars(result, result.stars);
    PlayerPrefs::Batch batch;
    PrefInfo1* progress = PrefInfo1::Instance();
    progress->SaveStateLevel(result.level, 2);
    // The first-win count asks the normal family's stars whatever the family (as it always has).
    if (progress->GetStar(result.level, GameMode::Normal) == 0) progress->IncreaseLevelFinished(result.mode);
    progress->SetCurrentLevel(result.level, result.mode);
    StoredWin win;
    // Must be read before SetStarOfLevel below, or the previous best would already include this
    // win and no coins would be due.
    win.before = progress->GetStar(result.level, result.mode);
    win.stars = std::clamp(result.stars, 1, 3);
    // Going from 1 star to 3 pays 5 * (3 - 1) = 10 coins; an equal or lower result pays 0.
    win.coins = win.stars > win.before ? kCoinsPerStar * (win.stars - win.before) : 0;
    if (win.coins > 0) PrefInfo::SetCoin(SaturatingAdd(PrefInfo::GetCoin(), win.coins));
    progress->SetStarOfLevel(result.level, win.stars, result.mode);
    Log::Info("GAME: stored the win of ", GameModeName(result.mode), " level ", result.level, ": ", win.stars,
              " stars (best before ", win.before, "), ", win.coins, " coins");
    return win;
}

StoredWin LevelProgress::RaiseStars(const LevelResult& result, const StoredWin& win, int stars) {
    StoredWin out = win;
    stars = std::clamp(stars, 1, 3);
    // A raise that is no higher than the win's own stars changes nothing and returns the win as it
    // came.
    if (result.level < 1 || stars <= win.stars) return out;
    if (!result.custom.empty()) {
        out.stars = StoreMyLevelStars(result, stars).stars;
        return out;
    }
    PlayerPrefs::Batch batch;
    // Stars up to the higher of the old best and this win are already paid. With a best of 2 and a
    // win of 1, a raise to 3 pays 5 * (3 - 2) = 5.
    int held = std::max(win.before, win.stars);
    int extra = stars > held ? kCoinsPerStar * (stars - held) : 0;
    if (extra > 0) PrefInfo::SetCoin(SaturatingAdd(PrefInfo::GetCoin(), extra));
    PrefInfo1::Instance()->SetStarOfLevel(result.level, stars, result.mode);
    out.stars = stars;
    out.coins += extra;
    return out;
}

void LevelProgress::RecordSkip(int level, GameMode mode) {
    if (level < 1) return;
    PlayerPrefs::Batch batch;
    PrefInfo1* progress = PrefInfo1::Instance();
    progress->SaveStateLevel(level, 1);
    progress->SetTotalSkipLevel(1);
    progress->SetCurrentLevel(level, mode);
}

void LevelProgress::GrantFirstRunBoosters() {
    // The flag is set in the same batch as the boosters, so later calls stop here and do not reset
    // the player's counts to two.
    if (PrefKeys::IsGetBooster.Get() != 0) return;
    PlayerPrefs::Batch batch;
    PrefInfo::SetTeleBooster(2);
    PrefInfo::SetEraseBooster(2);
    PrefKeys::IsGetBooster.Set(1);
}

bool LevelProgress::PayForEarlierStars() {
    if (PrefKeys::CheckStarCoin.Get() != 0) return false;
    int stars = 0;
    PrefInfo1* progress = PrefInfo1::Instance();
    for (int l = 1; l <= LevelCatalogue::GetTotalLevel(GameMode::Normal); ++l)
        stars += progress->GetStar(l, GameMode::Normal);
    // The flag is set even when no stars were held; otherwise stars won later, and paid on
    // winning, would be paid again by the next call.
    PlayerPrefs::Batch batch;
    if (stars > 0) PrefInfo::SetCoin(SaturatingAdd(PrefInfo::GetCoin(), kCoinsPerStar * stars));
    PrefKeys::CheckStarCoin.Set(1);
    return true;
}

}  // namespace zr
