#pragma once
// Test fixture: every test starts and ends with an empty world on fresh clocks, and the log
// stays quiet unless ZIPLINE_LOG asks for it. Frame helpers drive the virtual 60 fps clock.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Paths.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Prefab.h"

namespace zr::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("ZIPLINE_LOG")) Log::SetQuiet(true);
        // Tests never touch the player's real data folder.
        static const std::string dataDir = Paths::MakeTempDir("zipline-test");
        Paths::SetDataDir(dataDir);
        FrameLoop::ResetWorld();
        Random::InitState(1234);
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        Prefabs::Clear();
        Log::SetQuiet(false);
    }
    static void Frames(int n) { FrameLoop::RunFrames(n); }
    static void Frame() { FrameLoop::RunFrame(1.0 / 60.0); }
    // Runs frames covering `seconds` of game time at 60 fps (rounded up).
    static void Seconds(double seconds) { FrameLoop::RunFrames(static_cast<int>(seconds * 60.0 + 0.999)); }
};

}  // namespace zr::test
