#pragma once
// Test helper: the warning and error lines the game logs while a check runs (a sandbox or a piece
// of level data must load and play without any).

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace zr::test {

// Collects the warning and error lines written while it lives.
class ProblemLog {
public:
    ProblemLog()
        : id_(Log::AddSink([this](LogLevel level, const std::string& line) {
              if (level >= LogLevel::Warning) lines.push_back(line);
          })) {}
    ~ProblemLog() { Log::RemoveSink(id_); }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

}  // namespace zr::test
