#pragma once
// A contact sheet: the twelve levels of a chapter, each pictured at its start as the player first
// sees it with its shipped solution's rope path drawn over it, numbered, in one 4 x 3 picture, so
// a chapter's look and its solutions can be reviewed at a glance.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/RenderTexture.h"
#include "services/GameMode.h"

namespace zr {

class ContactSheet {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kLevels = kColumns * kRows;
    // Each level's picture: half the design size, so the HUD's texts stay readable.
    static constexpr int kCellWidth = 270;
    static constexpr int kCellHeight = 480;
    // Pixels between cells and around the grid, the caption under each picture, the title band.
    static constexpr int kGap = 12;
    static constexpr int kCaption = 30;
    static constexpr int kTitle = 52;
    // The path's colour (sRGB): a vivid magenta no level art uses, over a white halo.
    static constexpr Color kPathColor{0.86f, 0.10f, 0.62f, 1.0f};

    // What one cell shows. Points are world units; the picture's map places them.
    struct Cell {
        int level = 0;
        // Null when the level is not there.
        std::unique_ptr<RenderTexture> picture;
        Affine2D worldToPixel;
        // One path per drag of the solution, from where the rope's head was to the last point.
        std::vector<std::vector<Vector2>> paths;
        // Where the solution taps the scene (the erase booster's aim).
        std::vector<Vector2> taps;
        // Short notes for the caption ("erase", "no solution", ...).
        std::vector<std::string> notes;
    };

    // The sheet's size in pixels, and where cell i (0 to 11, row by row) puts its picture.
    static int Width();
    static int Height();
    static Vector2 CellOrigin(int index);

    // Pictures one level (the game scene is set up here, from a fresh store and world): the level
    // started as its solution starts it, then the solution played up to its last drag or tap to
    // learn where each drag begins. A level without a solution is pictured without a path.
    static Cell Picture(GameMode mode, int level);
    // Draws the cells and the title into one picture.
    static std::unique_ptr<RenderTexture> Compose(const std::string& title, const std::vector<Cell>& cells);
    // The sheet of a chapter (levels 12 (chapter - 1) + 1 to 12 chapter of the family) written as
    // a PNG; false with the reason (no level of the chapter present, an unwritable file).
    static bool Make(GameMode mode, int chapter, const std::string& file, std::string& error);
};

}  // namespace zr
