// Each level is played in this process as its solution replay plays it: a fresh store in a folder
// of its own, a fresh world, the script's preamble, the real game scene. The picture is taken
// once the level is set up; the rest of the solution then runs only as far as its last drag or
// tap, because where a later drag starts (the rope's head after a round) is only known by playing.
// Drags made after the camera moved (the rounds family's lower views) do not belong on the start
// picture: they are counted in the caption instead of drawn in the wrong place.

#include "tools/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/LevelGenerator.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/script/ScriptRunner.h"
#include "flow/GameScenes.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"
#include "tools/CairoText.h"
#include "tools/FreshPlay.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// A fresh store and world for one level's play, and the caller's folder back afterwards.
class FreshRun {
public:
    // The member initialiser runs before the body, so home_ holds the caller's data folder as it
    // was before FreshPlay::Begin.
    FreshRun() : home_(Paths::DataDir()) { FreshPlay::Begin(1); }
    ~FreshRun() {
        // The scenes are reset before FreshPlay::Finish ends the fresh store. The caller's folder
        // is set last, so nothing the two calls before it do to the data folder can stay in force.
        GameScenes::ResetForNextRun();
        FreshPlay::Finish();
        Paths::SetDataDir(home_);
    }
    // A copy would run the destructor's clean-up a second time, so copying is ruled out.
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

private:
    std::string home_;
};

// The one action of an action object (its other keys are modifiers such as "timeout").
std::string ActionName(const Json& a) {
    // Returns the first key that is not a modifier, and an empty name for a non-object or an
    // object of modifiers alone. The JSON library keeps keys sorted, so {"timeout": 2, "until":
    // ...} passes over "timeout" and gives "until".
    if (!a.is_object()) return "";
    for (auto it = a.begin(); it != a.end(); ++it)
        if (it.key() != "timeout" && it.key() != "speed") return it.key();
    return "";
}

// These are the actions that Picture must reach before it may stop playing. A plain "tap" names a
// button instead of a point, so it does not prolong the play.
bool PutsPoints(const std::string& name) {
    return name == "drag" || name == "press" || name == "move" || name == "tap_world";
}

// Compares scale (a, d) and offset (e, f) with tolerances: a shift of 0.3 still counts as the same
// view, a shift of 0.5 does not. The terms b and c are not looked at.
bool SameMap(const Affine2D& a, const Affine2D& b) {
    return std::fabs(a.a - b.a) < 1e-3f && std::fabs(a.d - b.d) < 1e-3f && std::fabs(a.e - b.e) < 0.5f &&
           std::fabs(a.f - b.f) < 0.5f;
}

// The map is for the cell's pixel size, the same size the picture is captured at, so a mapped
// world point lands on its spot in that picture. Without a main camera it is a default Affine2D.
Affine2D CameraMap() {
    Camera* cam = Camera::main();
    return cam ? cam->worldToPixel(ContactSheet::kCellWidth, ContactSheet::kCellHeight) : Affine2D{};
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Text(cairo_t* cr, const std::string& text, double x, double y, float size, FontStyle font, Color c) {
    CairoText::Draw(cr, text, x, y, size, font, c);
}

const Color kInk = Color::Hex("#1E2230");
const Color kPaper = Color::Hex("#F4F1EA");
const Color kAccent = Color::Hex("#FFC928");
const Color kEmpty = Color::Hex("#2C3244");
// Later drags (rounds) in colours of their own, each still apart from the level art.
const Color kLaterPaths[] = {Color::Hex("#5E35B1"), Color::Hex("#00838F"), Color::Hex("#3E2723")};

// The first path has the sheet's main colour and later ones cycle through kLaterPaths: i = 1, 2, 3
// take entries 0, 1, 2, and i = 4 takes entry 0 again.
Color PathColor(size_t i) {
    if (i == 0) return ContactSheet::kPathColor;
    return kLaterPaths[(i - 1) % std::size(kLaterPaths)];
}

// One drag: a white halo under a bold line, a small ring where the head starts and a dot at each
// point it is dragged through.
void DrawPath(cairo_t* cr, const std::vector<Vector2>& px, Color color, int number) {
    // The number badge below reads px[0], so an empty path has to leave here. Paths can be empty,
    // because Picture drops points it cannot resolve.
    if (px.empty()) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The white pass is 9 wide and the coloured one 5, which leaves a halo of 2 on each side. The
    // whole line gets its halo first, so no white covers the colour where the path crosses itself.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // With no current point, cairo treats the first line_to as a move_to. A path of one point
        // therefore strokes no line and shows just its ring.
        for (const Vector2& p : px) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_width(cr, pass == 0 ? 9.0 : 5.0);
        SetColor(cr, pass == 0 ? Color::white() : color);
        cairo_stroke(cr);
    }
    for (size_t i = 0; i < px.size(); ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, px[i].x, px[i].y, i == 0 ? 6.0 : 7.0, 0, 2 * std::numbers::pi);
        if (i == 0) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            // Filling with preserve keeps the arc as the current path, so the stroke after it
            // outlines the same circle.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3.0);
            SetColor(cr, color);
            cairo_stroke(cr);
        } else {
            SetColor(cr, color);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2.0);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_stroke(cr);
        }
    }
    // A number of 0 means no badge. Otherwise a disc of radius 9 sits up and to the left of the
    // start: for a start at (100, 100) its centre is (84, 87), clear of the ring.
    if (number > 0) {
        std::string n = std::to_string(number);
        double x = px[0].x - 20, y = px[0].y - 8;
        cairo_new_path(cr);
        cairo_arc(cr, x + 4, y - 5, 9, 0, 2 * std::numbers::pi);
        SetColor(cr, color);
        cairo_fill(cr);
        CairoText::Draw(cr, n, x + 4, y, 13, FontStyle::Bold, Color::white(), 0.5);
    }
}

// The erase booster's aim: a cross over a halo.
void DrawTap(cairo_t* cr, Vector2 p) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both strokes of the cross get the white pass before either gets its colour, so the halo of
    // one does not cut through the other.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 7, p.y - 7);
        cairo_line_to(cr, p.x + 7, p.y + 7);
        cairo_move_to(cr, p.x + 7, p.y - 7);
        cairo_line_to(cr, p.x - 7, p.y + 7);
        cairo_set_line_width(cr, pass == 0 ? 8.0 : 4.0);
        SetColor(cr, pass == 0 ? Color::white() : ContactSheet::kPathColor);
        cairo_stroke(cr);
    }
}

}  // namespace

// There is a gap at both outer edges as well as between columns, hence one gap more than columns.
int ContactSheet::Width() {
    return kColumns * kCellWidth + (kColumns + 1) * kGap;
}

// Each row is followed by one gap. The title band stands above the first row, so no extra gap is
// needed there.
int ContactSheet::Height() {
    return kTitle + kRows * (kCellHeight + kCaption) + kRows * kGap;
}

// Cells fill row by row from the left: index kColumns is the first cell of the second row. The
// point returned is the picture's top left corner; the caption lies below the picture and is part
// of the row's pitch.
Vector2 ContactSheet::CellOrigin(int index) {
    int col = index % kColumns, row = index / kColumns;
    return {static_cast<float>(kGap + col * (kCellWidth + kGap)),
            static_cast<float>(kTitle + row * (kCellHeight + kCaption + kGap))};
}

// Plays one level and gathers its picture, paths, taps and notes. Paths and taps stay in world
// units, with worldToPixel beside them for Compose to map. A cell comes back without a picture
// when the level's file is missing or the level does not start.
ContactSheet::Cell ContactSheet::Picture(GameMode mode, int level) {
    Cell cell;
    cell.level = level;
    std::string asset = LevelGenerator::AssetPath(LevelAssetName(mode, level));
    if (!Files::IsFile(asset)) {
        cell.notes.push_back("no level");
        return cell;
    }
    // Cuts the five characters of ".json", which the asset path must end in: "Level 14.json" leads
    // to "Level 14.solution.json".
    std::string solution = asset.substr(0, asset.size() - 5) + ".solution.json";
    Json script;
    std::string error;
    if (!Files::IsFile(solution)) {
        cell.notes.push_back("no solution");
    } else if (!ScriptRunner::Load(solution, script, error)) {
        cell.notes.push_back("solution unreadable");
        // Clears whatever the failed load may have left, so that the check below sees no object
        // and builds the plain start script.
        script = Json();
    }
    // Without a usable solution a single start action is enough to show the level, so the cell
    // still gets a picture, only without paths.
    if (!script.is_object())
        script = Json{
            {"actions", Json::array({Json{{"start", {{"family", GameModeName(mode)}, {"level", level}}}}})}};

    // Lives until the function returns, so its destructor also cleans up after a level that does
    // not start. The early return above comes before any world is touched.
    FreshRun run;
    if (!ScriptRunner::ApplyPreamble(script, error) ||
        !GameScenes::StartForScript(script, false, error, Screen::kDefaultWidth, Screen::kDefaultHeight)) {
        cell.notes.push_back("does not start: " + error);
        return cell;
    }
    // If the script has no "actions", this lookup adds a null value of size 0. The loops then do
    // nothing and the picture is taken after them.
    const Json& actions = script["actions"];
    // For start, wait, drag, wait, drag, until, last becomes 4 and play stops before action 5. If
    // no action puts points it stays 0, and play stops at the first action after the picture is
    // taken.
    size_t last = 0;
    for (size_t i = 0; i < actions.size(); ++i)
        if (PutsPoints(ActionName(actions[i]))) last = i;
    // One runner serves the whole loop, while the actions are handed to it one at a time. That
    // lets the code look at the world between them.
    ScriptRunner runner(solution);
    runner.setPrint(false);
    Affine2D startMap;
    int laterViews = 0;
    bool failed = false;
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        std::string name = ActionName(a);
        // Asking for the picture first keeps a script running past last until its start action has
        // been pictured.
        if (cell.picture && i > last) break;
        if (cell.picture) {
            // Where this action puts the pointer, seen from the view it is made in.
            bool sameView = SameMap(CameraMap(), startMap);
            // Points are resolved before the action runs, since running it moves the rope's head
            // that "head" refers to. A point that cannot be resolved is left out without a note,
            // so a path may be shorter than its action.
            auto resolve = [&](const Json& p, std::vector<Vector2>& into) {
                Vector2 w;
                std::string why;
                if (ScriptRunner::ResolvePoint(p, w, why)) into.push_back(w);
            };
            std::vector<Vector2> points;
            if (name == "drag" || name == "press") {
                // A drag sets out from the rope's head without naming it, so the head is added as
                // the first point. A press brings its own starting point.
                if (name == "drag") resolve(Json("head"), points);
                const Json& arg = a[name];
                // A single point may itself be written as an array, so being an array is not
                // enough to tell a list of points from one point.
                if (arg.is_array() && !ScriptRunner::IsPoint(arg))
                    for (const Json& p : arg) resolve(p, points);
                else
                    resolve(arg, points);
                if (sameView)
                    cell.paths.push_back(points);
                else
                    ++laterViews;
            } else if (name == "move" && sameView && !cell.paths.empty()) {
                // A move continues the path added last, as the pointer is still held from the
                // press that began it.
                resolve(a[name], cell.paths.back());
            } else if (name == "tap_world" && sameView) {
                resolve(a[name], cell.taps);
            } else if (name == "tap" && a[name].is_string()) {
                std::string target = a[name].get<std::string>();
                for (const char* booster : {"Erase", "Teleport"})
                    if (target.find(booster) != std::string::npos) {
                        std::string note = booster == std::string("Erase") ? "erase" : "teleport";
                        // Several taps on the same booster give one note.
                        if (std::find(cell.notes.begin(), cell.notes.end(), note) == cell.notes.end())
                            cell.notes.push_back(note);
                    }
            }
        }
        // A solution copied from another level would picture that one.
        if (name == "start" && a[name].is_object()) {
            // The action is const, and indexing a const JSON object with a missing key is
            // undefined, so contains is asked first. A missing or mistyped value turns into "?" or
            // 0, which the note then shows.
            const Json& f = a[name].contains("family") ? a[name]["family"] : Json();
            const Json& l = a[name].contains("level") ? a[name]["level"] : Json();
            std::string family = f.is_string() ? f.get<std::string>() : "?";
            int n = l.is_number_integer() ? l.get<int>() : 0;
            if (family != GameModeName(mode) || n != level)
                cell.notes.push_back("solution starts " + family + " " + std::to_string(n));
        }
        Json one = {{"actions", Json::array({a})}};
        // A failing action ends the play but not the cell: the picture and the paths gathered so
        // far stay, including the path of the action that failed.
        if (!runner.Run(one)) {
            cell.notes.push_back("solution fails at its " + name);
            failed = true;
            break;
        }
        // Only the first start is pictured. The map is taken at the same moment as the capture, so
        // later drags can be compared with the view that the picture really shows.
        if (name == "start" && !cell.picture) {
            cell.picture = RenderSystem::Capture(kCellWidth, kCellHeight);
            startMap = CameraMap();
            cell.worldToPixel = startMap;
        }
    }
    // Reached when an action failed before the start was done, or when there was no start action.
    // The current view is captured either way, but the note fits only the second case, because a
    // failure has left its own.
    if (!cell.picture) {
        cell.picture = RenderSystem::Capture(kCellWidth, kCellHeight);
        cell.worldToPixel = CameraMap();
        if (!failed) cell.notes.push_back("the solution starts no level");
    }
    if (laterViews > 0)
        cell.notes.push_back("+" + std::to_string(laterViews) + (laterViews == 1 ? " drag" : " drags") +
                             " in lower views");
    return cell;
}

// Draws the cells in the order given, so a cell's place on the sheet is its index and not its
// level number. Cells beyond kLevels are left out.
std::unique_ptr<RenderTexture> ContactSheet::Compose(const std::string& title,
                                                     const std::vector<Cell>& cells) {
    auto sheet = std::make_unique<RenderTexture>(Width(), Height());
    cairo_t* cr = cairo_create(sheet->surface());
    SetColor(cr, kInk);
    cairo_paint(cr);
    Text(cr, title, kGap, kTitle - 16, 26, FontStyle::Black, kPaper);
    for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(kLevels); ++i) {
        const Cell& c = cells[i];
        Vector2 o = CellOrigin(static_cast<int>(i));
        // The clip keeps lines, rings and badges near a picture's edge from running into the
        // neighbouring cells. The restore below lifts it again, since the caption lies outside the
        // clipped area.
        cairo_save(cr);
        cairo_rectangle(cr, o.x, o.y, kCellWidth, kCellHeight);
        cairo_clip(cr);
        if (c.picture) {
            cairo_surface_flush(c.picture->surface());
            cairo_set_source_surface(cr, c.picture->surface(), o.x, o.y);
            cairo_paint(cr);
            // The right-hand map applies first: world to cell pixels, then the shift to the cell's
            // corner. A point at pixel (10, 20) of its picture lands at (o.x + 10, o.y + 20).
            Affine2D toSheet = Affine2D::Translate(o.x, o.y) * c.worldToPixel;
            // A lone path needs no order, so it passes 0 and gets no badge; with several, the
            // badges count from 1 in playing order.
            bool numbered = c.paths.size() > 1;
            for (size_t p = 0; p < c.paths.size(); ++p) {
                std::vector<Vector2> px;
                for (const Vector2& w : c.paths[p]) px.push_back(toSheet.Apply(w));
                DrawPath(cr, px, PathColor(p), numbered ? static_cast<int>(p + 1) : 0);
            }
            for (const Vector2& t : c.taps) DrawTap(cr, toSheet.Apply(t));
        } else {
            SetColor(cr, kEmpty);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        // The caption: the level's number large, then what the picture does not show.
        std::string number = std::to_string(c.level);
        double baseline = o.y + kCellHeight + kCaption - 8;
        // The width drawn decides where the notes begin, so they keep a distance of 10 from the
        // number whether it has one digit or three.
        double numberWidth = CairoText::Draw(cr, number, o.x + 2, baseline, 22, FontStyle::Black, kAccent);
        std::string notes;
        for (const std::string& n : c.notes) notes += (notes.empty() ? "" : " · ") + n;
        Text(cr, notes, o.x + 12 + numberWidth, baseline - 2, 14, FontStyle::Regular, kPaper);
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(sheet->surface());
    return sheet;
}

// Levels without a picture keep their cell, so the others stay in their places. It fails when no
// cell has a picture or the file cannot be written, and sets error in just those cases.
bool ContactSheet::Make(GameMode mode, int chapter, const std::string& file, std::string& error) {
    int first = LevelCatalogue::FirstLevelOf(chapter), lastLevel = LevelCatalogue::LastLevelOf(chapter);
    std::vector<Cell> cells;
    int present = 0;
    for (int level = first; level <= lastLevel; ++level) {
        cells.push_back(Picture(mode, level));
        if (cells.back().picture) ++present;
    }
    if (present == 0) {
        error = std::string(GameModeName(mode)) + " has no level from " + std::to_string(first) + " to " +
                std::to_string(lastLevel);
        return false;
    }
    std::string title = std::string(GameModeName(mode)) + " · chapter " + std::to_string(chapter) +
                        " · levels " + std::to_string(first) + "–" + std::to_string(lastLevel);
    auto sheet = Compose(title, cells);
    if (!sheet->WritePng(file)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace zr
