// The table is outside input (a file anyone may hand the tool), so it is read strictly: the exact
// header, eleven fields per row, every number in its range, each level once. A bad table is
// refused whole with the line that is wrong rather than plotted in part.
//
// The plot: one panel per family, levels along x; the difficulty (1 - win share) as a line with a
// dot per level on the left axis, the fewest precise actions as bars on the right axis; trivial
// levels ringed in the danger colour and marked under the axis, levels the machine did not solve
// as hollow dots; dashed lines between chapters of 12 levels.

#include "tools/GradePlot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/base/Math.h"
#include "engine/platform/Files.h"
#include "services/LevelCatalogue.h"
#include "tools/CairoText.h"

namespace zr {
namespace {

// Empty fields are kept, so n separators give n + 1 pieces: "a,,b" splits into "a", "" and "b".
// The pieces are views into the line and live no longer than its text.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = line.find(sep, start);
        out.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// The whole field must be the number: "12x", " 12" and "+12" all fail. The range is checked on the
// wide value before it is narrowed to int, and out is left alone on failure.
bool Whole(std::string_view s, int min, int max, int& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

// As strict as Whole. The finite test is needed because from_chars also reads "nan", which would
// slip past both range comparisons, as each is false for it.
bool Number(std::string_view s, double min, double max, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < min ||
        v > max)
        return false;
    out = v;
    return true;
}

bool Flag(std::string_view s, bool& out) {
    // The comma operator sets out first and then returns true, meaning that the text was
    // understood, whatever its value.
    if (s == "1" || s == "true" || s == "yes") return out = true, true;
    if (s == "0" || s == "false" || s == "no") return out = false, true;
    return false;
}

// Quotes a field for an error message. Control characters become '?' and the text is cut after 40
// bytes, so a bad field can neither break the message's line nor flood it.
std::string Shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return "\"" + out + (s.size() > 40 ? "...\"" : "\"");
}

// Checks the fields from left to right and stops at the first bad one, so on failure r may be
// partly filled and must be dropped.
bool ParseRow(std::string_view line, GradePlot::Row& r, std::string& why) {
    auto f = Split(line, ',');
    if (f.size() != 11) {
        why = "has " + std::to_string(f.size()) + " fields, not 11";
        return false;
    }
    // Returns false itself, so each check can set the reason and leave in one statement.
    auto bad = [&](const char* column, std::string_view value, const char* wanted) {
        why = std::string(column) + " " + Shown(value) + " is not " + wanted;
        return false;
    };
    if (!ParseGameMode(std::string(f[0]), r.family))
        return bad("family", f[0], "Normal, Challenge, Time or Limit");
    // The upper limit depends on the family, so the family has to be parsed first.
    if (!Whole(f[1], 1, LevelCatalogue::GetTotalLevel(r.family), r.level))
        return bad(
            "level", f[1],
            ("a level of the family (1 to " + std::to_string(LevelCatalogue::GetTotalLevel(r.family)) + ")")
                .c_str());
    if (!Flag(f[2], r.solved)) return bad("solved", f[2], "0 or 1");
    if (!Whole(f[3], 0, 3, r.stars)) return bad("stars", f[3], "0 to 3");
    if (!Whole(f[4], 0, 1000, r.dead)) return bad("dead", f[4], "a count from 0 to 1000");
    if (!Number(f[5], 0, 1, r.winShare)) return bad("win_share", f[5], "a share from 0 to 1");
    int actions = 0;
    // No win found: left empty, or -1 as the solver writes it.
    if (f[6].empty() || f[6] == "-1")
        r.minActions.reset();
    else if (Whole(f[6], 0, 1000, actions))
        r.minActions = actions;
    else
        return bad("min_actions", f[6], "empty, -1 or a count from 0 to 1000");
    if (!Flag(f[7], r.trivial)) return bad("trivial", f[7], "0 or 1");
    if (!Number(f[8], 0, 1e7, r.seconds)) return bad("seconds", f[8], "a time from 0 to 1e7");
    if (!Flag(f[9], r.hasSolution)) return bad("has_solution", f[9], "0 or 1");
    bool wins = false;
    if (f[10].empty())
        r.shippedWins.reset();
    else if (Flag(f[10], wins))
        r.shippedWins = wins;
    else
        return bad("shipped_wins", f[10], "empty, 0 or 1");
    return true;
}

// ---- drawing ----

constexpr double kWidth = GradePlot::kWidth, kPanel = GradePlot::kPanelHeight;
// Margins inside a panel; the top one holds the title, the legend and the chapter names. They
// leave a plot area of 1032 by 310.
constexpr double kLeft = 84, kRight = 84, kTop = 88, kBottom = 62;

const Color kInk = Color::Hex("#1E2230");
const Color kGrid = Color::Hex("#E3E6EA");
const Color kLine = Color::Hex("#F05F0C");
const Color kBar = Color::Hex("#9AA5B1");
const Color kDanger = Color::Hex("#E53935");
const Color kMuted = Color::Hex("#6B7785");

// alpha scales the colour's own alpha rather than replacing it.
void SetColor(cairo_t* cr, Color c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Text on the plot; finer for SVG, which may be zoomed.
struct Writer {
    cairo_t* cr;
    float detail;
    void operator()(const std::string& s, double x, double y, float size, bool bold, Color c,
                    double align = 0) const {
        CairoText::Draw(cr, s, x, y, size, bold ? FontStyle::Bold : FontStyle::Regular, c, align, detail);
    }
};

// Leaves the circle as the current path for the caller to fill or stroke. Without the new path,
// cairo would join the previous point to the circle with a line.
void Dot(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

// Needs at least one row, which Draw ensures by making a panel only when it has a row to put in
// it. The rows come by value because they are sorted here.
void DrawPanel(cairo_t* cr, const Writer& write, GameMode family, std::vector<GradePlot::Row> rows,
               double top) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    // The highest level in the table, not the number of rows: rows for levels 3 and 24 alone still
    // give an axis of 24 slots.
    int levels = rows.back().level;
    // Starting at 4 gives short tables a readable scale and keeps the division in Actions away
    // from zero.
    int maxActions = 4;
    int solved = 0, trivial = 0;
    for (const auto& r : rows) {
        if (r.minActions) maxActions = std::max(maxActions, *r.minActions);
        solved += r.solved;
        trivial += r.trivial;
    }
    const double x0 = kLeft, x1 = kWidth - kRight, y0 = top + kTop, y1 = top + kPanel - kBottom;
    // Each level has a slot of equal width and sits in its middle. With 12 levels a slot is 86
    // wide, so level 1 is at 84 + 43 = 127. Half values such as 12.5 fall on the border between
    // two slots.
    auto X = [&](double level) { return x0 + (level - 0.5) / levels * (x1 - x0); };
    // y grows downwards, so values are subtracted from the bottom: 0 lies on the axis y1 and 1 on
    // the top line y0.
    auto Difficulty = [&](double d) { return y1 - d * (y1 - y0); };
    auto Actions = [&](double a) { return y1 - a / maxActions * (y1 - y0); };
    double slot = (x1 - x0) / levels;

    write(std::string(GameModeName(family)) + ": difficulty along the levels (" +
              std::to_string(rows.size()) + " graded, " + std::to_string(solved) +
              " solved by the machine, " + std::to_string(trivial) + " trivial)",
          x0, top + 28, 18, true, kInk);
    // Grid and the two axes' scales.
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 4; ++i) {
        double y = Difficulty(i / 4.0);
        SetColor(cr, kGrid);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        cairo_stroke(cr);
        write(std::to_string(i * 25) + " %", x0 - 8, y + 4, 12, false, kLine, 1);
    }
    // A quarter of the maximum, rounded up, so at most five labels appear: a maximum of 10 gives
    // step 3 and the labels 0, 3, 6 and 9.
    int step = std::max(1, (maxActions + 3) / 4);
    for (int a = 0; a <= maxActions; a += step)
        write(std::to_string(a), x1 + 8, Actions(a) + 4, 12, false, kMuted);
    // The origin moves to the label's place and turns with it, so the text is written at 0, 0. The
    // restore undoes both before anything else is drawn.
    cairo_save(cr);
    cairo_translate(cr, 22, (y0 + y1) / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    write("difficulty: sampled plays lost", 0, 0, 13, true, kLine, 0.5);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, kWidth - 24, (y0 + y1) / 2);
    cairo_rotate(cr, std::numbers::pi / 2);
    write("fewest precise actions to win", 0, 0, 13, true, kMuted, 0.5);
    cairo_restore(cr);

    // Chapters of 12 levels.
    int chapter = LevelCatalogue::kChapterSize;
    const double dashes[] = {6, 4};
    // The strict comparison avoids an empty chapter at the end: 24 levels give two chapters, 25
    // give three.
    for (int c = 0; c * chapter < levels; ++c) {
        double left = X(c * chapter + 0.5);
        if (c > 0) {
            cairo_set_dash(cr, dashes, 2, 0);
            SetColor(cr, kInk, 0.45);
            cairo_move_to(cr, left, y0 - 6);
            cairo_line_to(cr, left, y1);
            cairo_stroke(cr);
            // The dash pattern stays set on the context, so it is cleared here to keep the later
            // lines solid.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        // The last chapter may be cut short: with 30 levels the third runs from 24.5 to 30.5, and
        // its name is centred on 27.5.
        double right = X(std::min((c + 1) * chapter, levels) + 0.5);
        write("chapter " + std::to_string(c + 1), (left + right) / 2, y0 - 10, 12, true, kInk, 0.5);
    }
    // Bars: the fewest precise actions.
    for (const auto& r : rows) {
        if (!r.minActions) continue;
        // Half a slot, but never under 2, so the bars stay visible when there are very many
        // levels.
        double w = std::max(2.0, slot * 0.5);
        SetColor(cr, kBar, 0.55);
        cairo_rectangle(cr, X(r.level) - w / 2, Actions(*r.minActions), w, y1 - Actions(*r.minActions));
        cairo_fill(cr);
    }
    // The difficulty line, broken where a level is missing from the table.
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kLine);
    for (size_t i = 0; i < rows.size(); ++i) {
        double x = X(rows[i].level), y = Difficulty(1 - rows[i].winShare);
        // With levels 1, 2 and 4 in the table, the line joins 1 to 2 and starts anew at 4. A level
        // with no neighbour on either side shows as a dot alone.
        if (i > 0 && rows[i - 1].level == rows[i].level - 1)
            cairo_line_to(cr, x, y);
        else
            cairo_move_to(cr, x, y);
    }
    cairo_stroke(cr);
    // The radius follows the slot within limits: 12 levels would give 18.9 and get 5, 100 levels
    // would give 2.27 and get 2.5.
    double dot = std::clamp(slot * 0.22, 2.5, 5.0);
    // The dots come after the line so that the white inside of a hollow one covers it.
    for (const auto& r : rows) {
        double x = X(r.level), y = Difficulty(1 - r.winShare);
        Dot(cr, x, y, dot);
        if (r.solved) {
            SetColor(cr, kLine);
            cairo_fill(cr);
        } else {
            SetColor(cr, Color::white());
            // The fill keeps the circle as the path, and the stroke below outlines the same one.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            SetColor(cr, kMuted);
            cairo_stroke(cr);
        }
        // Independent of solved, so a hollow dot can be ringed too. The small triangle points up
        // at the axis, above the level's number.
        if (r.trivial) {
            Dot(cr, x, y, dot + 4);
            cairo_set_line_width(cr, 2);
            SetColor(cr, kDanger);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y1 + 4);
            cairo_line_to(cr, x - 5, y1 + 13);
            cairo_line_to(cr, x + 5, y1 + 13);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    // The x axis and level numbers.
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, kInk);
    cairo_move_to(cr, x0, y1);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    // Thins the numbers so they don't run into each other: up to 36 levels each is written, up to
    // 80 it is 1, 5, 10 and so on, beyond that 1, 10, 20.
    int every = levels <= 36 ? 1 : levels <= 80 ? 5 : 10;
    for (int l = 1; l <= levels; ++l)
        if (l == 1 || l % every == 0) write(std::to_string(l), X(l), y1 + 28, 11, false, kInk, 0.5);
    write("level", (x0 + x1) / 2, y1 + 48, 13, true, kInk, 0.5);
    // Legend.
    double lx = x0, ly = top + 52;
    SetColor(cr, kLine);
    Dot(cr, lx, ly - 4, 4);
    cairo_fill(cr);
    write("difficulty", lx + 9, ly, 12, false, kInk);
    SetColor(cr, kMuted);
    Dot(cr, lx + 90, ly - 4, 4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    write("not solved", lx + 99, ly, 12, false, kInk);
    SetColor(cr, kBar, 0.55);
    cairo_rectangle(cr, lx + 180, ly - 10, 10, 12);
    cairo_fill(cr);
    write("precise actions", lx + 195, ly, 12, false, kInk);
    SetColor(cr, kDanger);
    Dot(cr, lx + 300, ly - 4, 6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    write("trivial: a straight drag wins", lx + 310, ly, 12, false, kInk);
}

// Ignores the case of s, which is a copy for that reason, while tail must be given in lower case.
// The size is compared first, as the subtraction would wrap for a name shorter than the tail.
bool EndsWith(std::string s, const std::string& tail) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// rows is emptied first and filled as lines pass, so after a failure it still holds the rows
// before the bad line. Callers should use it only when the result is true.
bool GradePlot::Parse(std::string_view text, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    // Maps each family and level to the line it was first seen on, for the message about a
    // duplicate.
    std::map<std::pair<GameMode, int>, size_t> seen;
    size_t lineNo = 0, start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Moves on before the line is looked at, so the continues below can't loop on the same
        // line. A newline at the very end adds no extra line.
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNo;
        // Takes tables with Windows line ends, whose '\r' would otherwise spoil the header
        // comparison and the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != kHeader) {
                error = "line 1: the header must be " + std::string(kHeader) + ", not " + Shown(line);
                return false;
            }
            continue;
        }
        // Blank lines are skipped but still counted, so the line numbers in errors match the file.
        if (line.empty()) continue;
        if (rows.size() >= kMaxRows) {
            error = "line " + std::to_string(lineNo) + ": more than " + std::to_string(kMaxRows) + " rows";
            return false;
        }
        Row r;
        std::string why;
        if (!ParseRow(line, r, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        // emplace leaves an existing entry as it is, so it->second is still the earlier line.
        auto [it, fresh] = seen.emplace(std::pair{r.family, r.level}, lineNo);
        if (!fresh) {
            error = "line " + std::to_string(lineNo) + ": " + GameModeName(r.family) + " " +
                    std::to_string(r.level) + " is already on line " + std::to_string(it->second);
            return false;
        }
        rows.push_back(r);
    }
    if (lineNo == 0) {
        error = "the table is empty (no header)";
        return false;
    }
    if (rows.empty()) {
        error = "the table has a header and no rows";
        return false;
    }
    return true;
}

bool GradePlot::ReadFile(const std::string& path, std::vector<Row>& rows, std::string& error) {
    std::string text, why;
    if (!Files::Read(path, text, &why)) {
        error = path + ": " + why;
        return false;
    }
    if (!Parse(text, rows, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool GradePlot::Draw(const std::vector<Row>& rows, const std::optional<GameMode>& family,
                     const std::string& path, std::string& error) {
    // The map keeps the families in the order of the enum, so the panels stack the same way
    // however the table's rows are ordered.
    std::map<GameMode, std::vector<Row>> panels;
    for (const Row& r : rows)
        if (!family || r.family == *family) panels[r.family].push_back(r);
    if (panels.empty()) {
        error = family ? std::string("the table has no row of ") + GameModeName(*family)
                       : "the table has no rows";
        return false;
    }
    // The extension is settled before a surface is created, so a wrong one leaves no file behind.
    bool svg = EndsWith(path, ".svg");
    if (!svg && !EndsWith(path, ".png")) {
        error = "the plot's file must end in .svg or .png: " + path;
        return false;
    }
    double height = kPanel * static_cast<double>(panels.size());
    // The SVG surface writes to the path itself, while the PNG is drawn in memory and saved at the
    // end. Two families make a plot 920 high.
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), kWidth, height)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth),
                                                                static_cast<int>(height));
    // Cairo keeps a failure as a status and ignores the drawing that follows, so the surface's
    // status is checked once, after the panels.
    cairo_t* cr = cairo_create(surface);
    // A new image surface is transparent; this gives the plot a white ground.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double top = 0;
    for (auto& [mode, list] : panels) {
        DrawPanel(cr, Writer{cr, svg ? 3.0f : 1.0f}, mode, list, top);
        top += kPanel;
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_status(surface);
    // The PNG has to be saved before the surface is finished, as it can't be used afterwards. The
    // SVG's last output is written by the finish, so the status is read again after it to catch a
    // failed write.
    if (status == CAIRO_STATUS_SUCCESS && !svg) status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace zr
