// Physics costs the game pays every fixed step: one step of a busy pile (300 dynamic bodies
// touching each other over 1,000 times, with trigger zones over them and components that take
// the callbacks), and 1,000 laser-like ray casts through a level-sized scene. The same pile built
// straight in Box2D is the yardstick: target, our step within 1.3x of Box2D's own.
//
// Run: build/bench/physics_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace zr {
namespace {

// Counts callbacks, so the dispatch does real work per contact.
class ContactCounter : public Component {
    ZR_COMPONENT(ContactCounter)
public:
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    long stays = 0;
};

GameObject* StaticBox(Vector2 at, Vector2 size, float angle = 0) {
    GameObject* g = GameObject::Create("Wall");
    g->transform()->setPosition({at.x, at.y, 0});
    g->transform()->setEulerAngles({0, 0, angle});
    g->AddComponent<BoxCollider2D>()->setSize(size);
    return g;
}

int TouchingContacts() {
    int n = 0;
    for (b2Contact* c = physics::PhysicsWorld::Get().world().GetContactList(); c; c = c->GetNext())
        n += c->IsTouching() ? 1 : 0;
    return n;
}

void BM_StepPileOf300(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Physics2D::ResetSettings();
    // A bin 10 wide holding a 20 x 15 stack of half-unit crates: each presses on its neighbours
    // side by side, above, below and at the corners.
    StaticBox({0, -0.5f}, {12, 1});
    StaticBox({-5.5f, 10}, {1, 22});
    StaticBox({5.5f, 10}, {1, 22});
    std::vector<Rigidbody2D*> bodies;
    const float h = 0.25f;
    for (int i = 0; i < 300; ++i) {
        int row = i / 20, col = i % 20;
        GameObject* g = GameObject::Create("Crate");
        g->transform()->setPosition({-4.75f + col * 2 * h, h + row * 2 * h, 0});
        bodies.push_back(g->AddComponent<Rigidbody2D>());
        g->AddComponent<BoxCollider2D>()->setSize({2 * h, 2 * h});
        g->AddComponent<ContactCounter>();
    }
    for (int z = 0; z < 4; ++z) {
        GameObject* zone = StaticBox({-4.5f + 3.0f * z, 2.5f}, {2.5f, 5});
        zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        zone->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < 150; ++i) Physics2D::Simulate(0.02f);
    // Counted on the settled pile, before the timed steps move it on.
    state.counters["contacts"] = TouchingContacts();
    state.counters["pairs"] = static_cast<double>(physics::PhysicsWorld::Get().tracker().livePairCount());
    for (auto _ : state) {
        // Keep the pile awake, as a level in play is.
        for (Rigidbody2D* rb : bodies) rb->WakeUp();
        Physics2D::Simulate(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_StepPileOf300)->Unit(benchmark::kMicrosecond);

// The same pile, zones as sensors, in a bare Box2D world with the same solver iterations.
void BM_StepPileOf300RawBox2D(benchmark::State& state) {
    b2World world({0.0f, -9.81f});
    auto box = [&](b2BodyType type, b2Vec2 at, b2Vec2 size, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(size.x / 2, size.y / 2);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        body->CreateFixture(&fd);
        return body;
    };
    box(b2_staticBody, {0, -0.5f}, {12, 1}, false);
    box(b2_staticBody, {-5.5f, 10}, {1, 22}, false);
    box(b2_staticBody, {5.5f, 10}, {1, 22}, false);
    std::vector<b2Body*> bodies;
    const float h = 0.25f;
    for (int i = 0; i < 300; ++i) {
        int row = i / 20, col = i % 20;
        bodies.push_back(box(b2_dynamicBody, {-4.75f + col * 2 * h, h + row * 2 * h}, {2 * h, 2 * h}, false));
    }
    for (int z = 0; z < 4; ++z) box(b2_staticBody, {-4.5f + 3.0f * z, 2.5f}, {2.5f, 5}, true);
    for (int i = 0; i < 150; ++i) world.Step(0.02f, 8, 3);
    int touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
    state.counters["contacts"] = touching;
    for (auto _ : state) {
        for (b2Body* b : bodies) b->SetAwake(true);
        world.Step(0.02f, 8, 3);
    }
}
BENCHMARK(BM_StepPileOf300RawBox2D)->Unit(benchmark::kMicrosecond);

void BM_ThousandRaycastsThroughALevel(benchmark::State& state) {
    Log::SetQuiet(true);
    FrameLoop::ResetWorld();
    Physics2D::ResetSettings();
    Random::InitState(7);
    // A portrait level about 9 x 16 units with walls, blocks, round obstacles, ropes, polygons
    // and 20 people on the "Human" layer.
    StaticBox({0, -8.5f}, {10, 1});
    StaticBox({-5.5f, 0}, {1, 18});
    StaticBox({5.5f, 0}, {1, 18});
    for (int i = 0; i < 60; ++i)
        StaticBox({Random::Range(-4.5f, 4.5f), Random::Range(-7.5f, 7.5f)},
                  {Random::Range(0.3f, 1.5f), Random::Range(0.3f, 1.5f)}, Random::Range(0.0f, 90.0f));
    for (int i = 0; i < 40; ++i) {
        GameObject* g = GameObject::Create("Obstacle");
        g->transform()->setPosition({Random::Range(-4.5f, 4.5f), Random::Range(-7.5f, 7.5f), 0});
        g->AddComponent<CircleCollider2D>()->setRadius(Random::Range(0.2f, 0.6f));
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* g = GameObject::Create("Rope");
        g->transform()->setPosition({Random::Range(-4.0f, 4.0f), Random::Range(-7.0f, 7.0f), 0});
        g->AddComponent<EdgeCollider2D>()->setPoints({{0, 0}, {1, 0.3f}, {2, -0.2f}, {3, 0.4f}});
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* g = GameObject::Create("Glass");
        g->transform()->setPosition({Random::Range(-4.0f, 4.0f), Random::Range(-7.0f, 7.0f), 0});
        g->AddComponent<PolygonCollider2D>()->setPoints(
            {{0, 0}, {0.6f, 0}, {0.6f, 0.8f}, {0.3f, 0.3f}, {0, 0.8f}});
    }
    int human = Layers::NameToLayer("Human");
    for (int i = 0; i < 20; ++i) {
        GameObject* g = GameObject::Create("Person");
        g->setLayer(human);
        g->transform()->setPosition({Random::Range(-4.0f, 4.0f), Random::Range(-7.0f, 7.0f), 0});
        g->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->setRadius(0.2f);
        c->setIsTrigger(true);
    }
    Physics2D::Simulate(0.02f);
    std::vector<Vector2> origins, directions;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({Random::Range(-5.0f, 5.0f), Random::Range(-8.0f, 8.0f)});
        float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        directions.push_back({std::cos(a), std::sin(a)});
    }
    long hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            RaycastHit2D h = Physics2D::Raycast(origins[static_cast<size_t>(i)],
                                                directions[static_cast<size_t>(i)], 100.0f);
            hits += h ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hitRate"] =
        static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_ThousandRaycastsThroughALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zr

BENCHMARK_MAIN();
