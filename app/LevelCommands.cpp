// `zipline --headless --check-levels`: loads and sets up every level asset present and reports,
// per family, the levels present, missing and failing, then the pairs of levels (of any families)
// that are near copies of each other. Exits non-zero when a present level fails.

#include <cstdio>
#include <string>

#include "app/AppCommand.h"
#include "core/LevelChecker.h"
#include "engine/base/Log.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"

namespace zr {
namespace {

std::string Ranges(const std::vector<int>& n) {
    std::string out;
    for (size_t i = 0; i < n.size();) {
        size_t j = i;
        while (j + 1 < n.size() && n[j + 1] == n[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(n[i]);
        if (j > i) out += "-" + std::to_string(n[j]);
        i = j + 1;
    }
    return out.empty() ? "none" : out;
}

int CheckLevels(const Options&) {
    Log::SetQuiet(true);
    if (!GameScenes::LoadGame()) {
        std::printf("check-levels: the game scene does not load\n");
        return 2;
    }
    int failing = 0;
    std::vector<LevelOutline> outlines;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        std::vector<int> present, missing;
        std::vector<LevelCheck> bad;
        const std::vector<LevelCheck> checks = LevelChecker::CheckFamily(mode);
        for (const LevelCheck& c : checks) {
            if (c.present)
                if (auto o = LevelChecker::Outline(mode, c.level)) outlines.push_back(std::move(*o));
            (c.present ? present : missing).push_back(c.level);
            if (c.present && !c.errors.empty()) bad.push_back(c);
        }
        std::printf("%s: present %s; missing %zu (%s); failing %zu\n", GameModeName(mode),
                    Ranges(present).c_str(), missing.size(), Ranges(missing).c_str(), bad.size());
        for (const LevelCheck& c : bad)
            for (const std::string& e : c.errors)
                std::printf("  FAILED %s: %s\n", LevelAssetName(mode, c.level).c_str(), e.c_str());
        for (const LevelCheck& c : checks)
            for (const std::string& w : c.warnings)
                std::printf("  warning %s: %s\n", LevelAssetName(mode, c.level).c_str(), w.c_str());
        failing += static_cast<int>(bad.size());
    }
    // Authoring help: a level that repeats another is not a new puzzle.
    std::vector<NearCopy> copies = LevelChecker::NearCopies(outlines);
    for (const NearCopy& c : copies) std::printf("LEVEL: %s\n", c.Describe().c_str());
    std::printf("near copies: %zu pairs among %zu levels\n", copies.size(), outlines.size());
    Log::SetQuiet(false);
    return failing == 0 ? 0 : 1;
}

const bool registered = AppCommands::Add({"--check-levels", "check every level asset, list near copies, and exit", CheckLevels});

}  // namespace
}  // namespace zr
