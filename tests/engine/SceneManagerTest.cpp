// Scenes by index: asynchronous loads, the 0.9 hold, kept objects, reloading scene 0.

#include <gmock/gmock.h>

#include "TestComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// A scene here is an index, a name and a function that creates its objects. Registrations are
// shared static state, so they are reset both before and after each test.
class SceneManagerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneManager::Reset();
        SceneManager::Register(0, "Loading", [] { GameObject::Create("LoadingScreen"); });
        SceneManager::Register(1, "Game", [] { GameObject::Create("GameRoot")->AddComponent<Recorder>(); });
    }
    void TearDown() override {
        SceneManager::Reset();
        SceneFixture::TearDown();
    }
};

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowedThenSwitches) {
    ASSERT_TRUE(SceneManager::LoadScene(0));
    GameObject* kept = GameObject::Create("Managers");
    World::DontDestroyOnLoad(kept);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Must be set before the first frame, or the load could finish and switch scenes by itself.
    op->allowSceneActivation = false;
    float last = 0;
    // Ten frames are enough to reach the hold. Progress may pause on the way but must not fall.
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("LoadingScreen"), nullptr);
    op->allowSceneActivation = true;
    // With the hold lifted, a single frame completes the switch: the old scene's objects go, the
    // new ones are created, and the kept object stays the same instance.
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Managers"), kept);
    // Scene 0 can be loaded again.
    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_NE(GameObject::Find("LoadingScreen"), nullptr);
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsReported) {
    LogCapture log;
    // Only indices 0 and 1 are registered, so both ways of loading must fail.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(log.contains("no scene with index 7"));
}

}  // namespace
