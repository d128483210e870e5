// The search runs in rounds: a batch of candidates goes to the workers, the answers come back in
// candidate order, and only then is the next batch chosen. The batch size is fixed, so what is
// played, and what is found, depends on the seed alone and never on how many workers there are
// or which of them finished first. The budget is looked at between batches.
//
// Order of play: the plain play and a seeded sample of plausible plays (for the grade); then every
// route with a continuous hold, with and without each erase, fewest precise actions first; then
// pulsed holds on the three best of those. It stops at the first three-star play with nobody dead.
// A level of rounds is solved a round at a time: plays that stop once a round is over pick the
// first route that completes it with nobody lost, and the next round's search starts from there.

#include "tools/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "tools/SolverLevel.h"
#include "tools/SolverRoutes.h"
#include "tools/SolverWorkers.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// Candidates played per round: as many as a machine has cores, or so (more workers than this idle).
constexpr size_t kBatch = Solver::kMostWorkers;
constexpr int kRoutes = 48;
constexpr int kDepth = 3;
// Pulsed holds: the first pulse's delay after the rope connects (steps of kPhaseStep up to a
// period, at most kMaxPhase), and the time between pulses (seconds), besides the level's own
// clocks. A pulse of 0.1 s sends one person.
constexpr float kPhases[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f};
constexpr float kPeriods[] = {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
constexpr float kPhaseStep = 0.25f;
constexpr float kMaxPhase = 2.0f;
constexpr float kPulse = 0.1f;
constexpr int kPulsedConfigs = 3;

double Round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

Json PointJson(Vector2 p) {
    return Json::array({Round2(p.x), Round2(p.y)});
}

struct Candidate {
    // A route index per round played (all of them, or the first few for a play that stops once
    // the last of those rounds is over).
    std::vector<int> routes;
    int erase = -1;
    bool pulsed = false;
    float phase = 0, period = 0;
    bool whole = true;
    Json script;
    int actions = 0;
    float cost = 0;
    bool played = false;
    // Every expectation held (for a play that stops after a round: the round was completed).
    bool ok = false;
    int result = 0, saved = 0, dead = 0;

    bool won() const { return played && whole && result > 0; }
    // Larger is better: a win, its stars, fewer dead, more saved, fewer precise actions.
    std::tuple<bool, int, int, int, int> Score() const {
        return {won(), won() ? result : 0, -dead, saved, -actions};
    }
    bool perfect() const { return won() && result == 3 && dead == 0; }
};

using RouteLists = std::vector<std::vector<SolverRoute>>;

Json BuildScript(const SolverLevel& level, const RouteLists& routes, const Candidate& c, uint64_t seed) {
    Json actions = Json::array();
    actions.push_back({{"start", {{"family", GameModeName(level.mode)}, {"level", level.level}}}});
    if (c.erase >= 0) {
        actions.push_back({{"tap", "EraseBooster"}});
        actions.push_back({{"tap_world", PointJson(level.removables[c.erase])}});
        actions.push_back({{"wait", 1.0}});
    }
    const size_t rounds = level.rounds.size();
    for (size_t r = 0; r < c.routes.size(); ++r) {
        const SolverRound& round = level.rounds[r];
        bool last = r + 1 == rounds;
        Json drag = Json::array();
        for (Vector2 p : routes[r][c.routes[r]].points) drag.push_back(PointJson(p));
        drag.push_back(last ? Json("target") : PointJson(round.target));
        actions.push_back({{"drag", drag}});
        actions.push_back({{"until", "rope_connected"}, {"timeout", 3}});
        if (!last) {
            // Everyone of the round goes (one slot to spare); the round ends once nobody slides,
            // and the next rope is laid after the camera has moved down.
            actions.push_back({{"hold", Round2(0.5f * static_cast<float>(round.people) + kPulse)}});
            actions.push_back({{"until", "people_idle"}, {"timeout", 12}});
            actions.push_back({{"wait", 1.5}});
            continue;
        }
        if (c.pulsed) {
            if (c.phase > 0) actions.push_back({{"wait", Round2(c.phase)}});
            for (int i = 0; i < round.people; ++i) {
                actions.push_back({{"hold", Round2(kPulse)}});
                actions.push_back({{"wait", Round2(c.period - kPulse)}});
            }
        }
        actions.push_back({{"hold", {{"until", "level_done"}, {"timeout", 40}}}});
    }
    // A play that stops after a round checks the level is still on (the round was completed).
    if (!c.whole) actions.push_back({{"expect", {{"result", "playing"}}}});
    Json script = {{"actions", actions}};
    if (seed != 1) script["seed"] = seed;
    return script;
}

}  // namespace

int Solver::PreciseActions(const Json& script) {
    int n = 0;
    if (!script.is_object() || !script.contains("actions")) return 0;
    for (const Json& a : script["actions"]) {
        if (!a.is_object()) continue;
        // A drag's last point is where it connects (the target, or a round's stop): no aim needed.
        if (a.contains("drag") && a["drag"].is_array() && !a["drag"].empty())
            for (size_t i = 0; i + 1 < a["drag"].size(); ++i) n += a["drag"][i].is_array() ? 1 : 0;
        if (a.contains("hold") && a["hold"].is_number()) ++n;
        if (a.contains("tap_world")) ++n;
    }
    return n;
}

SolveReport Solver::Solve(GameMode mode, int levelNumber) {
    auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    SolveReport report;
    report.mode = mode;
    report.level = levelNumber;
    SolverLevel level = SolverLevel::Read(mode, levelNumber);
    if (!level.error.empty()) {
        report.error = level.error;
        report.seconds = elapsed();
        return report;
    }
    const int rounds = static_cast<int>(level.rounds.size());
    RouteLists routes;
    for (const SolverRound& round : level.rounds) {
        routes.push_back(SolverRoutes::Find(level, round.anchor, round.target, kRoutes, kDepth));
        if (routes.back().empty()) routes.back().push_back({});
    }

    std::vector<Candidate> all;
    std::map<std::string, int> seen;
    auto add = [&](Candidate c) {
        c.whole = static_cast<int>(c.routes.size()) == rounds;
        c.script = BuildScript(level, routes, c, settings_.seed);
        c.actions = PreciseActions(c.script);
        for (size_t r = 0; r < c.routes.size(); ++r) c.cost += routes[r][c.routes[r]].cost;
        auto [it, fresh] = seen.emplace(c.script.dump(), static_cast<int>(all.size()));
        if (fresh) all.push_back(std::move(c));
        return it->second;
    };
    auto steady = [](std::vector<int> routeChoice, int erase) {
        Candidate c;
        c.routes = std::move(routeChoice);
        c.erase = erase;
        return c;
    };
    int best = -1;
    auto perfect = [&] { return best >= 0 && all[best].perfect(); };
    // Plays the candidates in rounds of kBatch until `enough` says the search may stop; false once
    // the budget is spent.
    auto play = [&](const std::vector<int>& order, const std::function<bool()>& enough) {
        for (size_t from = 0; from < order.size(); from += kBatch) {
            if (elapsed() > settings_.budget) {
                report.budgetOut = true;
                return false;
            }
            std::vector<int> batch;
            for (size_t i = from; i < std::min(order.size(), from + kBatch); ++i)
                if (!all[order[i]].played && std::find(batch.begin(), batch.end(), order[i]) == batch.end())
                    batch.push_back(order[i]);
            std::vector<Json> requests;
            for (int i : batch) requests.push_back({{"script", all[i].script}, {"seed", 1}});
            std::vector<Json> answers = workers_.Play(requests);
            for (size_t k = 0; k < batch.size(); ++k) {
                Candidate& c = all[batch[k]];
                const Json& a = answers[k];
                c.played = true;
                ++report.plays;
                if (a.contains("error")) continue;
                c.ok = a.value("ok", false);
                c.result = a.value("result", 0);
                c.saved = a.value("saved", 0);
                c.dead = a.value("dead", 0);
            }
            for (int i : batch)
                if (all[i].whole && (best < 0 || all[i].Score() > all[best].Score())) best = i;
            if (enough && enough()) return true;
        }
        return true;
    };
    auto byActions = [&](std::vector<int>& order) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return std::tie(all[a].actions, all[a].cost) < std::tie(all[b].actions, all[b].cost);
        });
    };

    // The plain play and the sample of plausible plays, all played whatever they find.
    std::mt19937_64 rng(settings_.seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(mode) * 1000 +
                        levelNumber);
    auto pick = [&](size_t n) { return static_cast<int>(rng() % n); };
    std::vector<int> sample = {add(steady(std::vector<int>(rounds, 0), -1))};
    for (int i = 0; i < settings_.samples; ++i) {
        Candidate c;
        for (int r = 0; r < rounds; ++r) c.routes.push_back(pick(std::min<size_t>(routes[r].size(), 24)));
        c.erase = !level.removables.empty() && pick(3) == 0 ? pick(level.removables.size()) : -1;
        c.pulsed = rounds == 1 && pick(2) == 0;
        c.phase = kPhases[pick(std::size(kPhases))];
        c.period = kPeriods[pick(std::size(kPeriods))];
        if (!c.pulsed) c.phase = c.period = 0;
        sample.push_back(add(c));
    }
    bool going = play(sample, nullptr);
    report.sampled = static_cast<int>(sample.size());
    for (int i : sample) report.sampledWins += all[i].won() ? 1 : 0;
    report.trivialResult = all[sample[0]].played ? all[sample[0]].result : 0;
    report.trivial = report.trivialResult == 3;

    // A round at a time, each but the last played until it is over: the first route (fewest
    // actions first) that completes it with nobody lost, else the one that did best.
    std::vector<int> chosen;
    for (int r = 0; going && !perfect() && r + 1 < rounds; ++r) {
        std::vector<int> order;
        for (int k = 0; k < static_cast<int>(routes[r].size()); ++k) {
            std::vector<int> prefix = chosen;
            prefix.push_back(k);
            order.push_back(add(steady(prefix, -1)));
        }
        byActions(order);
        auto clean = [&](int i) { return all[i].played && all[i].ok && all[i].dead == 0; };
        going = play(order, [&] { return std::any_of(order.begin(), order.end(), clean); });
        int pickIt = -1;
        for (int i : order)
            if (all[i].played && (pickIt < 0 || std::make_tuple(all[i].ok, -all[i].dead) >
                                                    std::make_tuple(all[pickIt].ok, -all[pickIt].dead)))
                pickIt = i;
        chosen.push_back(pickIt >= 0 ? all[pickIt].routes.back() : 0);
    }
    // The last round (the only one of most levels): every route with a continuous hold, with and
    // without each erase, fewest actions first.
    if (going && !perfect()) {
        std::vector<int> order;
        for (int erase = -1; erase < static_cast<int>(level.removables.size()); ++erase)
            for (int k = 0; k < static_cast<int>(routes[rounds - 1].size()); ++k) {
                std::vector<int> choice = chosen;
                choice.push_back(k);
                order.push_back(add(steady(choice, erase)));
            }
        byActions(order);
        going = play(order, perfect);
    }
    // Pulsed holds on the best drags so far (levels of one round).
    if (going && !perfect() && rounds == 1) {
        std::vector<int> steadyPlays;
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            if (all[i].played && !all[i].pulsed) steadyPlays.push_back(i);
        std::stable_sort(steadyPlays.begin(), steadyPlays.end(),
                         [&](int a, int b) { return all[a].Score() > all[b].Score(); });
        if (steadyPlays.size() > kPulsedConfigs) steadyPlays.resize(kPulsedConfigs);
        // The level's clocks first, then the usual spacings.
        std::vector<float> periods = level.clocks;
        for (float p : kPeriods)
            if (std::find(periods.begin(), periods.end(), p) == periods.end()) periods.push_back(p);
        std::vector<int> order;
        for (float period : periods)
            for (float phase = 0; phase < period - 1e-3f && phase <= kMaxPhase + 1e-3f; phase += kPhaseStep)
                for (int s : steadyPlays) {
                    Candidate c = steady(all[s].routes, all[s].erase);
                    c.pulsed = true;
                    c.phase = phase;
                    c.period = period;
                    order.push_back(add(c));
                }
        play(order, perfect);
    }

    for (const Candidate& c : all)
        if (c.won() && (report.minActions < 0 || c.actions < report.minActions))
            report.minActions = c.actions;
    if (best >= 0) {
        const Candidate& b = all[best];
        report.solved = b.won();
        report.result = b.result;
        report.saved = b.saved;
        report.dead = b.dead;
        report.actions = b.actions;
        report.solution = b.script;
        std::string result = b.result > 0 ? "won" : b.result < 0 ? "lost" : "playing";
        Json expect = {{"result", result}, {"saved", b.saved}, {"dead", b.dead}};
        if (b.result > 0) expect["stars"] = b.result;
        report.solution["actions"].push_back({{"expect", expect}});
    }
    if (perfect()) report.budgetOut = false;
    report.seconds = elapsed();
    return report;
}

}  // namespace zr
