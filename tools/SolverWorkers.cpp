// Processes rather than threads: the game's world, its single instances and the physics are
// global state, one set per process. Each play runs in a child forked from its worker (see
// PlayForked). Requests and answers are JSON lines on pipes; the parent
// hands the next request to whichever worker is free and files each answer under its request's
// index.

#include "tools/SolverWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/base/Log.h"
#include "tools/FreshPlay.h"

extern char** environ;

namespace zr {

SolverWorkers::SolverWorkers(int count, std::vector<std::string> args) : args_(std::move(args)) {
    // A worker that dies must not take the parent with it when it writes the next request.
    signal(SIGPIPE, SIG_IGN);
    workers_.resize(std::max(1, count));
    for (Worker& w : workers_)
        if (!Start(w)) Log::Error("SOLVER: cannot start a worker process");
}

SolverWorkers::~SolverWorkers() {
    for (Worker& w : workers_) Stop(w);
}

bool SolverWorkers::Start(Worker& w) {
    // Close-on-exec: a later worker must not inherit this one's ends, or this one never sees its
    // input close. The child's copies on 0 and 1 are made by dup2, which clears the flag.
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    std::error_code ec;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::vector<std::string> words = {self, "--headless", "--solve-worker"};
    words.insert(words.end(), args_.begin(), args_.end());
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    w = Worker{pid, toChild[1], fromChild[0], "", -1};
    return true;
}

void SolverWorkers::Stop(Worker& w) {
    if (w.in >= 0) close(w.in);
    if (w.out >= 0) close(w.out);
    if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    w = Worker{};
}

std::vector<nlohmann::json> SolverWorkers::Play(const std::vector<nlohmann::json>& requests) {
    std::vector<nlohmann::json> answers(requests.size());
    size_t next = 0, done = 0;
    auto send = [&](Worker& w) {
        while (next < requests.size() && w.in >= 0) {
            std::string line = requests[next].dump() + "\n";
            if (write(w.in, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
                w.busy = static_cast<long>(next++);
                return;
            }
            // The worker is gone: a fresh one takes the request.
            Stop(w);
            if (!Start(w)) return;
        }
    };
    while (done < requests.size()) {
        std::vector<pollfd> fds;
        for (Worker& w : workers_) {
            if (w.busy < 0) send(w);
            fds.push_back({w.busy >= 0 ? w.out : -1, POLLIN, 0});
        }
        bool anyBusy = false;
        for (const Worker& w : workers_) anyBusy = anyBusy || w.busy >= 0;
        if (!anyBusy) {
            // No worker could be started: answer what is left with the reason.
            for (size_t i = next; i < requests.size(); ++i) answers[i] = {{"error", "no worker process"}};
            break;
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = 0; i < workers_.size(); ++i) {
            Worker& w = workers_[i];
            if (w.busy < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(w.out, buf, sizeof buf);
            if (n <= 0) {
                answers[w.busy] = {{"error", "the worker process stopped"}};
                ++done;
                Stop(w);
                Start(w);
                continue;
            }
            w.pending.append(buf, static_cast<size_t>(n));
            // Only a JSON object line is an answer: anything else a play printed is passed over.
            for (size_t eol; w.busy >= 0 && (eol = w.pending.find('\n')) != std::string::npos;) {
                nlohmann::json answer = nlohmann::json::parse(w.pending.substr(0, eol), nullptr, false);
                w.pending.erase(0, eol + 1);
                if (answer.is_discarded() || !answer.is_object()) continue;
                answers[w.busy] = answer;
                w.busy = -1;
                ++done;
            }
        }
    }
    return answers;
}

namespace {

// One play, in a child forked from the worker as it was before any play: what a play leaves in
// the process (caches, pools, the heap's layout) cannot reach the next one, so every play goes as
// the first play of a fresh process does, which is how `--script` replays the solution written.
nlohmann::json PlayForked(const nlohmann::json& request) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {{"error", "no pipe for the play"}};
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {{"error", "cannot fork the play"}};
    }
    if (pid == 0) {
        close(fds[0]);
        uint64_t seed = request.value("seed", 1ULL);
        PlayOutcome p = FreshPlay::Run(request["script"], "solver", seed);
        nlohmann::json answer;
        if (!p.error.empty())
            answer = {{"error", p.error}};
        else
            answer = {{"ok", p.ok},
                      {"result", p.result},
                      {"saved", p.saved},
                      {"dead", p.dead},
                      {"simulated", p.simulated}};
        FreshPlay::Finish();
        std::string text = answer.dump();
        for (size_t at = 0; at < text.size();) {
            ssize_t n = write(fds[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return {{"error", WIFSIGNALED(status)
                              ? "the play crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                              : std::string("the play gave no answer")}};
    return answer;
}

}  // namespace

int SolverWorkers::Serve() {
    Log::SetQuiet(true);
    std::string line;
    while (std::getline(std::cin, line)) {
        nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        nlohmann::json answer =
            request.is_object() && request.contains("script")
                ? PlayForked(request)
                : nlohmann::json{{"error", "a request is {\"script\": ..., \"seed\": N}"}};
        std::string out = answer.dump() + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace zr
