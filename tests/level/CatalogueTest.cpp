// Level names, records and the catalogue.

#include <gtest/gtest.h>

#include "core/DataLoader.h"
#include "flow/Controller.h"
#include "services/Data.h"
#include "services/LevelCatalogue.h"
#include "support/SceneFixture.h"

using namespace zr;

namespace {

class CatalogueTest : public test::SceneFixture {};

TEST_F(CatalogueTest, EveryFamilyIsListedInOrderAndLinked) {
    auto* loader = GameObject::Create("Catalogue")->AddComponent<DataLoader>();
    EXPECT_EQ(DataLoader::Instance, loader);
    auto& all = loader->Load();
    // Indexed by the number of the game mode. These counts are written out by hand, so adding
    // levels to a family means changing them here too.
    const int counts[] = {120, 35, 75, 60};
    for (int m = 0; m < kGameModeCount; ++m) {
        const Data& d = all[static_cast<size_t>(m)];
        // An ASSERT, because the loop below indexes the records by this count.
        ASSERT_EQ(d.Count(), counts[m]);
        for (int i = 0; i < d.Count(); ++i) {
            EXPECT_EQ(d.data[static_cast<size_t>(i)]->level, i + 1);
            EXPECT_EQ(static_cast<int>(d.data[static_cast<size_t>(i)]->mode), m);
            // Each record points to the one after it; the last is left out here, and for the first
            // family its null link is checked below.
            if (i + 1 < d.Count()) {
                EXPECT_EQ(d.data[static_cast<size_t>(i)]->next, d.data[static_cast<size_t>(i + 1)]);
            }
        }
    }
    const Data& normal = all[0];
    EXPECT_EQ(normal.Get(200)->level, 120);  // past the end: the last record
    EXPECT_EQ(normal.Get(120)->next, nullptr);
    EXPECT_EQ(&loader->Load(), &all);  // built once
}

TEST(LevelDataTest, EqualityIgnoresNextAndNamesFollowTheAssetRule) {
    auto a = LevelData::Make(3, GameMode::Time);
    auto b = LevelData::Make(3, GameMode::Time);
    // Only b gets a next record, so the equality that follows shows that the link isn't compared,
    // while the mode is.
    b->next = LevelData::Make(4, GameMode::Time);
    EXPECT_TRUE(a->Equals(b.get()));
    EXPECT_FALSE(a->Equals(LevelData::Make(3, GameMode::Limit).get()));
    EXPECT_FALSE(a->Equals(nullptr));
    // The folder comes from the mode, and the level number is written without leading zeros,
    // unlike the three-digit text of convertLv.
    EXPECT_EQ(LevelAssetName(GameMode::Limit, 12), "LimitRemote1/Level 12");
    EXPECT_EQ(LevelAssetName(GameMode::Normal, 1), "NormalRemote1/Level 1");
    EXPECT_EQ(LevelAssetName(GameMode::Time, 7), "TimeRemote1/Level 7");
}

TEST(ControllerTablesTest, LevelCountsAndThreeDigitText) {
    EXPECT_EQ(LevelCatalogue::GetTotalLevel(GameMode::Challenge), 35);
    EXPECT_EQ(LevelCatalogue::convertLv(7), "007");
    EXPECT_EQ(LevelCatalogue::convertLv(42), "042");
    EXPECT_EQ(LevelCatalogue::convertLv(120), "120");
    // Levels 12 and 13 lie on either side of a chapter's edge.
    EXPECT_EQ(LevelCatalogue::ChapterOf(12), 1);
    EXPECT_EQ(LevelCatalogue::ChapterOf(13), 2);
}

}  // namespace
