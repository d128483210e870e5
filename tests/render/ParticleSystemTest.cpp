// Particle effects: bursts and emission, play / stop / clear with children, the playing state,
// live particles read and written, and collisions through the physics hooks.

#include <gtest/gtest.h>

#include "engine/render/ParticlePhysics.h"
#include "engine/render/ParticleSystem.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// Steps particle systems by hand, with Simulate or Emit and in one case a whole frame, and checks
// live counts, playing and emitting states, particle data and drawn pixels. Make hands out a
// system with its own emission switched off, so a test adds just the bursts, rate or Emit call it
// studies and then advances time. Counts match the emitted totals only while the lifetime outlasts
// the simulated time, which is why several tests raise startLifetime first. The collision test
// works through the global ParticlePhysics hooks, which outlive a single system and are reset
// after each test.
class ParticleSystemTest : public RenderFixture {
protected:
    void TearDown() override {
        // The hooks refer to locals of a test body that has already ended, so they go before the
        // world is taken down.
        ParticlePhysics::SetHooks(nullptr, nullptr);
        RenderFixture::TearDown();
    }
    // Built inactive, so playOnAwake is off before the system first wakes.
    static ParticleSystem* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 0;
        ps->randomSeed = 3;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitTheirCounts) {
    ParticleSystem* ps = Make("Boom");
    // The fields are time, count, cycles and interval: 30 particles at 0 s, then 5 at 0.5 s and 5
    // more at 0.6 s.
    ps->bursts = {ParticleBurst{0, MinMax(30), 1, 0.01f}, ParticleBurst{0.5f, MinMax(5), 2, 0.1f}};
    ps->startLifetime = 5;
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Simulate(0.45f);  // 0.55 s: first cycle of the second burst
    EXPECT_EQ(ps->particleCount(), 35);
    ps->Simulate(0.1f);  // 0.65 s: its second cycle
    EXPECT_EQ(ps->particleCount(), 40);
    ParticleSystem* stream = Make("Stream");
    stream->rateOverTime = 20;
    stream->startLifetime = 10;
    stream->duration = 10;
    stream->Play();
    // Sixty steps add up to 1 s, so a rate of 20 gives 20 particles; the tolerance of 1 absorbs
    // rounding in the summed steps.
    for (int i = 0; i < 60; ++i) stream->Simulate(1.0f / 60);
    EXPECT_NEAR(stream->particleCount(), 20, 1);
}

TEST_F(ParticleSystemTest, PlayingLastsUntilTheLastParticleDies) {
    ParticleSystem* ps = Make("Puff");
    ps->bursts = {ParticleBurst{0, MinMax(10), 1, 0.01f}};
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.9f);  // the burst's particles lived 0.5 s; emission runs to 1 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // At 1.1 s the duration of 1 s is over and no particle is left, so both states end together.
    ps->Simulate(0.2f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    // Stop keeps live particles flying; stop with clear ends at once.
    ps->Play();
    // Playing again starts from time 0, so the burst fires anew, and 0.05 s is well within the 0.5
    // s lifetime.
    ps->Simulate(0.05f);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop(true, true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem* parent = Make("Fireworks");
    ParticleSystem* child = Make("Trail", parent->gameObject());
    child->startLifetime = 5;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Bursts edited while playing are taken up.
    child->bursts = {ParticleBurst{0, MinMax(4), 1, 0.01f}};
    // No time has passed since Play, so a burst set for time 0 is still due in this frame.
    Frame();
    EXPECT_EQ(child->particleCount(), 4);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
    // With false the call stays with the parent, so the stopped child must not start again.
    parent->Play(false);
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeTurnedAlongTheirFlight) {
    ParticleSystem* ps = Make("Sparks");
    ps->startSpeed = 3;
    ps->shape = ParticleShape::Point;
    ps->startLifetime = 2;
    ps->Emit(25);
    std::vector<Particle> parts;
    ASSERT_EQ(ps->GetParticles(parts), 25);
    for (auto& p : parts) p.rotation = std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
    ps->SetParticles(parts);
    std::vector<Particle> again;
    ps->GetParticles(again);
    ASSERT_EQ(again.size(), parts.size());
    // Comparing by index relies on the particles coming back in the order they were written.
    EXPECT_FLOAT_EQ(again[7].rotation, parts[7].rotation);
    EXPECT_NEAR(again[7].velocity.magnitude(), 3, 1e-4f);
}

TEST_F(ParticleSystemTest, ParticlesBounceOffCollidersAndPushTheirBodies) {
    // A fake floor at y = -1 on layer 12, as the physics layer would report it.
    GameObject* floor = GameObject::Create("Floor");
    std::vector<Vector2> pushes;
    ParticlePhysics::SetHooks(
        [&](Vector2 from, Vector2 to, float, uint32_t mask, ParticleHit& hit) {
            // Only a downward crossing counts: a step that starts exactly on the floor is no new
            // hit.
            if (!(mask & (1u << 12)) || !(from.y > -1 && to.y <= -1)) return false;
            // The share of the step done before the floor: from -0.8 to -1.2 it is 0.2 / 0.4 =
            // 0.5. The check above keeps the divisor positive.
            float t = (from.y + 1) / (from.y - to.y);
            hit.point = Vector2::Lerp(from, to, t);
            hit.normal = {0, 1};
            hit.object = floor;
            return true;
        },
        [&](GameObject* o, Vector2 force, Vector2) {
            if (o == floor) pushes.push_back(force);
        });
    ParticleSystem* ps = Make("Blast");
    ps->startLifetime = 3;
    ps->gravityModifier = 1;
    ps->collision = true;
    ps->collidesWith.value = 1u << 12;
    ps->bounce = 0.5f;
    ps->colliderForce = 20;
    ps->Emit(5);
    // About 0.67 s is enough for each particle to land once, but too short for a second landing at
    // half the speed, hence five pushes.
    for (int i = 0; i < 40; ++i) ps->Simulate(1.0f / 60);
    std::vector<Particle> parts;
    ps->GetParticles(parts);
    EXPECT_EQ(pushes.size(), 5u);
    // The push runs against the surface normal: a force of 20 and the normal (0, 1) give (0, -20).
    EXPECT_EQ(pushes[0], (Vector2{0, -20}));
    for (auto& p : parts) EXPECT_GE(p.position.y, -1.0f);
    // Another mask: no hits, the particles fall through.
    ps->collidesWith.value = 1u << 3;
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
    ps->GetParticles(parts);
    EXPECT_LT(parts[0].position.y, -1.0f);
}

TEST_F(ParticleSystemTest, StartColourAndSizeShowOnScreen) {
    MakeCamera(5, Color::black());
    ParticleSystem* ps = Make("Dot");
    ps->startLifetime = 5;
    ps->sprite = Sprites::Find("_circle");
    ps->startColor = Color::green();
    ps->startSize = 2;  // 40 px across
    ps->Emit(1);
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Color::green()));
    // The radius is 20 px, so 17 lies inside and 23 outside, each 3 px clear of the smoothed edge.
    EXPECT_TRUE(Near(shot->GetPixel(100, 100 + 17), Color::green()));
    EXPECT_TRUE(Near(shot->GetPixel(100, 100 + 23), Color::black()));
}

}  // namespace
}  // namespace zr::test
