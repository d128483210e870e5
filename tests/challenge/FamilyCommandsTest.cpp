// The family switches of the command line, run as a person runs them: the solution replay of one
// family plays that family's levels only and refuses a family that does not exist.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/GameProcess.h"

namespace {

using zr::test::Ran;
using zr::test::RunGame;

TEST(FamilyCommandsTest, TheReplayOfOneFamilyPlaysOnlyItsLevelsAndRefusesAnUnknownFamily) {
    for (const char* family : {"Challenge", "Time", "Limit"}) {
        Ran r = RunGame(std::string("--headless --replay-solutions --family ") + family);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(" passed, 0 failed"), std::string::npos) << r.output;
        std::istringstream lines(r.output);
        int levels = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find(": won") == std::string::npos && line.find("FAILED") == std::string::npos) continue;
            ++levels;
            EXPECT_EQ(line.rfind(std::string(family) + " ", 0), 0u) << line;
            EXPECT_NE(line.find("won, 3 stars"), std::string::npos) << line;
        }
        EXPECT_GE(levels, 1) << family;
    }
    Ran bad = RunGame("--headless --replay-solutions --family Rounds");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--family wants Normal, Challenge, Time or Limit"), std::string::npos)
        << bad.output;
}

}  // namespace
