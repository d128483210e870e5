#pragma once
// Game processes that play the solver's candidates side by side: each worker is this executable
// started with `--solve-worker`, a fresh world per play, reading one request per line on its input
// and answering one line each. Answers come back in the order of the requests, whichever worker
// finished first, so a search built on them is the same with one worker or sixteen.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zr {

class SolverWorkers {
public:
    // Starts `count` workers; `args` go on each one's command line (`--levels DIR`, ...).
    SolverWorkers(int count, std::vector<std::string> args);
    ~SolverWorkers();
    SolverWorkers(const SolverWorkers&) = delete;
    SolverWorkers& operator=(const SolverWorkers&) = delete;

    // Plays each request ({"script": ..., "seed": N}) and returns the answers in the same order:
    // {"ok", "result", "saved", "dead", "simulated"} or {"error": why}. A worker that dies is
    // replaced; its play answers with an error.
    std::vector<nlohmann::json> Play(const std::vector<nlohmann::json>& requests);
    int count() const { return static_cast<int>(workers_.size()); }

    // The worker's side: answers requests from standard input until it closes.
    static int Serve();

private:
    struct Worker {
        int pid = -1;
        int in = -1;   // we write requests here
        int out = -1;  // and read answers here
        std::string pending;
        // The request it is playing, or -1.
        long busy = -1;
    };
    bool Start(Worker& w);
    void Stop(Worker& w);
    std::vector<std::string> args_;
    std::vector<Worker> workers_;
};

}  // namespace zr
