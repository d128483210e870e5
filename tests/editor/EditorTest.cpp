// The level editor as a player uses it, in the real game scene: pieces dragged from the palette
// onto the level, moved, turned and undone by the pointer and the keys; a play-test in the real
// game that, won, becomes the level's solution; saving into My levels, sharing a level file, and
// that file opened and won on a fresh data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/EditorScreen.h"
#include "editor/MyLevels.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "services/LanguageComponent.h"
#include "support/GameProcess.h"

using namespace zr;
using namespace zr::test;
using Json = nlohmann::json;

namespace {

class EditorTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        std::error_code ec;
        std::filesystem::remove_all(MyLevels::Dir(), ec);
        std::filesystem::remove_all(Paths::Data("shared"), ec);
    }

    // Home, CREATE, NEW LEVEL: the editor on a fresh level.
    EditorScreen* OpenEditor() {
        Boot();
        EXPECT_TRUE(Play(R"({"tap": "CreateButton"}, {"until": "shown:NewLevelButton", "timeout": 2},
            {"tap": "NewLevelButton"}, {"until": "shown:PaletteSlot1", "timeout": 2})"))
            << Output();
        return EditorScreen::instance;
    }
    static Vector2 ScreenOfWorld(Vector2 w) {
        return Vector2(Camera::main()->WorldToScreenPoint({w.x, w.y, 0}));
    }
    static Vector2 ScreenOf(const char* name) {
        Vector2 at;
        EXPECT_TRUE(Input::ScreenPointOf(GameObject::Find(name), at)) << name;
        return at;
    }
    // The pointer pressed at `from`, carried in steps to `to` and let go there, a frame apart.
    static void Drag(Vector2 from, Vector2 to) {
        Input::SimulatePointerDown(from);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            Input::SimulatePointerMove(from + (to - from) * (static_cast<float>(i) / 8));
            Frame();
        }
        Input::SimulatePointerUp(to);
        Frame();
    }
    // Shows the palette group holding `prefab` by its arrows; the slot holding it, or -1.
    int ShowGroupOf(EditorScreen* e, const std::string& prefab) {
        for (int turn = 0; turn < 12; ++turn) {
            for (int i = 0; i < 8; ++i)
                if (e->SlotPrefab(i) == prefab) return i;
            EXPECT_TRUE(Play(R"({"tap": "GroupNext"})")) << Output();
        }
        return -1;
    }
    // Drags `prefab` from the palette onto the level at world point w; the new piece's id.
    int DragIn(EditorScreen* e, const std::string& prefab, Vector2 w) {
        int slot = ShowGroupOf(e, prefab);
        if (slot < 0) return 0;
        size_t before = e->draft().pieces().size();
        Drag(ScreenOf(("PaletteSlot" + std::to_string(slot + 1)).c_str()), ScreenOfWorld(w));
        if (e->draft().pieces().size() != before + 1) return 0;
        return e->draft().pieces().back().id;
    }
    static void Keys(KeyCode key, bool ctrl = false, bool shift = false) {
        if (ctrl) Input::SimulateKey(KeyCode::LeftControl, true);
        if (shift) Input::SimulateKey(KeyCode::LeftShift, true);
        Input::SimulateKeyTap(key);
        Frames(2);
        if (ctrl) Input::SimulateKey(KeyCode::LeftControl, false);
        if (shift) Input::SimulateKey(KeyCode::LeftShift, false);
        Frame();
    }
    // What an edit can change: the level the draft writes.
    static Json State(const EditorScreen* e) { return e->draft().ToFile().level; }
    static bool Interactable(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->interactable;
    }
};

TEST_F(EditorTest, ALevelBuiltByDragIsPlayTestedWonSavedSharedAndWonAgainOnAFreshDataFolder) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    int wheel = DragIn(e, "Obstance", {0.6f, 2.2f});
    ASSERT_NE(wheel, 0) << "the wheel was dropped on the level";
    Vector2 at = e->draft().Find(wheel)->position;
    EXPECT_NEAR(at.x, 0.6f, 0.21f);
    EXPECT_NEAR(at.y, 2.2f, 0.21f);
    ASSERT_TRUE(e->PieceObject(wheel)) << "the wheel stands on the stage";
    EXPECT_TRUE(e->check().errors.empty()) << e->check().errors.front();
    EXPECT_FALSE(Interactable("ShareButton")) << "not won yet";
    const Json built = State(e);
    const std::string group = e->group();

    // The play-test is the real game with the real HUD; winning it and going on returns to the
    // editor as it was left.
    ASSERT_TRUE(Play(R"({"tap": "PlayTestButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"until": "hero_arrived", "timeout": 10}}, {"until": "level_done", "timeout": 10},
        {"expect": {"result": "won", "stars": 3}}, {"until": "shown:NextLevelButton", "timeout": 6},
        {"tap": "NextLevelButton"}, {"until": "shown:PaletteSlot1", "timeout": 3})"))
        << Output();
    EXPECT_EQ(State(e), built);
    EXPECT_EQ(e->selected(), wheel) << "the selection survives the play-test";
    EXPECT_TRUE(e->draft().CanUndo()) << "so does the undo list";
    EXPECT_EQ(e->group(), group) << "and the palette's group";
    ASSERT_TRUE(e->Won());
    EXPECT_EQ(PlayerPrefs::GetString("MyLevelStar_playtest", ""), "") << "a play-test is nobody's progress";
    EXPECT_TRUE(Interactable("ShareButton"));

    // Save, then share: the level is in My levels, and its file holds the play that won it.
    ASSERT_TRUE(Play(R"({"tap": "SaveButton"}, {"wait": 0.1}, {"tap": "ShareButton"}, {"wait": 0.1})"))
        << Output();
    ASSERT_FALSE(e->savedId().empty());
    ASSERT_EQ(MyLevels::List().size(), 1u);
    EXPECT_TRUE(MyLevels::IsMade(e->savedId()));
    ASSERT_TRUE(std::filesystem::exists(e->exported())) << e->exported();
    const std::string file = e->exported();

    // An edit after the win takes the right to share away until it is won again.
    Keys(KeyCode::RightArrow);
    EXPECT_FALSE(e->Won());
    EXPECT_FALSE(Interactable("ShareButton"));
    Keys(KeyCode::Z, true);
    EXPECT_TRUE(e->Won()) << "undone, the level is the one won";

    // Another player: a fresh data folder opens the file; its own solution wins it there, and the
    // player wins it again from My levels.
    const std::string fresh = Paths::MakeTempDir("zipline-editor-fresh");
    Ran open = RunGame("--headless --data-dir '" + fresh + "' --open '" + file + "'");
    EXPECT_EQ(open.status, 0) << open.output;
    EXPECT_NE(open.output.find("its solution won"), std::string::npos) << open.output;
    Ran play = RunGame("--headless --data-dir '" + fresh + "' --script '" + std::string(ZIPLINE_SOURCE_DIR) +
                       "/tests/editor/fixtures/play_from_my_levels.json'");
    EXPECT_EQ(play.status, 0) << play.output;
    std::error_code ec;
    std::filesystem::remove_all(fresh, ec);
}

}  // namespace
