// `zipline --solve FAMILY LEVEL [--budget S] [--seed N] [--workers N] [--out FILE | --write]`:
// searches for a winning play of one level from the level alone and prints its grade.
// `zipline --solve-all [--family F] [--budget S] [--csv FILE]`: every shipped level, a table and a
// CSV; exits non-zero when a level's shipped solution no longer wins it.
// `--levels DIR` reads the levels from DIR instead of assets/levels (level authoring, tests).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AppCommand.h"
#include "core/LevelGenerator.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/script/ScriptRunner.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"
#include "tools/FreshPlay.h"
#include "tools/Solver.h"
#include "tools/SolverWorkers.h"

namespace zr {
namespace {

// Wall seconds per level when --budget is absent. Setup reads the option with getInt, so the
// default makes a round trip through a whole number; a fraction here would be cut off.
constexpr double kDefaultBudget = 60;

// The sign of the result picks the wording and its size is the star count: 1 gives "won, 1 star",
// 3 gives "won, 3 stars", a negative number "lost" and 0 "not finished".
std::string ResultText(int result) {
    return result > 0   ? "won, " + std::to_string(result) + (result == 1 ? " star" : " stars")
           : result < 0 ? "lost"
                        : "not finished";
}

// Puts the head count behind the wording above, as in "won, 2 stars (9 saved, 1 dead)".
std::string ResultText(int result, int saved, int dead) {
    return ResultText(result) + " (" + std::to_string(saved) + " saved, " + std::to_string(dead) + " dead)";
}

// Joins three measures of difficulty with semicolons: the share of sampled plays that win, the
// fewest precise actions of a win, and how the plain play does. A negative minActions means that
// no win was found, so it must not be printed as a count.
std::string GradeText(const SolveReport& r) {
    char share[64];
    std::snprintf(share, sizeof share, "%d of %d sampled plays win (%.2f)", r.sampledWins, r.sampled,
                  r.winShare());
    std::string actions = r.minActions < 0
                              ? "no win found"
                              : "the fewest precise actions of a win: " + std::to_string(r.minActions);
    std::string plain = r.trivial ? "the plain play (a straight drag, one long hold) wins 3 stars: TRIVIAL"
                                  : "the plain play: " + ResultText(r.trivialResult);
    return std::string(share) + "; " + actions + "; " + plain;
}

// What the workers need to read the same levels and assets as this process.
std::vector<std::string> WorkerArgs(const Options& opt) {
    std::vector<std::string> args;
    // Only flags that were given a value are passed on. The paths are made absolute so that they
    // name the same folder whatever directory a worker starts in; ServeWorker relies on this and
    // uses --levels as it comes.
    for (const char* flag : {"--levels", "--assets"})
        if (auto v = opt.get(flag); v && !v->empty())
            args.insert(args.end(), {flag, std::filesystem::absolute(*v).string()});
    return args;
}

// Shared by both solving commands. It must run before the first AssetPath or LevelAssetName lookup
// of a command, because --levels changes where the levels are read from.
bool Setup(const Options& opt, SolverSettings& settings, int& workers) {
    if (auto dir = opt.get("--levels"); dir && !dir->empty())
        LevelGenerator::SetLevelsDir(std::filesystem::absolute(*dir).string());
    settings.budget = static_cast<double>(opt.getInt("--budget", static_cast<long long>(kDefaultBudget)));
    settings.seed = static_cast<uint64_t>(opt.getInt("--seed", 1));
    // hardware_concurrency may return 0 when the count is unknown; 4 stands in for it then. The
    // cap at kMostWorkers applies to this default, while a number given with --workers is handed
    // on as it is.
    unsigned cores = std::thread::hardware_concurrency();
    workers =
        static_cast<int>(opt.getInt("--workers", std::min<int>(cores > 0 ? cores : 4, Solver::kMostWorkers)));
    return true;
}

std::string SolutionPath(GameMode mode, int level) {
    std::string asset = LevelGenerator::AssetPath(LevelAssetName(mode, level));
    // Takes off five characters, the length of ".json", so "X.json" becomes "X.solution.json"
    // beside the level. The asset path therefore has to end in an extension of that length.
    return asset.substr(0, asset.size() - 5) + ".solution.json";
}

bool WriteJson(const std::string& path, const nlohmann::json& j) {
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code keeps create_directories from throwing. It is not looked at, since a folder
    // that could not be made shows up as a stream that fails to open.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    out << j.dump(2) << "\n";
    return static_cast<bool>(out);
}

// Exit codes: 0 when a winning play was found, 1 when none was, 2 for bad arguments, a missing
// level, a solver error or a file that cannot be written.
int Solve(const Options& opt) {
    Log::SetQuiet(true);
    std::vector<std::string> words = opt.values("--solve");
    std::string family = words.size() > 0 ? words[0] : "";
    std::string levelText = words.size() > 1 ? words[1] : "";
    GameMode mode;
    char* end = nullptr;
    long level = std::strtol(levelText.c_str(), &end, 10);
    // A non-zero *end rejects trailing text such as "12x". Empty text parses as 0 and falls to the
    // lower bound, and the upper bound keeps the later casts to int in range.
    if (!ParseGameMode(family, mode) || !end || *end || level < 1 || level > 100000) {
        std::printf(
            "FAILED: --solve wants a family (Normal, Challenge, Time or Limit) and a level number, got %s "
            "%s\n",
            family.c_str(), levelText.c_str());
        return 2;
    }
    SolverSettings settings;
    int workerCount = 0;
    Setup(opt, settings, workerCount);
    if (!Files::IsFile(LevelGenerator::AssetPath(LevelAssetName(mode, static_cast<int>(level))))) {
        std::printf("FAILED: there is no level %s\n", LevelAssetName(mode, static_cast<int>(level)).c_str());
        return 2;
    }
    SolverWorkers workers(workerCount, WorkerArgs(opt));
    SolveReport r = Solver(workers, settings).Solve(mode, static_cast<int>(level));
    FreshPlay::Finish();
    std::string name = std::string(GameModeName(mode)) + " " + std::to_string(level);
    if (!r.error.empty()) {
        std::printf("%s: FAILED (%s)\n", name.c_str(), r.error.c_str());
        return 2;
    }
    std::printf("%s: %s: %s, %d precise actions; %d plays in %.1f s with %d worker%s%s\n", name.c_str(),
                r.perfect() ? "solved"
                : r.solved  ? "solved, but not with 3 stars and nobody dead"
                            : "NOT SOLVED; the best play found",
                ResultText(r.result, r.saved, r.dead).c_str(), r.actions, r.plays, r.seconds, workers.count(),
                workers.count() == 1 ? "" : "s", r.budgetOut ? " (the budget ran out)" : "");
    std::printf("grade: %s\n", GradeText(r).c_str());
    std::string out;
    // --write takes precedence over --out and refuses a play that does not win, so a shipped
    // solution is never replaced by a losing one. Without --write the best play is saved even when
    // it loses, and the exit code still says 1.
    if (opt.has("--write")) {
        if (!r.solved) {
            std::printf("not written: a play that does not win is no solution\n");
            return 1;
        }
        out = SolutionPath(mode, static_cast<int>(level));
    } else {
        out =
            opt.get("--out",
                    (std::filesystem::temp_directory_path() / "zipline-solutions" /
                     (std::string(GameModeName(mode)) + " Level " + std::to_string(level) + ".solution.json"))
                        .string());
    }
    if (!WriteJson(out, r.solution)) {
        std::printf("FAILED: cannot write %s\n", out.c_str());
        return 2;
    }
    std::printf("%s: %s\n", r.solved ? "solution" : "best play", out.c_str());
    return r.solved ? 0 : 1;
}

int SolveAll(const Options& opt) {
    Log::SetQuiet(true);
    std::string family = opt.get("--family", "");
    // The parsed mode is thrown away: this only rejects unknown names. The loop below filters by
    // comparing the text with GameModeName.
    if (GameMode parsed; !family.empty() && !ParseGameMode(family, parsed)) {
        std::printf("FAILED: --family wants Normal, Challenge, Time or Limit, got %s\n", family.c_str());
        return 2;
    }
    SolverSettings settings;
    int workerCount = 0;
    Setup(opt, settings, workerCount);
    std::string csvPath = opt.get("--csv", "");
    std::ofstream csv;
    if (!csvPath.empty()) {
        csv.open(csvPath, std::ios::trunc);
        // Opening the file before any solving makes a bad path fail at once, not after a long run.
        if (!csv) {
            std::printf("FAILED: cannot write %s\n", csvPath.c_str());
            return 2;
        }
        csv << "family,level,solved,stars,dead,win_share,min_actions,trivial,seconds,has_solution,shipped_"
               "wins\n";
    }
    // One pool serves the whole run: the solver's candidates and the replays of shipped solutions
    // both go through it. It is declared before the solver that uses it, so it is destroyed after
    // it.
    SolverWorkers workers(workerCount, WorkerArgs(opt));
    Solver solver(workers, settings);
    std::printf("%-14s %-7s %-5s %-34s %-7s %7s  %s\n", "level", "solved", "stars", "grade", "trivial",
                "seconds", "shipped solution");
    int levels = 0, solved = 0, perfect = 0, regressions = 0;
    std::vector<double> seconds;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        if (!family.empty() && family != GameModeName(mode)) continue;
        for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level) {
            // Numbers without a level file are skipped and not counted, so a --levels folder may
            // hold just a few levels.
            if (!Files::IsFile(LevelGenerator::AssetPath(LevelAssetName(mode, level)))) continue;
            SolveReport r = solver.Solve(mode, level);
            // The shipped solution, played the same way as the candidates.
            std::string file = SolutionPath(mode, level);
            bool hasSolution = Files::IsFile(file), shippedWins = false;
            if (hasSolution) {
                nlohmann::json script;
                std::string error;
                if (ScriptRunner::Load(file, script, error)) {
                    // A batch of one script, hence the single answer at [0]. The seed is fixed at
                    // 1 whatever --seed says, and an answer without a result counts as 0, which is
                    // no win.
                    nlohmann::json answer = workers.Play({{{"script", script}, {"seed", 1}}})[0];
                    shippedWins = answer.value("result", 0) > 0;
                }
                // A solution file that cannot be loaded counts as a regression too; a level with
                // no solution file does not.
                if (!shippedWins) ++regressions;
            }
            ++levels;
            solved += r.solved ? 1 : 0;
            perfect += r.perfect() ? 1 : 0;
            seconds.push_back(r.seconds);
            char grade[64];
            // A level without a known win shows "-" here, while the CSV keeps the raw negative
            // number.
            std::snprintf(grade, sizeof grade, "win %.2f, %s actions", r.winShare(),
                          r.minActions < 0 ? "-" : std::to_string(r.minActions).c_str());
            std::string name = std::string(GameModeName(mode)) + " " + std::to_string(level);
            // An error takes the place of the grade, cut to the 34 characters of that column so
            // the table stays aligned.
            std::printf("%-14s %-7s %-5s %-34s %-7s %7.1f  %s%s\n", name.c_str(), r.solved ? "yes" : "no",
                        r.solved ? std::to_string(r.result).c_str() : "-",
                        r.error.empty() ? grade : ("FAILED: " + r.error).substr(0, 34).c_str(),
                        r.trivial ? "TRIVIAL" : "no", r.seconds,
                        !hasSolution  ? "none"
                        : shippedWins ? "wins"
                                      : "NO LONGER WINS",
                        r.solved && r.dead > 0 ? "  (the best win loses people)" : "");
            // Shows each row as soon as its level is done, even when the output goes to a pipe.
            std::fflush(stdout);
            if (csv)
                csv << GameModeName(mode) << ',' << level << ',' << (r.solved ? 1 : 0) << ','
                    << (r.solved ? r.result : 0) << ',' << r.dead << ',' << r.winShare() << ','
                    << r.minActions << ',' << (r.trivial ? 1 : 0) << ',' << r.seconds << ','
                    << (hasSolution ? 1 : 0) << ',' << (shippedWins ? 1 : 0) << '\n';
        }
    }
    FreshPlay::Finish();
    // The median and the worst time below are read by position, so the order matters. With an even
    // count the median is the upper of the middle two: of 4 times, index 2, the third smallest.
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "%d of %d levels solved by the solver alone (%d with 3 stars and nobody lost); seconds per level: "
        "median %.1f, worst %.1f; %d shipped solutions no longer win\n",
        solved, levels, perfect, seconds.empty() ? 0.0 : seconds[seconds.size() / 2],
        seconds.empty() ? 0.0 : seconds.back(), regressions);
    // A run that found no level at all also fails, so a wrong folder cannot pass as a success.
    // Levels the solver could not solve do not affect the exit code.
    return regressions == 0 && levels > 0 ? 0 : 1;
}

// The other end of SolverWorkers: a process started with the arguments from WorkerArgs, whose exit
// code is whatever Serve returns.
int ServeWorker(const Options& opt) {
    if (auto dir = opt.get("--levels"); dir && !dir->empty()) LevelGenerator::SetLevelsDir(*dir);
    return SolverWorkers::Serve();
}

// These constants exist for their initialisers, which add the commands before main walks
// AppCommands::All().
const bool registered = AppCommands::Add(
    {"--solve",
     "search a winning play of level FAMILY LEVEL, write it and print its grade (--budget, --out or --write)",
     Solve, true, 2});
const bool registeredAll = AppCommands::Add(
    {"--solve-all", "solve and grade every level and replay its solution ([--family F] [--csv FILE])",
     SolveAll});
const bool registeredWorker = AppCommands::Add(
    {"--solve-worker", "plays the solver's candidates read from standard input", ServeWorker});

}  // namespace
}  // namespace zr
