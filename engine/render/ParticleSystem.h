#pragma once
// Particle effects: explosions, sparks, splashes, fireworks, snow. A system emits at a rate and
// in timed bursts from a shape, moves its particles under gravity and drag, fades and shrinks
// them over their life, can bounce them off colliders (pushing the bodies they strike) and
// draws them as sprites. Play, Stop and Clear act on the child systems too unless told not to.
// Live particles can be read and written (a spark turned along its flight).

#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace zr {

// A value picked at random between min and max (equal: a constant). Data: a number or [min, max].
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a number
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    constexpr bool operator==(const MinMax&) const = default;
};
template <>
struct FieldTraits<MinMax> {
    static constexpr const char* kKind = "minmax";
    static bool Read(MinMax& v, const Json& j, LoadContext& ctx);
    static Json Write(const MinMax& v, const DumpContext&) {
        return v.min == v.max ? Json(v.min) : Json::array({v.min, v.max});
    }
};

struct ParticleBurst {
    float time = 0;    // seconds into the cycle
    MinMax count{10};  // particles per burst
    int cycles = 1;    // repeats
    float interval = 0.01f;
    void visit(FieldVisitor& v);
};

struct Particle {
    Vector3 position;           // world or local, as the system simulates
    Vector3 velocity;           // units per second
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    float startSize = 1;
    Color startColor = Color::white();
    float remainingLifetime = 1;
    float startLifetime = 1;
    uint32_t randomSeed = 0;
    // Fraction of its life gone, 0..1.
    float age01() const {
        return startLifetime > 0 ? Mathf::Clamp01(1 - remainingLifetime / startLifetime) : 1;
    }
};

enum class ParticleShape { Point, Circle, Cone, Edge };
enum class ParticleSpace { Local, World };
template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* const names[] = {"Point", "Circle", "Cone", "Edge"};
    static constexpr int count = 4;
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr const char* const names[] = {"Local", "World"};
    static constexpr int count = 2;
};

class ParticleSystem : public Renderer {
    ZR_COMPONENT(ParticleSystem)
public:
    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Render(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

    // ---- Main.
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{0.2f};     // world units
    MinMax startRotation{0};    // degrees
    MinMax angularVelocity{0};  // degrees per second
    Color startColor = Color::white();
    float gravityModifier = 0;  // times 9.81 units/s^2 downwards
    float drag = 0;             // fraction of speed lost per second
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // ---- Emission.
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // ---- Shape: Point (every direction), Circle (outward, within arc), Cone (around local +y,
    // angle degrees to each side), Edge (along local x, moving +y).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;
    float angle = 25;
    float arc = 360;
    bool emitFromEdge = false;
    // ---- Over the lifetime: colour and size multipliers reached at the end.
    Color colorOverLifetime = Color::white();
    float sizeOverLifetime = 1;
    // ---- Look.
    SpritePtr sprite;  // null: a soft round dot
    // ---- Collision with colliders of collidesWith (through ParticlePhysics).
    bool collision = false;
    LayerBits collidesWith;
    float bounce = 0.5f;       // speed kept along the normal
    float lifetimeLoss = 0;    // fraction of the start lifetime lost per hit
    float colliderForce = 0;   // push given to the body struck, per particle
    float radiusScale = 0.5f;  // collision radius as a fraction of the size
    uint32_t randomSeed = 0;   // 0: from the object's identity

    void Play(bool withChildren = true);
    // Stops emitting; clear also removes the live particles.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Emitting, or particles still alive since the last Play.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies the live particles into out; returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first count of ps (-1: all).
    void SetParticles(const std::vector<Particle>& ps, int count = -1);
    // Seconds since Play within the current cycle.
    float time() const { return time_; }

    // Advances the simulation by dt seconds (the frame does this; tests may too).
    void Simulate(float dt);

private:
    // Named operations for authored calls (animation events, button lists).
    void playOp() { Play(); }
    void stopOp() { Stop(); }
    float rand01();
    float pick(const MinMax& m) {
        return m.min == m.max ? m.min : Mathf::LerpUnclamped(m.min, m.max, rand01());
    }
    void spawn();
    std::vector<ParticleSystem*> family(bool withChildren);

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, emitCarry_ = 0;
    std::vector<int> burstDone_;
    uint32_t rng_ = 1;
};

}  // namespace zr
