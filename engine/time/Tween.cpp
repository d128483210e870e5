/*
 * Runs easing tweens from one shared list and samples the curves that path tweens follow. A
 * builder stores begin and apply functions in a TweenData, adds it to the list and returns a
 * handle to the same data, so settings chained onto the handle count from the first advance. Tick
 * then moves each tween forward: Advance uses up the delay, captures start values, counts loops
 * and passes eased progress to apply. Ended tweens are only marked as killed and are erased when
 * no Tick is running.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace zr {

// Time is clamped to 0..1 but the result is not: Back and Elastic curves leave that range, for
// example InBack at 0.5 gives about -0.088. Code that receives the progress has to cope with such
// values.
float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float PI = Mathf::PI;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = (2.0f * PI) / 3.0f, c5 = (2.0f * PI) / 4.5f;
    // Four parabolas joined end to end, each shifted so that its low point is one rebound. For x =
    // 0.5 the second applies: x becomes about -0.045 and the result is 0.765625.
    auto outBounce = [](float x) {
        const float n1 = 7.5625f, d1 = 2.75f;
        if (x < 1 / d1) return n1 * x * x;
        if (x < 2 / d1) {
            x -= 1.5f / d1;
            return n1 * x * x + 0.75f;
        }
        if (x < 2.5f / d1) {
            x -= 2.25f / d1;
            return n1 * x * x + 0.9375f;
        }
        x -= 2.625f / d1;
        return n1 * x * x + 0.984375f;
    };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The in-out curves squeeze the In half into t below 0.5 and mirror it above: 0.25
            // gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InExpo:
            // The power alone would give about 0.001 at 0, so the endpoint is returned exactly;
            // OutExpo does the same at 1.
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            // Bounce-in is the bounce-out curve turned around in both time and value.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Shared by the running list and any handles, so a handle can still query a tween that has left
// the list.
struct TweenData {
    Ref<Object> target;
    // Address used to find tweens by target. Null means the tween has no owner, so an empty target
    // does not end it.
    const Object* key = nullptr;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // within the current loop
    // Negative loops without end.
    int loops = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool paused = false;
    // Final: a killed tween is skipped everywhere and erased by the next effective Compact.
    bool killed = false;
    bool started = false;
    bool reversed = false;  // From()
    // Frame of creation; Tick leaves the tween alone until a later frame.
    int64_t frame = 0;
    // Prepares start values when the tween starts playing (after its delay).
    std::function<void()> begin;
    // Applies eased progress p (0..1) for loop index `loop` (used by incremental loops).
    std::function<void(float p, int loop)> apply;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

namespace {

struct State {
    std::vector<std::shared_ptr<TweenData>> list;
    int ticking = 0;
};
State& S() {
    static State s;
    return s;
}

// Stamps the creation frame and shares the data between the list and the returned handle. Adding
// during a Tick is allowed because Tick walks by index.
Tween Add(std::shared_ptr<TweenData> d) {
    d->frame = Time::frameCount();
    S().list.push_back(d);
    return Tween(std::move(d));
}

void Compact() {
    // Erasing during a Tick would shift entries under its index, so the work is left to the
    // Compact at its end.
    if (S().ticking) return;
    std::erase_if(S().list, [](const std::shared_ptr<TweenData>& d) { return d->killed; });
}

float Progress(const TweenData& d, float elapsed, int loopIndex) {
    // A zero duration counts as finished, which also avoids dividing by zero.
    float t = d.duration > 0 ? Mathf::Clamp01(elapsed / d.duration) : 1.0f;
    // Odd yoyo loops mirror time before easing, so the way back retraces the same curve. With
    // OutQuad, a quarter into loop 1, t turns from 0.25 into 0.75 and the result is 0.9375.
    if (d.loopType == LoopType::Yoyo && (loopIndex % 2) == 1) t = 1.0f - t;
    // Applied after the yoyo mirror, so a reversed yoyo starts at the end values and its odd loops
    // run forward.
    if (d.reversed) t = 1.0f - t;
    return Evaluate(d.ease, t);
}

void Complete(TweenData& d) {
    // Set before the callback, so a Kill from inside it returns at once and completion cannot run
    // twice.
    d.killed = true;
    if (d.onComplete) {
        // A copy is called because the callback may replace onComplete through a handle, which
        // would destroy the function while it runs.
        auto fn = d.onComplete;
        fn();
    }
}

// Advances one tween by dt seconds.
void Advance(TweenData& d, float dt) {
    if (d.delay > 0) {
        d.delay -= dt;
        if (d.delay > 0) return;
        // Time left over from the delay is played at once: with 0.02 s of delay left and a 0.05 s
        // frame, the tween moves by 0.03 s.
        dt = -d.delay;
        d.delay = 0;
    }
    if (!d.started) {
        d.started = true;
        // Start values are read here and not at creation, so a delayed tween starts from wherever
        // its target is by then.
        if (d.begin) d.begin();
    }
    d.elapsed += dt;
    // Whole loops that finished this frame; the remainder carries into the next loop.
    while (d.duration > 0 && d.elapsed >= d.duration) {
        // Several loops can end in one frame: duration 1 and elapsed 2.3 on an endless tween count
        // two loops and leave 0.3. Loops passed over this way get no apply or onUpdate of their
        // own.
        bool last = d.loops >= 0 && d.completedLoops + 1 >= d.loops;
        if (last) {
            // Applies the exact end of the last loop and drops the surplus time. For a yoyo with
            // two loops that end is the start value, because loop index 1 runs backward.
            d.apply(Progress(d, d.duration, d.completedLoops), d.completedLoops);
            ++d.completedLoops;
            if (d.onUpdate) d.onUpdate();
            Complete(d);
            return;
        }
        d.elapsed -= d.duration;
        ++d.completedLoops;
    }
    // Without a duration there is no loop to subtract, so the tween completes on this first
    // advance whatever its loop count.
    if (d.duration <= 0) {
        d.apply(Progress(d, 1, d.completedLoops), d.completedLoops);
        ++d.completedLoops;
        if (d.onUpdate) d.onUpdate();
        Complete(d);
        return;
    }
    d.apply(Progress(d, d.elapsed, d.completedLoops), d.completedLoops);
    if (d.onUpdate) d.onUpdate();
}

// Negative durations become 0. A null target is accepted here and makes an ownerless tween, so
// builders that need a target check it themselves.
std::shared_ptr<TweenData> NewFor(Object* target, float duration) {
    auto d = std::make_shared<TweenData>();
    d->target = target;
    d->key = target;
    d->duration = std::max(0.0f, duration);
    return d;
}

Tween TransformVector(Transform* t, float duration, std::function<Vector3()> get,
                      std::function<void(Vector3)> set, Vector3 to) {
    if (!t) return {};
    auto d = NewFor(t, duration);
    // Lives in shared storage because begin writes it and apply reads it later.
    auto from = std::make_shared<Vector3>();
    d->begin = [get, from] { *from = get(); };
    // A raw pointer, since a shared one inside apply would make the data own itself and never be
    // freed. The loop type is read through it on each apply because SetLoops runs after this
    // builder returns.
    TweenData* raw = d.get();
    d->apply = [set, from, to, raw](float p, int loop) {
        // Incremental loops shift the base by one full delta per loop: from 1 to 3, loop index 2
        // and p 0.5 give 1 + 4 + 1 = 6.
        Vector3 delta = to - *from;
        Vector3 base =
            raw->loopType == LoopType::Incremental ? *from + delta * static_cast<float>(loop) : *from;
        set(base + delta * p);
    };
    return Add(d);
}

}  // namespace

// ---- Tween handle.
Tween& Tween::SetEase(Ease ease) {
    if (d_) d_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (d_) {
        // Zero is taken as one play; negative values stay and mean endless.
        d_->loops = loops == 0 ? 1 : loops;
        d_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (d_) d_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (d_) d_->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (d_) d_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (d_) d_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::From() {
    // Toggles, so calling it twice restores the forward direction.
    if (d_) d_->reversed = !d_->reversed;
    return *this;
}
void Tween::Pause() {
    if (d_) d_->paused = true;
}
void Tween::Play() {
    if (d_) d_->paused = false;
}
void Tween::Kill(bool complete) {
    if (!d_ || d_->killed) return;
    // Completing needs a live target, because apply writes to it. begin runs first if the tween
    // never started, as apply depends on the captured start values. Loops still to come are
    // skipped: the tween jumps to the end of its current loop, which for an odd yoyo loop is the
    // start value.
    if (complete && d_->target) {
        if (!d_->started && d_->begin) d_->begin();
        d_->started = true;
        d_->apply(Progress(*d_, d_->duration, d_->completedLoops), d_->completedLoops);
        Complete(*d_);
    }
    d_->killed = true;
    Compact();
}
bool Tween::IsActive() const {
    // A paused tween still counts as active; one whose target was destroyed does not, even before
    // Tick marks it.
    return d_ && !d_->killed && (d_->key == nullptr || d_->target);
}
bool Tween::IsPlaying() const {
    return IsActive() && !d_->paused;
}
float Tween::Duration() const {
    return d_ ? d_->duration : 0;
}
float Tween::Elapsed() const {
    return d_ ? d_->elapsed : 0;
}
int Tween::CompletedLoops() const {
    return d_ ? d_->completedLoops : 0;
}

// ---- Builders.
namespace Tweens {

Tween Move(Transform* t, Vector3 to, float duration) {
    return TransformVector(
        t, duration, [t] { return t->position(); }, [t](Vector3 v) { t->setPosition(v); }, to);
}
Tween LocalMove(Transform* t, Vector3 to, float duration) {
    return TransformVector(
        t, duration, [t] { return t->localPosition(); }, [t](Vector3 v) { t->setLocalPosition(v); }, to);
}
Tween MoveX(Transform* t, float to, float duration) {
    if (!t) return {};
    // y and z are fixed at the time of this call, while the start point is read when the tween
    // begins. The whole position is written on each apply, y and z included.
    Vector3 p = t->position();
    return Move(t, {to, p.y, p.z}, duration);
}
Tween MoveY(Transform* t, float to, float duration) {
    if (!t) return {};
    Vector3 p = t->position();
    return Move(t, {p.x, to, p.z}, duration);
}
Tween LocalMoveY(Transform* t, float to, float duration) {
    if (!t) return {};
    Vector3 p = t->localPosition();
    return LocalMove(t, {p.x, to, p.z}, duration);
}
Tween Scale(Transform* t, Vector3 to, float duration) {
    return TransformVector(
        t, duration, [t] { return t->localScale(); }, [t](Vector3 v) { t->setLocalScale(v); }, to);
}
Tween Scale(Transform* t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}

// The angle span is worked out when the tween begins. From 350 to 10 degrees the short way is +20,
// while fullTurns gives -340. The loop index is ignored, so Incremental loops behave like Restart.
Tween RotateZ(Transform* t, float toDegrees, float duration, bool fullTurns) {
    if (!t) return {};
    auto d = NewFor(t, duration);
    auto from = std::make_shared<float>(0.0f);
    auto span = std::make_shared<float>(0.0f);
    d->begin = [t, from, span, toDegrees, fullTurns] {
        *from = t->localEulerAngles().z;
        *span = fullTurns ? toDegrees - *from : Mathf::DeltaAngle(*from, toDegrees);
    };
    d->apply = [t, from, span](float p, int) {
        // x and y are read again each time, so changes made to them elsewhere during the tween are
        // kept.
        Vector3 e = t->localEulerAngles();
        t->setLocalEulerAngles({e.x, e.y, *from + *span * p});
    };
    return Add(d);
}

Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathOptions options) {
    if (!t) return {};
    if (waypoints.empty()) {
        Log::Warning("ENGINE: path tween with no waypoints");
        return {};
    }
    auto d = NewFor(t, duration);
    auto curve = std::make_shared<PathCurve>();
    // The curve is built when the tween begins, because its first point is the position the object
    // has then. It is built once and reused for every loop.
    d->begin = [t, curve, waypoints = std::move(waypoints), options]() mutable {
        std::vector<Vector3> pts;
        pts.reserve(waypoints.size() + 1);
        pts.push_back(options.local ? t->localPosition() : t->position());
        for (auto& w : waypoints) pts.push_back(w);
        *curve = PathCurve(std::move(pts), options.type, options.closed, options.subdivisions);
    };
    bool local = options.local;
    d->apply = [t, curve, local](float p, int) {
        // PointAt clamps its fraction, so easing curves that overshoot hold at the path's ends.
        Vector3 v = curve->PointAt(p);
        if (local)
            t->setLocalPosition(v);
        else
            t->setPosition(v);
    };
    return Add(d);
}

Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> set) {
    auto d = NewFor(owner, duration);
    // Progress is not clamped: from 10 to 20, an eased value of 1.1 passes 21 to set.
    d->apply = [set = std::move(set), from, to](float p, int) { set(from + (to - from) * p); };
    return Add(d);
}

Tween Vector(Object* owner, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> set) {
    auto d = NewFor(owner, duration);
    d->apply = [set = std::move(set), from, to](float p, int) { set(from + (to - from) * p); };
    return Add(d);
}

Tween Delay(Object* owner, float duration) {
    auto d = NewFor(owner, duration);
    d->ease = Ease::Linear;
    // Does nothing but must exist, since Advance calls apply without checking and an empty
    // std::function throws.
    d->apply = [](float, int) {};
    return Add(d);
}

int Kill(const Object* target, bool complete) {
    int n = 0;
    // Works on a copy because each Kill may compact the real list, and completion callbacks may
    // add to it. Tweens added by those callbacks are not killed here.
    auto list = S().list;
    for (auto& d : list)
        if (!d->killed && d->key == target) {
            Tween(d).Kill(complete);
            ++n;
        }
    Compact();
    return n;
}

int Pause(const Object* target) {
    int n = 0;
    for (auto& d : S().list)
        if (!d->killed && d->key == target) d->paused = true, ++n;
    return n;
}

int Play(const Object* target) {
    int n = 0;
    for (auto& d : S().list)
        if (!d->killed && d->key == target) d->paused = false, ++n;
    return n;
}

int CountFor(const Object* target) {
    int n = 0;
    for (auto& d : S().list)
        if (!d->killed && d->key == target && d->target) ++n;
    return n;
}

int ActiveCount() {
    int n = 0;
    for (auto& d : S().list) n += (!d->killed && (d->key == nullptr || d->target)) ? 1 : 0;
    return n;
}

void Tick() {
    auto& s = S();
    // While this is above zero Compact does nothing, so callbacks may kill tweens without moving
    // the entries being walked.
    ++s.ticking;
    int64_t frame = Time::frameCount();
    for (size_t i = 0; i < s.list.size(); ++i) {
        // Holds its own reference, so the data stays alive even if a callback clears or grows the
        // list.
        std::shared_ptr<TweenData> d = s.list[i];
        if (d->killed || d->paused) continue;
        if (d->key && !d->target) {
            d->killed = true;
            continue;
        }
        // A tween made this frame starts moving in the next one.
        if (d->frame >= frame) continue;
        // The choice of clock applies to the delay too. At time scale 0 the game delta is 0, so
        // only unscaled tweens progress.
        float dt = d->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        Advance(*d, dt);
    }
    --s.ticking;
    Compact();
}

void Reset() {
    // Drops the tweens where they stand, without applying end values or calling onComplete.
    S().list.clear();
}

}  // namespace Tweens

// ---- PathCurve.
namespace {
// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the direction there, which
// makes neighbouring segments join smoothly.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
Vector3 Bezier(Vector3 a, Vector3 c1, Vector3 c2, Vector3 b, float t) {
    float u = 1 - t;
    return a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t);
}
}  // namespace

// Flattens the path into sample points and records the distance travelled up to each one, which
// PointAt uses for even speed. No points leaves the curve empty.
PathCurve::PathCurve(std::vector<Vector3> pts, PathType type, bool closed, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    if (pts.empty()) return;
    if (type == PathType::CubicBezier) {
        // pts[0] is the start; then groups of (end, control 1, control 2).
        Vector3 start = pts[0];
        samples_.push_back(start);
        Vector3 cur = start;
        // Only full groups of three are used: 7 points make two segments, and an eighth would be
        // ignored.
        for (size_t i = 1; i + 2 < pts.size(); i += 3) {
            Vector3 end = pts[i], c1 = pts[i + 1], c2 = pts[i + 2];
            for (int k = 1; k <= subdivisions; ++k)
                samples_.push_back(Bezier(cur, c1, c2, end, static_cast<float>(k) / subdivisions));
            cur = end;
        }
        // Closes with a straight line, unless the last segment already ended at the start.
        if (closed && !(cur == start)) samples_.push_back(start);
    } else {
        std::vector<Vector3> p = pts;
        if (closed) p.push_back(pts[0]);
        samples_.push_back(p[0]);
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            if (type == PathType::Linear) {
                // Straight segments need no subdivision, as their endpoints measure them exactly.
                samples_.push_back(p[i + 1]);
                continue;
            }
            size_t n = p.size();
            Vector3 p0, p3;
            if (closed) {
                // Wrap around the circuit (the last point repeats the first).
                size_t m = n - 1;
                // With 4 distinct points m is 4: segment 0 takes neighbours 3 and 2, segment 3
                // takes 2 and 1. Skipping the repeated point keeps the join at the start smooth.
                p0 = p[(i + m - 1) % m];
                p3 = p[(i + 2) % m];
            } else {
                // An open path has no neighbour beyond its ends, so the end point itself is used
                // twice.
                p0 = i == 0 ? p[0] : p[i - 1];
                p3 = i + 2 < n ? p[i + 2] : p[i + 1];
            }
            for (int k = 1; k <= subdivisions; ++k)
                samples_.push_back(CatmullRom(p0, p[i], p[i + 1], p3, static_cast<float>(k) / subdivisions));
        }
    }
    cumulative_.resize(samples_.size());
    total_ = 0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Distances never decrease, which the binary search in PointAt relies on. Samples at 0, 3
        // and 7 along a line give 0, 3 and 7.
        if (i > 0) total_ += (samples_[i] - samples_[i - 1]).magnitude();
        cumulative_[i] = total_;
    }
}

Vector3 PathCurve::PointAt(float fraction) const {
    if (samples_.empty()) return {};
    if (samples_.size() == 1 || total_ <= 0) return samples_.front();
    float target = Mathf::Clamp01(fraction) * total_;
    // Finds the first sample at or beyond the wanted distance, then blends from the one before it.
    // With distances 0, 3, 7 and fraction 0.5, target is 3.5, i is 2 and u is 0.5 / 4 = 0.125.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), target);
    size_t i = static_cast<size_t>(it - cumulative_.begin());
    if (i == 0) return samples_.front();
    if (i >= samples_.size()) return samples_.back();
    float seg = cumulative_[i] - cumulative_[i - 1];
    float u = seg > 0 ? (target - cumulative_[i - 1]) / seg : 0;
    return Vector3::LerpUnclamped(samples_[i - 1], samples_[i], u);
}

}  // namespace zr
