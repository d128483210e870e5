// `zipline --sheet FAMILY CHAPTER FILE.png`: a contact sheet of a chapter's twelve levels, each at
// its start with its solution's rope path (for the other families CHAPTER is a block of twelve).
// `zipline --grade-plot CSV FILE.svg|png [--family F]`: the grade table the solver writes, plotted
// along the levels of each family.

#include <charconv>
#include <cstdio>

#include "app/AppCommand.h"
#include "engine/base/Log.h"
#include "services/LevelCatalogue.h"
#include "tools/ContactSheet.h"
#include "tools/GradePlot.h"

namespace zr {
namespace {

int Sheet(const Options& opt) {
    std::vector<std::string> v = opt.values("--sheet");
    GameMode mode;
    if (v.size() != 3 || !ParseGameMode(v[0], mode)) {
        std::printf(
            "SHEET: --sheet wants FAMILY CHAPTER FILE.png with FAMILY one of Normal, Challenge, Time, "
            "Limit\n");
        return 2;
    }
    int chapters = (LevelCatalogue::GetTotalLevel(mode) + ContactSheet::kLevels - 1) / ContactSheet::kLevels;
    int chapter = 0;
    auto [end, ec] = std::from_chars(v[1].data(), v[1].data() + v[1].size(), chapter);
    if (ec != std::errc() || end != v[1].data() + v[1].size() || chapter < 1 || chapter > chapters) {
        std::printf("SHEET: %s has chapters 1 to %d, not %s\n", v[0].c_str(), chapters, v[1].c_str());
        return 2;
    }
    Log::SetQuiet(!opt.has("--verbose"));
    std::string error;
    bool ok = ContactSheet::Make(mode, chapter, v[2], error);
    Log::SetQuiet(false);
    if (!ok) {
        std::printf("SHEET: %s\n", error.c_str());
        return 1;
    }
    std::printf("SHEET: wrote %s (%d x %d)\n", v[2].c_str(), ContactSheet::Width(), ContactSheet::Height());
    return 0;
}

int Plot(const Options& opt) {
    std::vector<std::string> v = opt.values("--grade-plot");
    std::optional<GameMode> family;
    if (auto f = opt.get("--family"); f) {
        GameMode m;
        if (!ParseGameMode(*f, m)) {
            std::printf("GRADES: --family wants Normal, Challenge, Time or Limit, got %s\n", f->c_str());
            return 2;
        }
        family = m;
    }
    std::vector<GradePlot::Row> rows;
    std::string error;
    if (v.size() != 2 || !GradePlot::ReadFile(v[0], rows, error) ||
        !GradePlot::Draw(rows, family, v[1], error)) {
        std::printf("GRADES: %s\n", error.empty() ? "--grade-plot wants CSV FILE.svg|png" : error.c_str());
        return 1;
    }
    size_t plotted = 0;
    for (const GradePlot::Row& r : rows) plotted += !family || r.family == *family;
    std::printf("GRADES: plotted %zu %s into %s\n", plotted, plotted == 1 ? "level" : "levels", v[1].c_str());
    return 0;
}

const bool registered = AppCommands::Add(
    {"--sheet", "FAMILY CHAPTER FILE.png: a contact sheet of a chapter's levels with their solutions' paths",
     Sheet, true, 3});
const bool registeredPlot = AppCommands::Add(
    {"--grade-plot", "CSV FILE.svg|png: plot the solver's grades along each family's levels [--family F]",
     Plot, true, 2});

}  // namespace
}  // namespace zr
