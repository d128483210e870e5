#pragma once
// Test helper: runs a script given as JSON text on a fresh, quiet runner and keeps the runner for
// its output lines.

#include <string>

#include "engine/script/ScriptRunner.h"

namespace zr::test {

struct QuietScript {
    bool RunScript(const char* text) {
        runner = ScriptRunner();
        runner.setPrint(false);
        runner.shotsDir = shotsDir;
        return runner.Run(nlohmann::json::parse(text));
    }
    std::string Output() const { return runner.output(); }
    ScriptRunner runner;
    // Where "shot" writes (empty: the working folder).
    std::string shotsDir;
};

}  // namespace zr::test
