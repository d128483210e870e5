// The level editor as a player uses it, in the real game scene: pieces dragged from the palette
// onto the level, moved, turned and undone by the pointer and the keys; a play-test in the real
// game that, won, becomes the level's solution; saving into My levels, sharing a level file, and
// that file opened and won on a fresh data folder.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "editor/EdgeSnap.h"
#include "editor/EditorScreen.h"
#include "editor/MyLevels.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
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
    // Everything an edit can change: the whole file the draft writes (title, family, level).
    static std::string Whole(const EditorScreen* e) { return e->draft().ToFile().Write(); }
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
    EXPECT_FALSE(e->Won()) << "not won yet";
    const Json built = State(e);
    const std::string group = e->group();

    // The play-test is the real game with the real HUD; winning it and going on returns to the
    // editor as it was left.
    // A first try dragged nowhere and replayed: only the try that wins is the solution.
    ASSERT_TRUE(Play(R"({"tap": "PlayTestButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": [[-1.0, -1.0]]}, {"wait": 0.3}, {"tap": "ReplayButton"}, {"wait": 0.5},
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
    int drags = 0, holds = 0;
    for (const Json& a : e->Solution()) {
        drags += a.contains("drag");
        holds += a.contains("hold");
    }
    EXPECT_EQ(drags, 1) << "the winning try's drag alone: " << e->Solution().dump();
    EXPECT_EQ(holds, 1) << e->Solution().dump();
    EXPECT_EQ(PlayerPrefs::GetString("MyLevelStar_playtest", ""), "") << "a play-test is nobody's progress";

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

// Every kind of edit, each made as a player makes it, is undone by Ctrl+Z and redone by Ctrl+Y
// and by Ctrl+Shift+Z; then the whole list unwinds to the fresh level and winds up again.
TEST_F(EditorTest, EveryKindOfEditIsUndoneAndRedoneByTheKeys) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    const std::string fresh = Whole(e);
    int ledge = 0, wheel = 0;
    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    auto tap = [&](const char* actions) { ASSERT_TRUE(Play(actions)) << Output(); };
    const std::vector<Edit> edits = {
        {"place a ledge",
         [&] {
             ledge = DragIn(e, "Ledge", {0.0f, -1.0f});
         }},
        {"place a wheel",
         [&] {
             wheel = DragIn(e, "Obstance", {-0.4f, 3.4f});
         }},
        {"move it by the pointer",
         [&] {
             Drag(ScreenOfWorld(e->draft().Find(wheel)->position), ScreenOfWorld({0.8f, 3.0f}));
         }},
        {"turn it (R)", [&] { Keys(KeyCode::R); }},
        {"mirror it (M)", [&] { Keys(KeyCode::M); }},
        {"scale it", [&] { tap(R"({"tap": "BiggerButton"})"); }},
        {"nudge it (arrow)", [&] { Keys(KeyCode::UpArrow); }},
        {"widen the ledge",
         [&] {
             Drag(ScreenOfWorld(e->draft().Find(ledge)->position),
                  ScreenOfWorld(e->draft().Find(ledge)->position));
             tap(R"({"tap": "BiggerButton"})");
         }},
        {"delete the ledge (Delete)", [&] { Keys(KeyCode::Delete); }},
        {"move the house",
         [&] {
             Drag(ScreenOfWorld({-2.6f, 2.7f}), ScreenOfWorld({-2.2f, 2.7f}));
         }},
        {"more people", [&] { tap(R"({"tap": "LevelSettingsButton"}, {"tap": "PeoplePlus"})"); }},
        {"three stars ask for one more", [&] { tap(R"({"tap": "ThreeStarsPlus"})"); }},
        {"the family", [&] { tap(R"({"tap": "FamilyButton"})"); }},
        {"its time", [&] { tap(R"({"tap": "LimitPlus"})"); }},
        {"the title",
         [&] {
             tap(R"({"tap": "TitleField"})");
             for (int i = 0; i < 9; ++i) Keys(KeyCode::Backspace);
             Input::SimulateText("Tall drop");
             Frame();
             Keys(KeyCode::Return);
             tap(R"({"tap": "SettingsDoneButton"})");
         }},
    };
    std::vector<std::string> states{fresh};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string before = Whole(e);
        edit.make();
        const std::string after = Whole(e);
        ASSERT_NE(after, before) << "the edit changed the level";
        Keys(KeyCode::Z, true);
        EXPECT_EQ(Whole(e), before) << "Ctrl+Z";
        Keys(KeyCode::Y, true);
        EXPECT_EQ(Whole(e), after) << "Ctrl+Y";
        Keys(KeyCode::Z, true);
        Keys(KeyCode::Z, true, true);
        EXPECT_EQ(Whole(e), after) << "Ctrl+Shift+Z";
        states.push_back(after);
    }
    EXPECT_NE(Whole(e).find("Tall drop"), std::string::npos);
    EXPECT_NE(Whole(e).find("TimeLevelMap"), std::string::npos);
    for (size_t i = states.size() - 1; i > 0; --i) {
        Keys(KeyCode::Z, true);
        ASSERT_EQ(Whole(e), states[i - 1]) << "unwinding past " << edits[i - 1].what;
    }
    EXPECT_FALSE(e->draft().CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        Keys(KeyCode::Y, true);
        ASSERT_EQ(Whole(e), states[i]) << "winding up " << edits[i - 1].what;
    }
}

// The level's first problem is shown beside what it concerns, in the player's language: a piece
// under the top bar (a warning: the level still saves), then more people than the house holds
// (an error: no play-test, no save) beside the house. Undone, the problem goes.
TEST_F(EditorTest, AProblemIsShownBesideItsPieceAndAnErrorStopsSaving) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    auto noteKey = [] {
        GameObject* note = GameObject::Find("ProblemNote");
        if (!note || !note->activeInHierarchy()) return std::string();
        auto* c = note->FindChild("Text")->GetComponent<LanguageComponent>();
        return c ? c->key : std::string("(no key)");
    };
    auto near = [&](Vector2 world) {
        Vector2 frame = ScreenOf("Problem"), at = ScreenOfWorld(world);
        return (frame - at).magnitude() < 60;
    };
    EXPECT_EQ(noteKey(), "") << "a fresh level has no problem";
    int high = DragIn(e, "Block", {1.6f, 6.6f});
    ASSERT_NE(high, 0);
    EXPECT_EQ(noteKey(), "editor_problem_buttons");
    EXPECT_TRUE(near(e->draft().Find(high)->position)) << "beside the block";
    EXPECT_TRUE(Interactable("SaveButton")) << "a warning does not stop saving";

    ASSERT_TRUE(Play(R"({"tap": "LevelSettingsButton"})")) << Output();
    int taps = 0;
    while (e->check().errors.empty() && taps++ < 20)
        ASSERT_TRUE(Play(R"({"tap": "PeoplePlus"})")) << Output();
    ASSERT_FALSE(e->check().errors.empty()) << "the house has room for at most 20";
    ASSERT_TRUE(Play(R"({"tap": "SettingsDoneButton"})")) << Output();
    EXPECT_EQ(noteKey(), "editor_problem_people");
    EXPECT_TRUE(near(e->draft().settings().start + Vector2{0, 0.9f})) << "beside the house";
    EXPECT_FALSE(Interactable("SaveButton"));
    EXPECT_FALSE(Interactable("PlayTestButton"));
    e->Save();
    e->PlayTest();
    EXPECT_TRUE(MyLevels::List().empty()) << "nothing was saved";
    EXPECT_FALSE(e->playing());

    Keys(KeyCode::Z, true);
    Keys(KeyCode::Delete);
    EXPECT_EQ(noteKey(), "") << Whole(e);
    EXPECT_TRUE(Interactable("SaveButton"));
}

// Not won by its author, a level shared goes to the solver first: its win becomes the level's
// solution, and the file it writes is won by that solution on another player's data folder.
TEST_F(EditorTest, ALevelNotWonIsSharedWithTheSolversWin) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    ASSERT_NE(DragIn(e, "Obstance", {0.6f, 2.2f}), 0);
    ASSERT_TRUE(Play(R"({"tap": "ShareButton"})")) << Output();
    EXPECT_TRUE(e->solving());
    for (int i = 0; i < 60 * 60 && e->solving(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(e->solving());
    ASSERT_TRUE(e->Won());
    ASSERT_TRUE(std::filesystem::exists(e->exported()));
    LevelFile shared;
    std::string why;
    ASSERT_TRUE(MyLevels::ReadFile(e->exported(), shared, why)) << why;
    EXPECT_EQ(shared.solution, e->Solution());
    const std::string fresh = Paths::MakeTempDir("zipline-editor-solved");
    Ran open = RunGame("--headless --data-dir '" + fresh + "' --open '" + e->exported() + "'");
    EXPECT_EQ(open.status, 0) << open.output;
    std::error_code ec;
    std::filesystem::remove_all(fresh, ec);
}

// The back key or home in a play-test comes back to the editor as it was, not won; a saved level opens
// again in the editor from My levels' edit button, piece for piece.
TEST_F(EditorTest, TheBackKeyLeavesAPlayTestAndASavedLevelReopensFromMyLevels) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    ASSERT_NE(DragIn(e, "Obstance", {0.6f, 2.2f}), 0);
    const Json built = State(e);
    // Out by the back key, and by the pause panel's home button.
    for (const char* way : {R"({"key": "Escape"})",
                            R"({"tap": "PauseButton"}, {"until": "shown:PauseHomeButton", "timeout": 2},
                               {"tap": "PauseHomeButton"})"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Play(std::string(R"({"tap": "PlayTestButton"}, {"until": "screen:game", "timeout": 2},
            {"wait": 0.5}, )") +
                         way + R"(, {"until": "shown:PaletteSlot1", "timeout": 3})"))
            << Output();
        EXPECT_FALSE(e->playing());
        EXPECT_FALSE(e->Won());
        EXPECT_EQ(State(e), built);
    }
    ASSERT_TRUE(
        Play(R"({"tap": "SaveButton"}, {"tap": "EditorBackButton"}, {"until": "shown:Row1", "timeout": 2},
        {"tap": "EditButton"}, {"until": "shown:PaletteSlot1", "timeout": 2})"))
        << Output();
    std::vector<std::pair<std::string, Vector2>> pieces;
    for (const DraftPiece& p : e->draft().pieces()) pieces.emplace_back(p.prefab, p.position);
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces.back().first, "Obstance");
    EXPECT_FALSE(e->draft().CanUndo()) << "a level opened starts a fresh edit list";
    EXPECT_EQ(e->draft().ToFile().level["children"], built["children"]);
}

// A finger on a phone: SDL hands touches to the input layer as pointer events of its touch
// device, and they carry a piece in from the palette and move it as the mouse does.
TEST_F(EditorTest, AFingerDragsAPieceInAndMovesIt) {
    EditorScreen* e = OpenEditor();
    ASSERT_TRUE(e);
    int slot = ShowGroupOf(e, "Bomb");
    ASSERT_GE(slot, 0);
    auto touch = [](Uint32 type, Vector2 screen) {
        SDL_Event ev{};
        ev.type = type;
        // Window points run down from the top; screen points up from the bottom.
        const int x = static_cast<int>(screen.x),
                  y = static_cast<int>(static_cast<float>(Screen::height()) - screen.y);
        if (type == SDL_MOUSEMOTION) {
            ev.motion.which = SDL_TOUCH_MOUSEID;
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.which = SDL_TOUCH_MOUSEID;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        Input::HandleSdlEvent(ev);
        Frame();
    };
    auto swipe = [&](Vector2 from, Vector2 to) {
        touch(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 6; ++i) touch(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 6));
        touch(SDL_MOUSEBUTTONUP, to);
    };
    swipe(ScreenOf(("PaletteSlot" + std::to_string(slot + 1)).c_str()), ScreenOfWorld({-1.0f, -2.0f}));
    ASSERT_EQ(e->draft().pieces().back().prefab, "Bomb");
    const int bomb = e->draft().pieces().back().id;
    EXPECT_NEAR(e->draft().Find(bomb)->position.x, -1.0f, 0.21f);
    swipe(ScreenOfWorld(e->draft().Find(bomb)->position), ScreenOfWorld({1.4f, -2.0f}));
    EXPECT_NEAR(e->draft().Find(bomb)->position.x, 1.4f, 0.21f) << "moved by the finger";
    EXPECT_EQ(e->selected(), bomb);
}

TEST(EdgeSnapTest, APieceLinesUpWithANeighboursEdgeWithinReachElseStaysOnTheGrid) {
    // A box 1 wide and 1 high beside a wall whose left edge is at x = 2.
    const Rect box{-0.5f, -0.5f, 1, 1};
    const std::vector<Rect> wall = {{2, -2, 1, 4}};
    struct Case {
        const char* what;
        Vector2 wanted, expected;
    };
    const std::vector<Case> cases = {
        {"far off: on the grid", {0.07f, 0.13f}, {0.0f, 0.2f}},
        {"its right edge meets the wall's left", {1.42f, 0}, {1.5f, 0}},
        {"flush with the wall's right edge", {2.6f, 0}, {2.5f, 0}},
        {"beside the wall, tops level", {3.6f, 1.38f}, {3.5f, 1.5f}},
        {"too far to pull", {1.0f, 0}, {1.0f, 0}},
    };
    for (const Case& c : cases) {
        Vector2 at = EdgeSnap::Place(box, {0, 0}, c.wanted, wall, 0.2f);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4) << c.what;
    }
}

}  // namespace
