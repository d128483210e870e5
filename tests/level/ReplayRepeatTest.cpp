// A level's solution played again in the same process ends exactly as the first time: nothing
// a play leaves behind (the physics world, pools, clocks, the store) may change the next one.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "support/SceneFixture.h"

using namespace zr;

namespace {

class ReplayRepeatTest : public test::SceneFixture {
protected:
    // Frames the solution took to play through, or -1 when it did not.
    static long long Play(const std::string& file) {
        PlayerPrefs::Close();
        Paths::SetDataDir(Paths::MakeTempDir("zipline-repeat"));
        FrameLoop::ResetWorld();
        SceneManager::Reset();
        Input::Reset();
        Random::InitState(1);
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight, 1.0f);
        RenderSystem::Install();
        RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
        Input::Install();
        nlohmann::json script;
        std::string error;
        if (!ScriptRunner::Load(file, script, error) || !ScriptRunner::ApplyPreamble(script, error) ||
            !GameScenes::LoadGame())
            return -1;
        for (int i = 0; i < 600 && Controller::Instance && !Controller::Instance->startedUp; ++i)
            FrameLoop::RunFrame(1.0 / 60.0);
        ScriptRunner runner(file);
        runner.setPrint(false);
        bool ok = runner.Run(script);
        long long frames = runner.frames;
        PlayerPrefs::Close();
        return ok ? frames : -1;
    }
};

TEST_F(ReplayRepeatTest, ASolutionPlayedAgainInOneProcessEndsAlike) {
    const std::string dir = std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/";
    // Level 45 (a blower's air moving balls) is chaotic enough to show any trace an earlier play
    // leaves: itself, a plain level, a bomb's, a door's.
    long long first = Play(dir + "Level 45.solution.json");
    ASSERT_GT(first, 0);
    for (const char* other : {"Level 45.solution.json", "Level 1.solution.json", "Level 13.solution.json",
                              "Level 30.solution.json"}) {
        ASSERT_GT(Play(dir + other), 0) << other;
        EXPECT_EQ(Play(dir + "Level 45.solution.json"), first) << "after " << other;
    }
}

}  // namespace
