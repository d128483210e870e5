// Restoring a record: the merge keeps the best of both sides and takes the balance whole from the
// later record; applying it writes the store.

#include "prefs/PrefsFixture.h"
#include "services/CloudMerge.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr::test {
namespace {

// A record with a normal family of levelStats pairs, current levels, chapters, skins, boosters and
// the free list [savedAt, minutes, coins, worn].
SaveData Record(std::vector<int> normalStats, std::vector<int> current, std::vector<int> chapters,
                std::vector<int> skins, std::vector<int> boosters, std::vector<double> free) {
    SaveData d;
    d.levelStats = {std::move(normalStats), {}, {}, {}};
    d.levelFinish = std::move(current);
    d.chapterUnlock = std::move(chapters);
    d.character = std::move(skins);
    d.item = std::move(boosters);
    d.dataArray = std::move(free);
    return d;
}

TEST(CloudMerge, TheMergeTable) {
    // Levels 1..3 as (state, stars): each side ahead somewhere.
    const SaveData local =
        Record({2, 3, 2, 1, 1, 0}, {3, 5, 0, 0}, {0, 1, 2}, {0, 2}, {4, 1}, {100, 30, 80, 2});
    const SaveData remote =
        Record({2, 1, 2, 3, 2, 2, 2, 1}, {4, 2, 1, 0}, {0, 0, 2, 1}, {0, 5}, {9, 9}, {200, 20, 10, 5});

    SaveData m = CloudMerge::Merge(local, remote);
    EXPECT_EQ(m.levelStats[0], (std::vector<int>{2, 3, 2, 3, 2, 2, 2, 1}))
        << "higher stars, further state, per level";
    EXPECT_EQ(m.levelFinish, (std::vector<int>{4, 5, 1, 0})) << "the further current level per family";
    EXPECT_EQ(m.chapterUnlock, (std::vector<int>{0, 0, 2, 1})) << "open in either is open";
    EXPECT_EQ(m.character, (std::vector<int>{0, 2, 5})) << "skins owned in either";
    EXPECT_EQ(m.item, (std::vector<int>{9, 9})) << "boosters of the later record";
    EXPECT_EQ(m.Get(SaveData::kCoins), 10) << "coins of the later record, never summed";
    EXPECT_EQ(m.Get(SaveData::kSkinWorn), 5);
    EXPECT_EQ(m.Get(SaveData::kPlayMinutes), 30) << "the longer play time";
    EXPECT_EQ(m.Get(SaveData::kSavedAt), 200);
    EXPECT_EQ(m.totalStarNormal, 9);
    EXPECT_EQ(m.totalLevel, 10);

    // The local side saved later keeps its balance; the progress merge is the same either way.
    SaveData older = remote;
    older.dataArray[SaveData::kSavedAt] = 50;
    SaveData k = CloudMerge::Merge(local, older);
    EXPECT_EQ(k.Get(SaveData::kCoins), 80);
    EXPECT_EQ(k.item, (std::vector<int>{4, 1}));
    EXPECT_EQ(k.Get(SaveData::kSkinWorn), 2);
    EXPECT_EQ(k.levelStats, m.levelStats);

    // A later record that carries no balance (an empty one) leaves the local balance.
    SaveData empty;
    empty.dataArray = {300};
    SaveData e = CloudMerge::Merge(local, empty);
    EXPECT_EQ(e.Get(SaveData::kCoins), 80);
    EXPECT_EQ(e.item, (std::vector<int>{4, 1}));
    EXPECT_EQ(e.levelStats[0], local.levelStats[0]);

    // Values no game could have are held to their range.
    SaveData wild = Record({7, 9}, {}, {}, {}, {}, {});
    EXPECT_EQ(CloudMerge::Merge(SaveData{}, wild).levelStats[0], (std::vector<int>{2, 3}));
}

class CloudRestoreTest : public PrefsFixture {};

TEST_F(CloudRestoreTest, RestoringWritesTheMergedProgressAndNeverLowersIt) {
    PrefInfo1* p = PrefInfo1::Instance();
    p->SetStarOfLevel(1, 3, GameMode::Normal);
    p->SaveStateLevel(1, 2);
    p->SetCurrentLevel(5, GameMode::Normal);
    p->SaveSkin(2);
    PrefInfo::SetCoin(70);
    PrefInfo::SetTeleBooster(3);
    // This device never synced: the cloud's balance is the later one.
    SaveData remote = SaveData::FromProgress("7", 1000);
    remote.levelStats[0] = {2, 1, 2, 3, 1, 0};
    remote.levelStats[static_cast<int>(GameMode::Limit)] = {2, 2};
    remote.levelFinish = {3, 0, 0, 1};
    remote.chapterUnlock = {0, 0};
    remote.character = {0, 4};
    remote.item = {6, 8};
    remote.dataArray = {1000, 90, 15, 4};

    CloudMerge::Restore(remote);
    EXPECT_EQ(p->GetStar(1, GameMode::Normal), 3);
    EXPECT_EQ(p->GetStar(2, GameMode::Normal), 3);
    EXPECT_EQ(p->GetStateLevel(2), 2);
    EXPECT_EQ(p->GetStateLevel(3), 1);
    EXPECT_EQ(p->GetStar(1, GameMode::Limit), 2);
    EXPECT_EQ(p->GetCurrentLevel(GameMode::Normal), 5);
    EXPECT_EQ(p->GetCurrentLevel(GameMode::Limit), 1);
    EXPECT_EQ(p->GetChapterState(2), 0);
    EXPECT_EQ(p->GetSkin(2), 1);
    EXPECT_EQ(p->GetSkin(4), 1);
    EXPECT_EQ(PrefInfo::GetCoin(), 15);
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 6);
    EXPECT_EQ(PrefInfo::GetEraseBooster(), 8);
    EXPECT_EQ(PrefInfo::GetHumanSkinID(), 4);
    EXPECT_EQ(SaveData::PlayMinutes.Get(), 90);

    // The same record again is no longer later than this device: the balance stays as it is now.
    PrefInfo::SetCoin(40);
    CloudMerge::Restore(remote);
    EXPECT_EQ(PrefInfo::GetCoin(), 40);
    // And the record survives a round trip through its text.
    auto back = SaveData::Parse(remote.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), remote.ToJson());
}

TEST(CloudRecord, KeysAreWrittenInTheirOrderAndBadMembersKeepTheirDefaults) {
    SaveData d;
    d.date = "12/26/2026";
    d.userID = "3";
    const std::string text = d.ToJson();
    const char* order[] = {"date",
                           "userID",
                           "totalLevel",
                           "totalStarNormal",
                           "dataArray",
                           "totalStar",
                           "levelStats",
                           "levelSingleHint",
                           "effectUnlock",
                           "chapterUnlock",
                           "totalStarChapter",
                           "achievementLevels",
                           "hintUseLevel",
                           "levelFinish",
                           "pet",
                           "character",
                           "dailyGift",
                           "item",
                           "itemGroup",
                           "hintUse"};
    size_t at = 0;
    for (const char* k : order) {
        const size_t found = text.find(std::string("\"") + k + "\"");
        ASSERT_NE(found, std::string::npos) << k;
        EXPECT_GT(found, at) << k;
        at = found;
    }
    auto parsed = SaveData::Parse(R"({"date":5,"totalLevel":"x","dataArray":[1,2.5],"levelStats":[[1,2]]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->date, "");
    EXPECT_EQ(parsed->totalLevel, 0);
    EXPECT_EQ(parsed->Get(1), 2.5);
    EXPECT_EQ(parsed->Get(7, -1), -1);
    EXPECT_FALSE(SaveData::Parse("[1]"));
}

}  // namespace
}  // namespace zr::test
