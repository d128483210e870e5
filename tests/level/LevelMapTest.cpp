// The level map: loading by name, fresh copies per play, the stage set-up and the star rule.

#include <gmock/gmock.h>

#include "StageFixture.h"
#include "core/LevelChecker.h"
#include "core/LevelGenerator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "objects/RemovableObject.h"

using namespace zr;
using namespace zr::test;

namespace {

// Adds maps built in code to the stage fixture, so a test can choose its counts without a level
// file.
class LevelMapTest : public StageFixture {
protected:
    // A map made in code with a start group of `group`, `standing` people in the level, and its rule.
    LevelMap* MakeMap(int group, int require, int max, int standing = 0) {
        // The tree is put together while detached and then handed to the world, which takes over
        // ownership. The child names follow the layout of the level files: a Template with Dynamic
        // and Static, and the standing people under Static/Humen.
        auto root = std::make_unique<GameObject>("Level");
        auto* m = root->AddComponent<LevelMap>();
        m->totalManInHouse = group;
        m->totalManRequire = require;
        m->totalManMax = max;
        GameObject* tmpl = root->AddChild(std::make_unique<GameObject>("Template"));
        tmpl->AddChild(std::make_unique<GameObject>("Dynamic"));
        GameObject* st = tmpl->AddChild(std::make_unique<GameObject>("Static"));
        st->AddChild(std::make_unique<GameObject>("StartPosition"));
        st->AddChild(std::make_unique<GameObject>("EndPosition"));
        GameObject* humen = st->AddChild(std::make_unique<GameObject>("Humen"));
        for (int i = 0; i < standing; ++i)
            humen->AddChild(std::make_unique<GameObject>("S"))->AddComponent<Human>();
        GameObject* go = World::AddRoot(std::move(root));
        m = go->GetComponent<LevelMap>();
        // The map is set up before the generator adopts it, and only then do frames run. The 20
        // frames cover the 0.25 s pause, which is 15 frames at 60 a second, so the tests start
        // with time running.
        m->SetUp(LevelData::Make(1, GameMode::Normal), &reports);
        LevelGenerator::Adopt(m);
        Frames(20);  // the settling pause (real time) is over
        return m;
    }
    // The hero arrives (with no rope connected he is at the end at once): the final check
    // runs and reports.
    void HeroArrives() {
        // Checks first that the hero was sent, so a rule that never released him is reported as
        // such and not as a missing report.
        ASSERT_TRUE(hero->isMove) << "the hero was not sent";
        Frames(3);
        EXPECT_TRUE(hero->isFinish);
    }
};

// One row of the star table: the counts of the level, what happens to its people in order, and the
// stars that have to be reported.
struct StarCase {
    const char* name;
    int group, require, max;
    std::vector<int> events;  // +i saves person i, -i-1 kills person i
    int stars;
};

class StarRule : public LevelMapTest, public ::testing::WithParamInterface<StarCase> {};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(StarRule, ReportedStarsFollowTheRule) {
    const StarCase& c = GetParam();
    MakeMap(c.group, c.require, c.max);
    // Deaths are shifted by one because zero has no sign: -1 is person 0, and -4 gives Kill(3).
    for (int e : c.events) e >= 0 ? Save(e) : Kill(-e - 1);
    // A win is reported only once the hero is at the end, so he has to arrive first. A loss would
    // come without him.
    if (c.stars > 0) HeroArrives();
    ASSERT_FALSE(reports.stars.empty());
    EXPECT_EQ(reports.stars.front(), c.stars);
    // Exactly one report: a second one for the same play would be an error even with the same
    // stars.
    EXPECT_EQ(reports.stars.size(), 1u);
}

// With 3 required and a maximum of 5, saving 3, 4 or 5 gives 1, 2 or 3 stars. Where both are 4,
// saving 4 gives the full 3 stars despite a death. The last two rows differ only in whether that
// death comes last or first, which must not matter.
INSTANTIATE_TEST_SUITE_P(
    Table, StarRule,
    ::testing::Values(StarCase{"three_saved_two_dead", 5, 3, 5, {0, 1, 2, -4, -5}, 1},
                      StarCase{"four_saved_one_dead", 5, 3, 5, {0, 1, 2, 3, -5}, 2},
                      StarCase{"all_five_saved", 5, 3, 5, {0, 1, 2, 3, 4}, 3},
                      StarCase{"require_equals_max_death_last", 5, 4, 4, {0, 1, 2, 3, -5}, 3},
                      StarCase{"require_equals_max_save_last", 5, 4, 4, {-5, 0, 1, 2, 3}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMapTest, TheSecondDeathLosesAtOnceWhileOthersStillSlide) {
    // Four people with three required: after one death three are left and the level can still be
    // won; after the second only two are left, so it is lost without waiting for the others.
    MakeMap(4, 3, 4);
    people[2]->isMoving = true;  // still sliding
    Kill(0);
    EXPECT_TRUE(reports.stars.empty());
    Kill(1);
    EXPECT_THAT(reports.stars, ::testing::ElementsAre(0));
    EXPECT_FALSE(hero->isMove);
    EXPECT_FALSE(humans->isCallSpider);
}

TEST_F(LevelMapTest, StandingPersonNeverPickedUpLosesTheLevel) {
    LevelMap* m = MakeMap(3, 2, 3, /*standing=*/2);
    // The set-up adds the standing people to the group: 3 + 2 = 5.
    EXPECT_EQ(m->totalManInHouse, 5);
    Save(0);
    Save(1);
    EXPECT_TRUE(reports.stars.empty());
    // Three saved is more than the two required, yet the result is 0, because the two standing
    // people were never picked up. The verdict comes only when the last of the group is in, as
    // until then one of them could still be fetched.
    Save(2);
    EXPECT_THAT(reports.stars, ::testing::ElementsAre(0));
}

TEST_F(LevelMapTest, TheLastSaveSendsTheHeroAndTheReportWaitsForHim) {
    MakeMap(3, 2, 3);
    Save(0);
    Save(1);
    EXPECT_FALSE(hero->isMove);
    Save(2);
    EXPECT_TRUE(hero->isMove);
    EXPECT_TRUE(reports.stars.empty());
    // Stands in for the hero's arrival by calling the map directly, which lets the test look at
    // the frame between the arrival and the report.
    map()->SpiderReach();
    EXPECT_TRUE(reports.stars.empty());  // one frame after the deciding check
    Frame();
    EXPECT_THAT(reports.stars, ::testing::ElementsAre(3));
    // The display gets the number saved, 3, and the number required, 2, not the size of the group.
    EXPECT_EQ(ui->targetCurrent, 3);
    EXPECT_EQ(ui->targetTotal, 2);
    EXPECT_EQ(game->arrivals, 3);
}

TEST_F(LevelMapTest, LoadsByNameReplaysFromAFreshCopyAndKeepsTheLoadedAsset) {
    auto level = LevelData::Make(1, GameMode::Normal);
    ASSERT_TRUE(generator->SetUp(&reports, level));
    LevelMap* first = generator->selectedLevelMap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Level 1");
    EXPECT_EQ(first->totalManInHouse, 4);  // three in the group and one standing
    EXPECT_EQ(first->levelSub, "FIRST STEPS");
    GameObject* crate = first->content->FindChild("Dynamic/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->activeInHierarchy());
    // Moves one object and destroys another, so the second set-up has two kinds of damage to make
    // good: a changed position and a missing person.
    crate->transform()->setPosition({9, 9, 0});  // the play moves it
    GameObject::Destroy(first->content->FindChild("Static/Humen/Standing"));
    Frames(20);

    // A new LevelData object for the same level and mode. The map is still reused, so the level is
    // recognised by its values and not by its pointer.
    ASSERT_TRUE(generator->SetUp(&reports, LevelData::Make(1, GameMode::Normal)));
    Frames(2);
    EXPECT_EQ(generator->selectedLevelMap.get(), first);  // same map: no new load
    GameObject* again = first->content->FindChild("Dynamic/Crate");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, crate);
    // The authored place from the level file, not the (9, 9) of the play before: the content is
    // copied from the template again.
    EXPECT_EQ(again->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_NE(first->content->FindChild("Static/Humen/Standing"), nullptr);
    EXPECT_EQ(first->content->name(), "map1");
    // The template stays inactive beside the copy, so its objects don't take part in the play.
    EXPECT_FALSE(first->tempMap->activeSelf());
    // The template is never played.
    EXPECT_EQ(first->tempMap->FindChild("Dynamic/Crate")->transform()->localPosition(), Vector3(1, 2, 0));
}

TEST_F(LevelMapTest, TutorialHintsAndTheSettlingPause) {
    ASSERT_TRUE(generator->SetUp(&reports, LevelData::Make(1, GameMode::Normal)));
    LevelMap* m = generator->selectedLevelMap;
    // Time stands still right after the set-up. No frame runs before the hint checks, so the hints
    // have to change from the callbacks alone.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(m->tutHolder);
    EXPECT_TRUE(m->tutHolder->child(0)->activeSelf());
    EXPECT_FALSE(m->tutHolder->child(1)->activeSelf());
    ASSERT_TRUE(rope->callback);
    // The rope's callback replaces the first hint with the second, and the callback of the people
    // then hides the second.
    rope->callback();
    EXPECT_FALSE(m->tutHolder->child(0)->activeSelf());
    EXPECT_TRUE(m->tutHolder->child(1)->activeSelf());
    humans->callback();
    EXPECT_FALSE(m->tutHolder->child(1)->activeSelf());
    Frames(15);  // 0.25 s of real time
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelMapTest, MissingOrBrokenAssetIsAClearErrorNotACrash) {
    LogCapture log;
    // Level 2 has no file in this fixture. The set-up has to return false, name the asset in the
    // log and leave no map selected.
    EXPECT_FALSE(generator->SetUp(&reports, LevelData::Make(2, GameMode::Normal)));
    EXPECT_TRUE(log.contains("NormalRemote1/Level 2"));
    EXPECT_EQ(generator->selectedLevelMap.get(), nullptr);
}

TEST_F(LevelMapTest, StageSetUpMirrorsPlacesAndShowsTheRightRescuePlace) {
    GameObject* ls = GameObject::Create("LevelStart");
    GameObject* le = GameObject::Create("LevelEnd");
    ls->transform()->setPosition({-2, 1, 0});
    le->transform()->setLocalPosition({4, -3, 0});
    // The first two flags are false here, and both the end place and the board come out mirrored,
    // with an x scale of -1. The last two are both true, which sets the hospital against the
    // plane.
    gameplay->SetUp(ls, le, 3, false, false, false, true, true);
    EXPECT_EQ(start->transform()->position(), Vector3(-2, 1, 0));
    EXPECT_EQ(end->transform()->localPosition(), Vector3(4, -3, 0));
    EXPECT_EQ(end->transform()->localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(gameplay->boardTransform->transform()->localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(gameplay->postTransform->transform()->localPosition(), Vector3(-1.2f, -0.68f, 0));
    // Premium wins over the plane.
    EXPECT_TRUE(gameplay->hospitalObj->activeSelf());
    EXPECT_FALSE(gameplay->planeObj->activeSelf());
    EXPECT_FALSE(gameplay->ambulanceObj->activeSelf());
    // With the last flag off the plane takes the hospital's place, and with the first two on the
    // end place is no longer mirrored. Calling the set-up again on the same stage also shows that
    // it undoes the earlier choice.
    gameplay->SetUp(ls, le, 3, true, true, false, true, false);
    EXPECT_TRUE(gameplay->planeObj->activeSelf());
    EXPECT_FALSE(gameplay->ambulanceObj->activeSelf());
    EXPECT_EQ(end->transform()->localScale(), Vector3(1, 1, 1));
    // The first three people of the holder take part; the rest are hidden.
    EXPECT_TRUE(people[2]->active);
    // The count of 3 passed to the set-up keeps people 0 to 2, so index 3 is the first one hidden.
    EXPECT_FALSE(people[3]->active);

    gameplay->Show();
    // House 0 is the last entry of the holder, not the first, so the list order and the house
    // number must not be mixed up.
    gameplay->SetHouse(0);
    EXPECT_EQ(gameplay->currentHouse.get(), gameplay->houseHolder.back().get());
    EXPECT_FALSE(gameplay->houseHolder.front()->activeSelf());
    gameplay->Ignite();
    GameObject* fire = gameplay->currentHouse->child(0);
    // The fire starts at less than half its size and has to be at full size 30 frames later.
    EXPECT_LT(fire->transform()->localScale().x, 0.5f);
    Frames(30);
    EXPECT_EQ(fire->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(LevelMapTest, AnAimedTapRemovesOnlyOneObstacleAndMissesKeepTheAim) {
    MakeMap(3, 2, 3);
    // Installed and reset first, so that no pointer state from another test counts as a tap here.
    Input::Install();
    Input::Reset();
    GameObject* camObj = GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag, and the tap helper below needs it to turn world
    // points into screen points.
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    // A rock needs the collider, so that a tap can hit it, as well as the component that makes it
    // removable.
    auto rock = [](const char* name, Vector2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(Vector3(at));
        go->AddComponent<BoxCollider2D>()->setSize({1, 1});
        go->AddComponent<RemovableObject>();
        return go;
    };
    GameObject* a = rock("RockA", {2, 2});
    GameObject* b = rock("RockB", {-2, -2});
    // Press and release each get a frame of their own; within a single frame the game might not
    // see them as two steps.
    auto tap = [](Vector2 world) {
        Vector2 screen = Camera::main()->WorldToScreenPoint(Vector3(world)).xy();
        Input::SimulatePointerDown(screen);
        Frame();
        Input::SimulatePointerUp(screen);
        Frame();
    };
    // The rocks were made after the map was set up and enter the stage's list on their own, so a
    // frame is run before the list is counted.
    Frame();
    EXPECT_EQ(gameplay->listRemovableObjectInLevel.size(), 2u);
    // Not aimed: a tap on a rock removes nothing.
    tap({2, 2});
    EXPECT_TRUE(a->activeSelf());
    gameplay->OnEraseBoosting();
    tap({0, 3});  // nothing removable there: still aimed
    EXPECT_TRUE(gameplay->isBoosting);
    tap({2, 2});
    tap({-2, -2});  // a second quick tap while the first rock goes is ignored
    // Gives the removal time to finish. Only then is the first rock inactive, out of the list, and
    // the aim over.
    Seconds(1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(gameplay->isBoosting);
    EXPECT_EQ(gameplay->listRemovableObjectInLevel.size(), 1u);
    // The HUD rechecks its erase button as the rock leaves the list and as the aim ends.
    EXPECT_EQ(ui->eraseChecks, 2);
}

}  // namespace

namespace {

class LevelCheckerTest : public StageFixture {};

TEST_F(LevelCheckerTest, PassesAGoodLevelAndNamesWhatIsWrongWithABadOne) {
    LevelCheck good = LevelChecker::Check(GameMode::Normal, 1);
    EXPECT_TRUE(good.present);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(good.errors.empty()) << good.errors.front();
    LevelCheck missing = LevelChecker::Check(GameMode::Normal, 2);
    // A level without a file is marked as not present, which keeps it apart from a level that
    // exists but has errors.
    EXPECT_FALSE(missing.present);
    LevelCheck onRopeLayer = LevelChecker::Check(GameMode::Normal, 3);
    // Exactly one error, so the checker reports the one planted fault and nothing besides. It is
    // an ASSERT because the next line reads the first entry.
    ASSERT_EQ(onRopeLayer.errors.size(), 1u);
    EXPECT_THAT(onRopeLayer.errors[0],
                ::testing::HasSubstr("Sneaky\" sits on the rope's own layer RopeTarget"));
}

}  // namespace
