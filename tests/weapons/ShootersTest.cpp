// Guns, bows and cannons firing from the projectile pool into a real physics world: what a
// bullet stops at and whom it kills, the bow's release frame, shells bursting on touch and in the
// air, and the pool handing its projectiles out again.

#include <functional>

#include "WeaponFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/Arrow.h"
#include "objects/Bow.h"
#include "objects/Bullet.h"
#include "objects/BulletCanon.h"
#include "objects/Canon.h"
#include "objects/Gun.h"

using namespace zr;
using namespace zr::test;

namespace {

class ShootersTest : public WeaponFixture {
protected:
    int InFlight() const {
        int n = 0;
        for (auto& b : pool->bullets) n += b->IsActive();
        for (auto& a : pool->arrows) n += a->IsActive();
        for (auto& c : pool->bulletCanons) n += c->IsActive();
        return n;
    }
};

TEST_F(ShootersTest, AShotKillsOnlyTheFirstPersonItMeetsAndStopsAtAnyTrigger) {
    struct Case {
        const char* name;
        const char* shooter;
        std::function<void()> inTheWay;  // what stands between the muzzle and the front person
        bool frontDies;
    };
    const Case cases[] = {
        {"a bullet, nothing in the way", "Gun", [] {}, true},
        {"an arrow, nothing in the way", "Bow", [] {}, true},
        {"a bullet, a water zone in the way", "Gun",
         [] {
             Box("Water", Layers::NameToLayer("Zone"), {-1, 0}, {0.4f, 2});
         },
         false},
        {"a bullet, a wall in the way", "Gun",
         [] {
             Wall({-1, 0}, {0.4f, 2});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        Physics2D::ResetSettings();
        SetUp();
        GameObject* shooter = Place(c.shooter, {-4, 0});
        if (auto* gun = shooter->GetComponent<Gun>()) gun->reloadTime = 100;
        if (auto* bow = shooter->GetComponent<Bow>()) bow->reloadTime = 100;
        // Muzzles sit off the shooter's centre: line the people up with where the shot leaves.
        float y = c.shooter == std::string("Gun") ? 0.13f : 0.0f;
        c.inTheWay();
        Human* front = StandingPerson({0, y});
        Human* back = StandingPerson({1.5f, y});
        Seconds(3);
        EXPECT_EQ(front->isDead, c.frontDies);
        EXPECT_FALSE(back->isDead) << "the shot went on past the first thing it met";
        EXPECT_EQ(InFlight(), 0);
    }
}

TEST_F(ShootersTest, TheBowLoosesItsArrowAtTheReleaseFrameOfItsDraw) {
    Place("Bow", {0, 0})->GetComponent<Bow>()->reloadTime = 100;
    Frame();
    EXPECT_EQ(InFlight(), 0) << "the arrow left before the bow was drawn";
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return InFlight() == 1; }, 60));
    EXPECT_TRUE(pool->arrows.front()->IsActive());
    EXPECT_TRUE(FrameLoop::RunUntil([&] { return InFlight() == 0; }, 5 * 60)) << "arrows live 4 s at most";
}

TEST_F(ShootersTest, AShellBurstsOnTouchOrAfterFourSecondsShowingTheBlastOnlyWhenItCaughtSomeone) {
    struct Case {
        const char* name;
        Vector2 force;   // the push out of the muzzle at (0, 0), no gravity
        bool wall;       // a wall at x = 2
        Vector2 person;  // a person of the play standing there (not sliding)
        bool personDies;
        int explosions;
        float burstBy;  // seconds
    };
    const Case cases[] = {
        {"into a wall beside a person", {100, 0}, true, {1.6f, 0.7f}, true, 1, 0.4f},
        {"into a wall, nobody near", {100, 0}, true, {-3, 3}, false, 1, 0.4f},
        {"past a waiting person, out of the air at 4 s", {0, 0}, false, {0.5f, 0}, true, 1, 4.2f},
        {"out of the air at 4 s in empty space", {0, 0}, false, {-3, 3}, false, 0, 4.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        Physics2D::ResetSettings();
        SetUp();
        if (c.wall) Wall({2, 0}, {0.4f, 3});
        Human* h = StandingPerson(c.person);
        BulletCanon* shell = pool->GetBulletCanon();
        shell->Shoot({0, 0, 0}, {0, 0, 0}, {0, 0}, 0);
        shell->rigi->setGravityScale(0);
        shell->rigi->AddForce(c.force);
        Seconds(c.burstBy - 0.3);
        EXPECT_TRUE(shell->IsActive()) << "it burst too early";
        Seconds(0.3);
        EXPECT_FALSE(shell->IsActive());
        EXPECT_EQ(h->isDead, c.personDies);
        EXPECT_EQ(ExplosionsShown(), c.explosions);
    }
}

TEST_F(ShootersTest, AMirroredCannonFiresToItsLeft) {
    GameObject* cannon = Place("Cannon", {0, 0});
    cannon->transform()->setLocalScale({-1, 1, 1});
    Frame();
    BulletCanon* shell = pool->bulletCanons.front();
    ASSERT_TRUE(shell->IsActive());
    Seconds(0.2);
    EXPECT_LT(shell->transform()->position().x, -0.5f);
}

TEST_F(ShootersTest, ThePoolNeverGrowsSkipsShotsWhenEmptyAndHandsTheSameProjectilesOutAgain) {
    ASSERT_FALSE(pool->bullets.empty());
    const size_t total = pool->bullets.size();
    // Guns pointing up into empty sky: each bullet flies its full 4 s.
    for (int i = 0; i < 8; ++i) {
        auto* gun = Place("Gun", {-4.0f + i, -6}, 90)->GetComponent<Gun>();
        gun->reloadTime = 0.25f;
    }
    Seconds(2.5);
    EXPECT_EQ(InFlight(), static_cast<int>(total))
        << "every bullet is out; the rest of the shots were skipped";
    EXPECT_EQ(pool->bullets.size(), total);
    Bullet* first = pool->bullets.front().get();
    pool->DeactiveAll();
    EXPECT_EQ(InFlight(), 0);
    EXPECT_EQ(pool->Get(), first) << "the pool hands out its first free bullet again";
    Seconds(0.3);
    EXPECT_TRUE(first->IsActive());
}

}  // namespace
