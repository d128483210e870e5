#pragma once
// Tests of the flow's service pieces: a fresh world on a small headless screen (so popups can be
// tapped), a fresh data directory with its own preference store and analytics file, the wall
// clock pinned, and the advertisement stand-in and analytics memory back at their defaults.

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "render/RenderFixture.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"

namespace zr::test {

class FlowkitFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        previousDataDir_ = Paths::DataDir();
        dir_ = Paths::MakeTempDir("zipline-flowkit-test");
        Paths::SetDataDir(dir_);
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        WallClock::Set(DateTime::FromLocal(2026, 3, 14, 9, 30, 0, 60));
        Application::SetVersion("1.0.0");
        MasterControl::Reset();
        Analytics::Reset();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        MasterControl::Reset();
        Analytics::Reset();
        Application::SetUrlOpener(nullptr);
        Application::SetVersion("");
        WallClock::UseSystem();
        PlayerPrefs::Close();
        Paths::SetDataDir(previousDataDir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string previousDataDir_;
};

}  // namespace zr::test
