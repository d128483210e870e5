// The level being edited: every kind of edit undoes to exactly what was there and redoes to what
// it made, without limit; refused edits leave no step; the draft writes a file the reader takes.

#include <gtest/gtest.h>

#include "editor/LevelDraft.h"

using namespace zr;

namespace {

// A snapshot of the draft's pieces and settings. The defaulted == compares the pieces in order as
// well, so a piece brought back at another index counts as a difference.
struct State {
    std::vector<DraftPiece> pieces;
    DraftSettings settings;
    bool operator==(const State&) const = default;
};
State Of(const LevelDraft& d) {
    return {d.pieces(), d.settings()};
}

}  // namespace

TEST(LevelDraft, EveryKindOfEditUndoesAndRedoesExactly) {
    LevelDraft d;
    int wheel = d.Place("Obstance", {0.53f, 2.11f});
    int ledge = d.Place("Ledge", {1, -3});
    int laser = d.Place("Laser", {2, 0});
    ASSERT_TRUE(wheel && ledge && laser);
    // These numbers fit a grid of 0.2: 0.53 is 2.65 steps and goes to 3, and 2.11 is 10.55 steps
    // and goes to 11.
    EXPECT_EQ(d.Find(wheel)->position, (Vector2{0.6f, 2.2f})) << "placed on the grid";
    // Taken after the three placements, so edits[i - 1] leads from states[i - 1] to states[i].
    std::vector<State> states{Of(d)};
    DraftSettings timed = d.settings();
    timed.family = GameMode::Time;
    timed.time = 45;
    timed.people = 5;
    // The edits run later, in list order, and the order matters: the ledge has to be resized
    // before it is deleted.
    const std::vector<std::pair<const char*, std::function<bool()>>> edits = {
        {"move",
         [&] {
             return d.Move(wheel, {-1.0f, 0.41f});
         }},
        {"rotate", [&] { return d.Rotate(laser, 90); }},
        {"mirror", [&] { return d.Mirror(laser); }},
        {"scale", [&] { return d.Scale(wheel, 1.5f); }},
        {"resize",
         [&] {
             return d.Resize(ledge, {2.4f, 1.0f});
         }},
        {"delete", [&] { return d.Delete(ledge); }},
        {"settings", [&] { return d.Set(timed); }},
        {"place",
         [&] {
             // Place returns the new piece's id, or 0 when refused, so it is turned into a bool
             // here.
             return d.Place("Bomb", {0, -1}) != 0;
         }},
    };
    for (const auto& [what, edit] : edits) {
        ASSERT_TRUE(edit()) << what;
        // Without a visible change, the undo comparison below could pass while proving nothing.
        EXPECT_NE(Of(d), states.back()) << what << " changed the draft";
        states.push_back(Of(d));
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(d.Undo());
        EXPECT_EQ(Of(d), states[i - 1]) << "undoing " << edits[i - 1].first;
    }
    // The three placements too, back to the new level's two ledges.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.pieces().size(), 2u);
    EXPECT_FALSE(d.Undo());
    // The placements are the oldest steps, so they are redone first; that brings the draft back to
    // states[0].
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Redo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(d.Redo());
        EXPECT_EQ(Of(d), states[i]) << "redoing " << edits[i - 1].first;
    }
    EXPECT_FALSE(d.Redo());
    // A new edit after undoing drops what was undone.
    ASSERT_TRUE(d.Undo());
    // The wheel's old id still has to find it, although its placement was undone and redone.
    ASSERT_TRUE(d.Move(wheel, {3, 3}));
    EXPECT_FALSE(d.CanRedo());
}

TEST(LevelDraft, EditsThePieceDoesNotAllowAreRefusedAndLeaveNoStep) {
    LevelDraft d;
    int ledge = d.Place("Ledge", {0, 0});
    int start = d.pieces().front().id;
    EXPECT_EQ(d.Place("Hero", {0, 0}), 0) << "not a palette piece";
    EXPECT_FALSE(d.Scale(start, 2)) << "the start ledge only mirrors";
    EXPECT_FALSE(d.Scale(ledge, 2)) << "a sliced piece is resized, not scaled";
    EXPECT_FALSE(d.Resize(ledge, {500, 1}));
    EXPECT_FALSE(d.Move(ledge, {1e9f, 0}));
    EXPECT_FALSE(d.Move(ledge, {0, 0})) << "no change, no step";
    EXPECT_FALSE(d.Delete(999));
    // Had a refused edit left a step, this one undo would take that back and the ledge would still
    // be found.
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Find(ledge), nullptr) << "the last step was still the placement";
}

TEST(LevelDraft, TheDraftWritesAFileTheStrictReaderTakes) {
    LevelDraft d;
    int wheel = d.Place("Obstance", {0.6f, 2.2f});
    d.Mirror(wheel);
    d.Scale(wheel, 1.2f);
    d.Resize(d.Place("Ledge", {0.2f, -4.2f}), {2, 1});
    for (GameMode family : {GameMode::Normal, GameMode::Time, GameMode::Limit}) {
        DraftSettings s = d.settings();
        s.family = family;
        d.Set(s);
        // The solution passed in is the JSON [{"drag": ["target"]}], a list holding one action.
        LevelFile file = d.ToFile(nlohmann::json::array({{{"drag", {"target"}}}}));
        LevelFile read;
        std::string why;
        ASSERT_TRUE(LevelFile::Parse(file.Write(), read, why)) << GameModeName(family) << ": " << why;
        EXPECT_EQ(read.family, family);
    }
}
