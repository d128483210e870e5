#pragma once
// The level editor: the level being made, set up on the game's own stage and drawn by the game's
// renderer, under a toolbar (back, undo, redo, play-test, save, share), the tools for the
// selected piece and a palette of every piece a level may hold, by group. Pieces are dragged in
// from the palette, moved, turned, mirrored, scaled and deleted; every change goes on the draft's
// command list. The level is checked as the level check does after each change and the first
// problem is shown beside the piece it concerns. A play-test runs the real game; its win becomes
// the level's solution, and only a won level can be shared.

#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/LevelChecker.h"
#include "editor/LevelDraft.h"
#include "editor/PlayRecorder.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Button;
class InputField;
class Text;
struct PointerEvent;

class EditorScreen : public SingleInstance<EditorScreen> {
    ZR_COMPONENT(EditorScreen)
public:
    ZR_INSTANCE_NAME(instance)

    // The marker ids of the stage's start (the house) and end (the rescue point).
    static constexpr int kStart = -1, kEnd = -2;
    // Degrees a turn adds, and the factor a scale step applies.
    static constexpr float kTurn = 15, kScaleStep = 1.25f;

    // ---- Set in the prefab.
    Ref<GameObject> panel;  // everything shown (the root stays live to follow a play-test)
    std::vector<Ref<GameObject>> slots;
    Ref<Text> groupText, statusText;
    Ref<GameObject> tools, selection, ghost, problem, problemNote;
    Ref<Button> undoButton, redoButton, playButton, saveButton, exportButton;
    Ref<GameObject> settingsPanel, limitRow;
    Ref<Text> familyText, peopleText, oneStarText, threeStarsText, limitText, limitLabel;
    Ref<InputField> titleField, authorField;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Opens the editor on a new level, or on a level of the player's own from My levels.
    static void OpenNew();
    static bool OpenLevel(const std::string& id);

    // ---- Buttons.
    void Back();
    void Undo();
    void Redo();
    void PlayTest();
    void Save();
    void Export();
    void PrevGroup();
    void NextGroup();
    void RotateSelected();
    void MirrorSelected();
    void Bigger();
    void Smaller();
    void DeleteSelected();
    void OpenSettings();
    void CloseSettings();
    void CycleFamily();
    // 1 people, 2 saved for one star, 3 saved for three stars, 4 the time or the rope; the sign
    // says up or down.
    void Adjust(int what);

    // ---- Pointer (EditorPointer): slot -1 is the canvas, 0 and up the palette's slots.
    void PointerDown(int slot, const PointerEvent& e);
    void PointerDrag(int slot, const PointerEvent& e);
    void PointerUp(int slot, const PointerEvent& e);

    // ---- What a player sees, for tests and tools.
    const LevelDraft& draft() const { return draft_; }
    int selected() const { return selected_; }
    const std::string& group() const;
    // The prefab slot i shows ("" when the slot is hidden).
    std::string SlotPrefab(int i) const;
    const LevelCheck& check() const { return check_; }
    // The solution of the last won play-test, while the level is as it was won; else empty.
    nlohmann::json Solution() const;
    bool Won() const { return !Solution().empty(); }
    // The solution a save stores: the won play, or a short wait while it is not won.
    nlohmann::json SavedSolution() const;
    // The id of the level in My levels this draft was saved as or opened from ("" for none).
    const std::string& savedId() const { return savedId_; }
    // The file the last share wrote.
    const std::string& exported() const { return exported_; }
    // The world object of a piece on the stage (null when not set up).
    GameObject* PieceObject(int id) const;
    bool PieceBounds(int id, Rect& out) const;
    bool playing() const { return playing_; }
    // The solver is looking for a win of the level (after a share of a level not won yet).
    bool solving() const { return solving_.valid(); }
    // The seconds the solver may search.
    static constexpr int kSolveBudget = 20;

private:
    // The selection one step bigger (grow) or smaller.
    void ScaleSelected(bool grow);
    void Open();
    void Leave();
    void Rebuild();
    void ShowState();
    void ShowPalette();
    void ShowProblem();
    void Status(const std::string& key, const std::string& english, std::vector<std::string> args = {});
    void BackFromPlay();
    // Asks the solver, in a process of its own, for a win of the level as it stands; the
    // answer is taken up in Update.
    void Solve();
    void TakeSolverAnswer();
    void WriteShared();
    int PieceAt(Vector2 world) const;
    std::vector<Rect> OthersThan(int id) const;
    // Puts a UI element of the panel over a world rectangle.
    void PlaceOver(GameObject* ui, const Rect& world) const;
    void Nudge(Vector2 by);
    bool SetSettings(const DraftSettings& s);
    void Edited(bool changed);

    LevelDraft draft_;
    int selected_ = 0;
    size_t group_ = 0;
    LevelCheck check_;
    std::string fileProblem_;
    std::string draftPath_;
    bool flip_ = false;
    std::string savedId_, exported_;
    nlohmann::json solution_ = nlohmann::json::array();
    nlohmann::json wonLevel_;
    // The pointer.
    bool moving_ = false, carrying_ = false;
    Vector2 grab_, pressWorld_;
    Rect movingBox_;
    // The play-test.
    bool playing_ = false;
    nlohmann::json testedLevel_;
    PlayRecorder recorder_;
    std::string playedCopy_;
    // The solver's run: its answer (the winning actions, or null) and the level it was asked about.
    std::future<nlohmann::json> solving_;
    nlohmann::json solvedLevel_;
};

}  // namespace zr
