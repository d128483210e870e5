#pragma once
// The level being edited: its pieces and its settings, changed only through edits that go on one
// command list, so every change can be undone and redone (without limit within a session). It
// writes itself as a level file the same strict reader takes.

#include <optional>
#include <string>
#include <vector>

#include "editor/LevelFile.h"
#include "engine/base/Math.h"

namespace zr {

struct DraftPiece {
    int id = 0;
    std::string prefab;
    Vector2 position;
    float rotation = 0;   // degrees about z
    Vector2 scale{1, 1};  // a negative x mirrors
    Vector2 size{0, 0};   // sliced pieces: width and height (0: the prefab's own)
    bool operator==(const DraftPiece&) const = default;
};

struct DraftSettings {
    std::string title = "My level";
    std::string author;
    GameMode family = GameMode::Normal;
    Vector2 start{-2.6f, 1.8f};
    Vector2 end{3.0f, -2.6f};
    int people = 3;   // the start group
    int oneStar = 2;  // saved for one star
    int threeStars = 3;
    float time = 60;  // a timed level's seconds
    float rope = 20;  // a limited rope's length
    bool operator==(const DraftSettings&) const = default;
};

class LevelDraft {
public:
    // The grid pieces snap to, world units.
    static constexpr float kGrid = 0.2f;
    static Vector2 Snap(Vector2 p, float grid = kGrid);

    LevelDraft() : LevelDraft(DraftSettings{}) {}
    // A new level with these settings, standing on its start and end ledges.
    explicit LevelDraft(const DraftSettings& settings);
    // A draft of a stored level (a level file the strict reader took), its edit list empty.
    explicit LevelDraft(const LevelFile& file);
    // The object name a piece takes in the level asset, by which the editor finds it in play.
    static std::string PieceName(int id) { return "Piece" + std::to_string(id); }

    const std::vector<DraftPiece>& pieces() const { return pieces_; }
    const DraftSettings& settings() const { return settings_; }
    const DraftPiece* Find(int id) const;

    // ---- Edits (each one undoable). False, changing nothing, when the edit does not apply (an
    // unknown piece or prefab, a scale the piece does not allow).
    // Places a palette piece at p (snapped to `grid`; 0: as given); its id, or 0.
    int Place(const std::string& prefab, Vector2 p, float grid = kGrid);
    bool Move(int id, Vector2 p, float grid = kGrid);
    // Turns by `degrees` (the result kept within a turn).
    bool Rotate(int id, float degrees);
    bool Mirror(int id);
    bool Scale(int id, float factor);
    bool Resize(int id, Vector2 size);
    bool Delete(int id);
    bool Set(const DraftSettings& s);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }
    bool Undo();
    bool Redo();

    // The level file of this draft with the given solution actions.
    LevelFile ToFile(const nlohmann::json& solution = nlohmann::json::array()) const;

private:
    // One edit: the piece before and after (none before: placed; none after: deleted) at its
    // place in the list, or the settings before and after.
    struct Edit {
        size_t index = 0;
        std::optional<DraftPiece> before, after;
        std::optional<DraftSettings> settingsBefore, settingsAfter;
    };
    void Apply(const Edit& e, bool forward);
    bool Commit(Edit e);
    bool Change(int id, const std::function<bool(DraftPiece&)>& edit);

    std::vector<DraftPiece> pieces_;
    DraftSettings settings_;
    std::vector<Edit> edits_;
    size_t done_ = 0;
    int nextId_ = 1;
};

}  // namespace zr
