#pragma once
// Every preference test runs against its own fresh data directory (and so its own prefs.sqlite),
// removed afterwards, on a fresh world; remote-value state and platform handlers are reset.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StreamingAssets.h"
#include "engine/time/MainThread.h"
#include "engine/time/WallClock.h"
#include "services/RemoteConfig.h"
#include "support/SceneFixture.h"

namespace zr::test {

class PrefsFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        previousDataDir_ = Paths::DataDir();
        dir_ = Paths::MakeTempDir("zipline-prefs-test");
        Paths::SetDataDir(dir_);
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        RemoteConfig::Reset();
    }
    void TearDown() override {
        // Answers of requests still on the way must not reach the next test.
        MainThread::Drain();
        RemoteConfig::Reset();
        Application::SetUrlOpener(nullptr);
        Application::SetQuitHandler(nullptr);
        Application::SetBackgroundHandler(nullptr);
        Application::ClearQuitRequest();
        StreamingAssets::SetPath("");
        WallClock::UseSystem();
        PlayerPrefs::Close();
        Paths::SetDataDir(previousDataDir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        SceneFixture::TearDown();
    }
    // Closes and reopens the store from its file, as a new run of the game would.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }
    const std::string& dir() const { return dir_; }
    // Runs frames until done() holds, for at most realSeconds of wall time: answers from worker
    // threads arrive in real time, while the frame clock is virtual.
    static bool RunFramesUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            FrameLoop::RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::string dir_;
    std::string previousDataDir_;
};

}  // namespace zr::test
