#pragma once
// The HUD in the real game scene: levels written to the scratch folder with the counts, crates
// and rounds a test needs, started the way a level button starts them.

#include <filesystem>
#include <fstream>

#include "core/HumanController.h"
#include "core/LevelMap.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "flow/ChapterProgression.h"
#include "flow/FlowFixture.h"
#include "flow/GameUI.h"
#include "services/AdsStandIn.h"
#include "services/DevSwitch.h"
#include "services/ScreenStack.h"

namespace zr::test {

// A rounds map in miniature: the rounds count the HUD asks for, nothing else of the challenge.
class RoundsFixtureMap : public LevelMap {
    ZR_COMPONENT(RoundsFixtureMap)
public:
    int rounds = 3;
    void visit(FieldVisitor& v) override {
        LevelMap::visit(v);
        v.field("rounds", rounds);
    }
    int GetTotalRound() const override { return rounds; }
};

struct LevelSpec {
    int people = 3;  // the start group
    int require = 2;
    int max = 3;
    bool crate = false;  // a removable obstacle in the level
    int rounds = 0;      // > 0: a rounds map with that many rounds
    std::string sub = "SAVE THEM";
};

class HudFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        GameUI::teleportReady = true;
    }
    void TearDown() override {
        GameUI::teleportReady = true;
        FlowFixture::TearDown();
    }

    void Write(int level, GameMode mode, const LevelSpec& s) {
        nlohmann::json map = {{"type", s.rounds > 0 ? "RoundsFixtureMap" : "LevelMap"},
                              {"totalManInHouse", s.people},
                              {"totalManRequire", s.require},
                              {"totalManMax", s.max},
                              {"levelSub", s.sub}};
        if (s.rounds > 0) map["rounds"] = s.rounds;
        nlohmann::json dynamic = {{"name", "Dynamic"}};
        if (s.crate)
            dynamic["children"] = {
                {{"name", "Crate"},
                 {"position", {0.2, -0.6}},
                 {"components",
                  {{{"type", "BoxCollider2D"}, {"size", {1.0, 1.0}}}, {{"type", "RemovableObject"}}}}}};
        nlohmann::json stat = {{"name", "Static"},
                               {"children",
                                {{{"name", "StartPosition"}, {"position", {-2.6, 2.4}}},
                                 {{"name", "EndPosition"}, {"position", {2.4, -3.2}}}}}};
        nlohmann::json level_ = {{"name", "Level " + std::to_string(level)},
                                 {"components", {map}},
                                 {"children", {{{"name", "Template"}, {"children", {dynamic, stat}}}}}};
        std::filesystem::path to = levels + "/" + LevelAssetName(mode, level) + ".json";
        std::filesystem::create_directories(to.parent_path());
        std::ofstream(to) << level_.dump(1);
    }

    // Writes the level, starts it from the chapter menu and lets its set-up settle.
    void Play(int level, GameMode mode = GameMode::Normal, const LevelSpec& s = {}) {
        Write(level, mode, s);
        ASSERT_TRUE(app->StartLevel(mode, level, screen::menuchap));
        Seconds(0.5);
        ASSERT_TRUE(game->isInGame) << LevelAssetName(mode, level) << " did not set up";
        ui = GameUI::instance;
        ASSERT_TRUE(ui);
    }

    static void Rewards(AdsStandIn::Reward r) { MasterControl::SetStandIn({r, true}); }
    static bool On(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    template <class T>
    static bool On(const Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }

    GameUI* ui = nullptr;
};

}  // namespace zr::test
