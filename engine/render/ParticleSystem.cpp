/*
 * Runs one particle effect from data fields to drawn sprites. Each LateUpdate passes a time step
 * to Simulate, which emits through spawn(), then moves, collides and removes particles; Render and
 * WorldBounds read the list it leaves. Emitting and playing are separate states: a system that
 * stops emitting goes on playing until its last particle dies. Random choices come from the
 * system's own generator, seeded in Awake, so the order of draws is part of a seeded effect's
 * result.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/ParticlePhysics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

ZR_REGISTER_COMPONENT(ParticleSystem);

// A single number gives min equal to max, which pick() returns without drawing a random value. On
// failure v keeps what it held. A reversed pair such as [5, 2] is accepted, as pick() interpolates
// either way.
bool FieldTraits<MinMax>::Read(MinMax& v, const Json& j, LoadContext& ctx) {
    if (j.is_number()) {
        v = MinMax(j.get<float>());
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = MinMax(j[0].get<float>(), j[1].get<float>());
        return true;
    }
    ctx.error("expected a number or [min, max], found " + j.dump());
    return false;
}

void ParticleBurst::visit(FieldVisitor& v) {
    v.field("time", time);
    v.field("count", count);
    v.field("cycles", cycles);
    v.field("interval", interval);
}

void ParticleSystem::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("duration", duration);
    v.field("looping", looping);
    v.field("playOnAwake", playOnAwake);
    v.field("startLifetime", startLifetime);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startRotation", startRotation);
    v.field("angularVelocity", angularVelocity);
    v.field("startColor", startColor);
    v.field("gravityModifier", gravityModifier);
    v.field("drag", drag);
    v.field("simulationSpace", simulationSpace);
    v.field("useUnscaledTime", useUnscaledTime);
    v.field("maxParticles", maxParticles);
    v.field("rateOverTime", rateOverTime);
    v.field("bursts", bursts);
    v.field("shape", shape);
    v.field("radius", radius);
    v.field("angle", angle);
    v.field("arc", arc);
    v.field("emitFromEdge", emitFromEdge);
    v.field("colorOverLifetime", colorOverLifetime);
    v.field("sizeOverLifetime", sizeOverLifetime);
    v.field("sprite", sprite);
    v.field("collision", collision);
    v.field("collidesWith", collidesWith);
    v.field("bounce", bounce);
    v.field("lifetimeLoss", lifetimeLoss);
    v.field("colliderForce", colliderForce);
    v.field("radiusScale", radiusScale);
    v.field("randomSeed", randomSeed);
    v.op("Play", this, &ParticleSystem::playOp);
    v.op("Stop", this, &ParticleSystem::stopOp);
}

void ParticleSystem::Awake() {
    uint64_t seed = randomSeed ? randomSeed : World::NextSerial() * 2654435761ull;
    // Folds the high half of the seed into the low half. The last bit is forced on because
    // xorshift can never leave a state of zero.
    rng_ = static_cast<uint32_t>(seed ^ (seed >> 32)) | 1u;
}

// Both resets come before Play(), which skips a system already playing and emitting; without them
// a re-enabled effect would resume its old cycle. Children are left out because their own OnEnable
// decides for them.
void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        particles_.clear();
        playing_ = false;
        Play(false);
    }
}

float ParticleSystem::rand01() {
    // xorshift32: each system has its own stream, so effects never shift the game's random rolls.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, as many as a float holds exactly, so the result is in [0, 1) and
    // never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) {
        // Repeated calls don't restart a running cycle. A system that has stopped emitting but
        // still has live particles does restart, and keeps them.
        if (p->playing_ && p->emitting_) continue;
        p->playing_ = true;
        p->emitting_ = true;
        p->time_ = 0;
        p->emitCarry_ = 0;
        p->burstDone_.assign(p->bursts.size(), 0);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* p : family(withChildren)) {
        p->emitting_ = false;
        if (clear) p->particles_.clear();
        // Without clear, live particles finish their lives, and Simulate ends the playing state
        // when the last is gone.
        if (p->particles_.empty()) p->playing_ = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) {
        p->particles_.clear();
        if (!p->emitting_) p->playing_ = false;
    }
}

// Works without Play(): the particles are simulated while emitting_ stays as it was. A zero or
// negative count spawns nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
    if (!particles_.empty()) playing_ = true;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

// A count above the size takes the whole list. maxParticles isn't applied here, but spawn() then
// adds nothing until the number falls below it.
void ParticleSystem::SetParticles(const std::vector<Particle>& ps, int count) {
    size_t n = count < 0 ? ps.size() : std::min(ps.size(), static_cast<size_t>(count));
    particles_.assign(ps.begin(), ps.begin() + static_cast<long>(n));
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::spawn() {
    // At the cap the particle is dropped, not queued. A negative maxParticles counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    Vector2 pos{}, dir{0, 1};
    auto unit = [](float deg) {
        return Vector2{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
    };
    switch (shape) {
        case ParticleShape::Point:
            dir = unit(rand01() * 360.0f);
            break;
        case ParticleShape::Circle: {
            float a = rand01() * std::clamp(arc, 0.0f, 360.0f);
            dir = unit(a);
            // The square root spreads particles evenly over the area: with radius 2, a draw of
            // 0.25 gives r = 1, so a quarter of them land in the inner quarter of the disc.
            float r = emitFromEdge ? radius : radius * std::sqrt(rand01());
            pos = dir * r;
            break;
        }
        case ParticleShape::Cone: {
            // 90 degrees is local +y. With angle 25, a draw of 0.75 gives 90 + 0.5 * 25 = 102.5
            // degrees.
            float a = 90.0f + (rand01() * 2.0f - 1.0f) * angle;
            dir = unit(a);
            pos = {(rand01() * 2.0f - 1.0f) * radius, 0};
            break;
        }
        case ParticleShape::Edge:
            pos = {(rand01() * 2.0f - 1.0f) * radius, 0};
            break;
    }
    float speed = pick(startSpeed);
    p.position = pos;
    p.velocity = dir * speed;
    // World particles are converted once, at birth, so later movement of the emitter leaves them
    // behind. Local ones stay in its space and follow it.
    if (simulationSpace == ParticleSpace::World && transform()) {
        p.position = transform()->TransformPoint(p.position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.rotation = pick(startRotation);
    p.angularVelocity = pick(angularVelocity);
    p.startSize = pick(startSize);
    p.startColor = startColor;
    // The floor keeps the lifetime positive, since age01() divides by it.
    p.startLifetime = std::max(1e-3f, pick(startLifetime));
    p.remainingLifetime = p.startLifetime;
    // The largest draw gives 4294967040, which still fits in 32 bits.
    p.randomSeed = static_cast<uint32_t>(rand01() * 4294967295.0f);
    particles_.push_back(p);
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated test so that NaN is rejected too. A zero step leaves everything as it
    // is.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (emitting_) {
        time_ += dt;
        float cycleEnd = std::max(1e-3f, duration);
        // Bursts may be edited while playing: keep their counters in step.
        if (burstDone_.size() != bursts.size()) burstDone_.resize(bursts.size(), 0);
        // Bursts whose moment falls in this step.
        for (size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& br = bursts[b];
            // One step can fire several repeats. With time 1, interval 0.01 and 3 cycles, a step
            // reaching 1.016 fires those at 1.00 and 1.01; the one at 1.02 waits.
            while (burstDone_[b] < std::max(1, br.cycles)) {
                float at = br.time + static_cast<float>(burstDone_[b]) * std::max(1e-3f, br.interval);
                if (at > time_ || at > cycleEnd) break;
                int n = static_cast<int>(std::lround(pick(br.count)));
                for (int i = 0; i < n; ++i) spawn();
                ++burstDone_[b];
            }
        }
        // Carries the fraction between steps: at rate 10 and dt 0.016 each step adds 0.16, so the
        // seventh reaches 1.12, spawns one and keeps 0.12.
        emitCarry_ += std::max(0.0f, rateOverTime) * dt;
        while (emitCarry_ >= 1.0f) {
            spawn();
            emitCarry_ -= 1.0f;
        }
        if (time_ >= cycleEnd) {
            if (looping) {
                // Keeps the overshoot so cycles don't drift: 5.01 of a 5 second cycle becomes
                // 0.01. Bursts due within it fire in the next step, their counters being reset.
                time_ = std::fmod(time_, cycleEnd);
                burstDone_.assign(bursts.size(), 0);
            } else {
                emitting_ = false;
            }
        }
    }
    const float g = -9.81f * gravityModifier;
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity. The clamp makes a large step stop the particle
    // instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const bool collide = collision && ParticlePhysics::installed();
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y += g * dt;
        p.velocity = p.velocity * keep;
        // The cast covers the whole path of the step, so a fast particle can't jump over a thin
        // collider.
        Vector3 from = p.position;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (collide) {
            // Casts run in world space; a local simulation converts there and back.
            bool local = simulationSpace == ParticleSpace::Local;
            Vector2 wFrom = local ? Vector2(transform()->TransformPoint(from)) : Vector2(from);
            Vector2 wTo = local ? Vector2(transform()->TransformPoint(p.position)) : Vector2(p.position);
            // Taken from the start size, whatever sizeOverLifetime does: 0.2 * 0.5 * 0.5 gives
            // 0.05.
            float rad = std::max(0.0f, p.startSize * radiusScale * 0.5f);
            ParticleHit hit;
            if (ParticlePhysics::Cast(wFrom, wTo, rad, collidesWith.value, hit)) {
                Vector2 n = hit.normal.normalized();
                Vector2 v = p.velocity.xy();
                if (local) v = transform()->TransformDirection(v);
                if (colliderForce > 0) ParticlePhysics::Push(hit.object, -n * colliderForce, hit.point);
                // bounce scales the whole reflected velocity: (3, -4) against normal (0, 1) at 0.5
                // becomes (1.5, 2).
                v = Vector2::Reflect(v, n) * std::clamp(bounce, 0.0f, 1.0f);
                // Rests the particle just clear of the surface, so the next cast doesn't begin in
                // contact with it.
                Vector2 at = hit.point + n * (rad + 1e-3f);
                if (local) {
                    v = transform()->InverseTransformDirection(v);
                    at = transform()->InverseTransformPoint(at);
                }
                p.velocity = {v.x, v.y, p.velocity.z};
                p.position = {at.x, at.y, p.position.z};
                // A loss of 0.25 on a 2 second life takes 0.5 seconds. If that uses up the rest,
                // the particle is removed in this same step.
                p.remainingLifetime -= lifetimeLoss * p.startLifetime;
            }
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Render(DrawContext& ctx) {
    if (particles_.empty()) return;
    SpritePtr s = sprite ? sprite : Sprites::Find("_soft");
    if (!s) return;
    const Material* mat = activeMaterial();
    BlendMode mode = mat && mat->additive() ? BlendMode::Additive : BlendMode::Alpha;
    Color matColor = mat ? mat->color : Color::white();
    // The model was set to this object's transform before the call. World particles already hold
    // world positions, so it would be applied twice.
    if (simulationSpace == ParticleSpace::World) ctx.ResetModel();
    for (const auto& p : particles_) {
        float t = p.age01();
        Color c = p.startColor * Color::Lerp(Color::white(), colorOverLifetime, t) * matColor;
        // Start size 0.2 with sizeOverLifetime 0 gives 0.1 at half life.
        float size = p.startSize * Mathf::LerpUnclamped(1.0f, sizeOverLifetime, t);
        ctx.DrawParticle(*s, p.position.xy(), size, p.rotation, c, mode);
    }
}

// False means there is nothing to bound; the caller then skips culling and Render returns at once.
bool ParticleSystem::WorldBounds(Rect& out) const {
    if (particles_.empty()) return false;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, pad = 0;
    bool local = simulationSpace == ParticleSpace::Local;
    for (const auto& p : particles_) {
        Vector3 w = local ? transform()->TransformPoint(p.position) : p.position;
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minY = std::min(minY, w.y),
        maxY = std::max(maxY, w.y);
        // Pads by the full size at its largest over life, more than the half diagonal of a square
        // sprite, so rotation stays inside.
        pad = std::max(pad, p.startSize * std::max(1.0f, sizeOverLifetime));
    }
    if (local) pad *= std::max(1.0f, std::fabs(transform()->lossyScale().x));
    out = {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
    return true;
}

}  // namespace zr
