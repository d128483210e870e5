#pragma once
// Test helper: runs the built game (or another command) as a person runs it from a shell and
// collects what it prints (both streams) and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zr::test {

struct Ran {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// Runs a shell command line (its output on both streams is collected).
inline Ran RunCommand(const std::string& command) {
    Ran r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// args: a shell word list. env: assignments put before the command ("TMPDIR='/x'"), or empty.
inline Ran RunGame(const std::string& args, const std::string& env = "") {
    return RunCommand(env + (env.empty() ? "" : " ") + "'" + ZIPLINE_BINARY + "' " + args);
}

}  // namespace zr::test
