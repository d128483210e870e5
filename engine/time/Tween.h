#pragma once
// Tweens: values that move over time with an easing curve. Moves, local moves, scales, rotations,
// paths through waypoints (straight, Catmull-Rom or cubic Bezier segments, closed or open) and
// plain values. Tweens run after LateUpdate on game time (or unscaled time when asked), end by
// themselves when their target is destroyed, and can be paused, resumed or killed per target.
// A loop that overshoots hands the extra time to the next loop, so looping paths do not drift.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace zr {

class Transform;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };
enum class PathType { Linear, CatmullRom, CubicBezier };

struct TweenData;

// A handle to a running tween; safe to keep after the tween ended (it then does nothing).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenData> d) : d_(std::move(d)) {}

    Tween& SetEase(Ease ease);
    // loops -1: forever. Counts whole plays: 2 plays twice.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Runs on unscaled time (keeps moving while the game is paused).
    Tween& SetUpdate(bool unscaled);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // Starts from the end values and goes to the start values.
    Tween& From();

    void Pause();
    void Play();
    // complete: jump to the end first (and call OnComplete).
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    // Seconds played in the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

private:
    std::shared_ptr<TweenData> d_;
};

struct PathOptions {
    PathType type = PathType::Linear;
    // Back to the start point at the end (the loop time covers the whole circuit).
    bool closed = false;
    // Samples per segment used to measure curved segments (for even speed).
    int subdivisions = 10;
    // Waypoints are local positions (relative to the parent) rather than world positions.
    bool local = false;
};

namespace Tweens {
Tween Move(Transform* t, Vector3 to, float duration);
Tween LocalMove(Transform* t, Vector3 to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween Scale(Transform* t, Vector3 to, float duration);
Tween Scale(Transform* t, float to, float duration);
// Local z rotation in degrees (the shortest way unless fullTurns).
Tween RotateZ(Transform* t, float toDegrees, float duration, bool fullTurns = false);
// The path starts at the object's current position and goes through the waypoints. For cubic
// Bezier paths the waypoints come in threes: end point, then the two control points of that segment.
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathOptions options = {});
// A plain value: set is called with values from `from` to `to`; owner ends it when destroyed.
Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> set);
Tween Vector(Object* owner, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> set);
// Waits duration seconds, then OnComplete (a timer that can be killed with its owner).
Tween Delay(Object* owner, float duration);

// Per target (a Transform or the owner object).
int Kill(const Object* target, bool complete = false);
int Pause(const Object* target);
int Play(const Object* target);
int CountFor(const Object* target);
int ActiveCount();

// Frame loop.
void Tick();
void Reset();
}  // namespace Tweens

// Sampled path geometry, shared by path tweens and anything that moves along authored paths.
class PathCurve {
public:
    PathCurve() = default;
    PathCurve(std::vector<Vector3> points, PathType type, bool closed, int subdivisions);
    // Point at a fraction of the total length (0..1).
    Vector3 PointAt(float fraction) const;
    float length() const { return total_; }
    const std::vector<Vector3>& samples() const { return samples_; }

private:
    std::vector<Vector3> samples_;
    std::vector<float> cumulative_;
    float total_ = 0;
};

}  // namespace zr
