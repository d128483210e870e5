/*
 * Combines two progress records into one and writes the outcome to the preference store. Restore
 * drives it: it builds the device's side from the stored progress, hands both sides to Merge and
 * passes the result to Apply. Merge works on values alone, while Apply does the writing. They are
 * tied together by the stamp CloudSyncedAt: Restore dates the local side with it and Apply renews
 * it, which decides whose coins and boosters win the next time.
 */
#include "services/CloudMerge.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/GameMode.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr {

namespace {

int At(const std::vector<int>& v, size_t i, int fallback = 0) {
    return i < v.size() ? v[i] : fallback;
}

// Element-wise maximum of two lists (the longer one's tail as it is).
std::vector<int> Max(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out(std::max(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::max(At(a, i), At(b, i));
    return out;
}

// A stored count from a record: finite, whole, and within an int.
int Count(double v) {
    if (!std::isfinite(v) || v < 0) return 0;
    // Capped before the cast, because converting a double outside int's range is undefined: 5e9
    // becomes 2000000000. A fraction is cut off, so 3.7 becomes 3.
    return static_cast<int>(std::min(v, 2.0e9));
}

}  // namespace

SaveData CloudMerge::Merge(const SaveData& local, const SaveData& remote) {
    SaveData m;
    m.date = remote.date;
    m.userID = remote.userID.empty() ? local.userID : remote.userID;

    const size_t families = std::max(local.levelStats.size(), remote.levelStats.size());
    m.levelStats.resize(families);
    for (size_t f = 0; f < families; ++f) {
        static const std::vector<int> none;
        const auto& a = f < local.levelStats.size() ? local.levelStats[f] : none;
        const auto& b = f < remote.levelStats.size() ? remote.levelStats[f] : none;
        // Both the state (0 < skipped < won) and the stars only ever grow.
        m.levelStats[f] = Max(a, b);
        // Even slots hold a level's state, odd slots its stars. Values are first held to 0..3,
        // then states to 2, so a damaged pair {7, 7} becomes {2, 3}.
        for (int& v : m.levelStats[f]) v = std::clamp(v, 0, 3);
        for (size_t i = 0; i + 1 < m.levelStats[f].size(); i += 2)
            m.levelStats[f][i] = std::min(m.levelStats[f][i], 2);
    }
    m.levelFinish = Max(local.levelFinish, remote.levelFinish);
    m.achievementLevels = Max(local.achievementLevels, remote.achievementLevels);

    // Open (0) on either side is open; otherwise the local lock stays (a chapter the device never
    // listed takes the cloud's).
    const size_t chapters = std::max(local.chapterUnlock.size(), remote.chapterUnlock.size());
    for (size_t c = 0; c < chapters; ++c) {
        // -1 marks a chapter that side does not list, which must stay distinct from 0, open. Local
        // {0, 1} with remote {1, 1, 0} gives {0, 1, 0}.
        const int a = At(local.chapterUnlock, c, -1), b = At(remote.chapterUnlock, c, -1);
        m.chapterUnlock.push_back(a == 0 || b == 0 ? 0 : (a >= 0 ? a : b));
    }

    std::set<int> skins(local.character.begin(), local.character.end());
    skins.insert(remote.character.begin(), remote.character.end());
    m.character.assign(skins.begin(), skins.end());

    // The balance comes whole from the later record.
    const bool remoteLater = remote.Get(SaveData::kSavedAt) > local.Get(SaveData::kSavedAt);
    // A record that carries no balance (an older, emptier one) leaves the local balance alone.
    const SaveData& later =
        remoteLater && remote.dataArray.size() >= SaveData::kDataCount && remote.item.size() >= 2 ? remote
                                                                                                  : local;
    m.item = later.item;
    double worn = later.Get(SaveData::kSkinWorn);
    // A remote record wearing a skin that neither side owns falls back to the device's.
    if (!skins.count(Count(worn))) worn = local.Get(SaveData::kSkinWorn);
    m.dataArray = {std::max(local.Get(SaveData::kSavedAt), remote.Get(SaveData::kSavedAt)),
                   std::max(local.Get(SaveData::kPlayMinutes), remote.Get(SaveData::kPlayMinutes)),
                   later.Get(SaveData::kCoins), worn};

    // Totals follow from the merged levels.
    m.totalStar.assign(families, 0);
    // Summed anew, since neither side's total need fit: {2, 3, 2, 1} and {2, 1, 2, 3} have 4 stars
    // each but merge to 6.
    for (size_t f = 0; f < families; ++f)
        for (size_t i = 1; i < m.levelStats[f].size(); i += 2) m.totalStar[f] += m.levelStats[f][i];
    m.totalStarNormal = m.totalStar.empty() ? 0 : m.totalStar[0];
    for (int v : m.levelFinish) m.totalLevel += v;
    return m;
}

// Expects a record already merged with the device's progress. Stars, states and finished counts
// are written only when higher than the stored ones, but the current level, boosters, coins and
// skin are set without that comparison, so a bare cloud record could lower them.
void CloudMerge::Apply(const SaveData& m) {
    PrefInfo1* p = PrefInfo1::Instance();
    PlayerPrefs::Batch batch;
    for (int f = 0; f < kGameModeCount && f < static_cast<int>(m.levelStats.size()); ++f) {
        const auto mode = static_cast<GameMode>(f);
        const auto& stats = m.levelStats[static_cast<size_t>(f)];
        for (size_t i = 0; i + 1 < stats.size(); i += 2) {
            // Pairs start at level 1, so i = 4 is level 3; pairs past the catalogue's last level
            // are dropped.
            const int level = static_cast<int>(i / 2) + 1;
            if (level > LevelCatalogue::GetTotalLevel(mode)) break;
            if (mode == GameMode::Normal && stats[i] > p->GetStateLevel(level))
                PlayerPrefs::SetInt(PrefKeys::LevelState(level), stats[i]);
            if (stats[i + 1] > p->GetStar(level, mode)) p->SetStarOfLevel(level, stats[i + 1], mode);
        }
        if (f < static_cast<int>(m.levelFinish.size()))
            p->SetCurrentLevel(m.levelFinish[static_cast<size_t>(f)], mode);
        if (f < static_cast<int>(m.achievementLevels.size()) &&
            m.achievementLevels[static_cast<size_t>(f)] > p->GetLevelFinished(mode))
            PlayerPrefs::SetInt(PrefKeys::LevelFinished(mode), m.achievementLevels[static_cast<size_t>(f)]);
    }
    for (size_t c = 0; c < m.chapterUnlock.size(); ++c)
        if (m.chapterUnlock[c] == 0 && p->GetChapterState(static_cast<int>(c) + 1) != 0)
            p->SetChapterState(static_cast<int>(c) + 1);
    for (int id : m.character)
        if (id >= 0) p->SaveSkin(id);
    if (m.item.size() >= 2) {
        PrefInfo::SetTeleBooster(std::max(0, m.item[0]));
        PrefInfo::SetEraseBooster(std::max(0, m.item[1]));
    }
    PrefInfo::SetCoin(Count(m.Get(SaveData::kCoins)));
    PrefInfo::SetHumanSkinID(Count(m.Get(SaveData::kSkinWorn)));
    SaveData::PlayMinutes.Set(std::max(SaveData::PlayMinutes.Get(), Count(m.Get(SaveData::kPlayMinutes))));
    const double savedAt = m.Get(SaveData::kSavedAt);
    // The range is tested before the cast, which is undefined for a double too large for long
    // long; NaN fails the comparisons and is stored as 0.
    SaveData::CloudSyncedAt.Set(
        std::to_string(savedAt > 0 && savedAt < 1e15 ? static_cast<long long>(savedAt) : 0LL));
}

void CloudMerge::Restore(const SaveData& remote) {
    const double syncedAt = std::atof(SaveData::CloudSyncedAt.Get().c_str());
    // The local side is dated by its last sync, because dated now it would normally count as the
    // later one and keep the cloud's balance out. A last sync of 1000 against a record of 2000
    // takes the cloud's coins; Apply then stores 2000, so restoring that record again is a tie and
    // the device's balance stays.
    SaveData local = SaveData::FromProgress(remote.userID, syncedAt);
    Log::Info("CLOUD: restoring the record of ", remote.date);
    Apply(Merge(local, remote));
}

}  // namespace zr
