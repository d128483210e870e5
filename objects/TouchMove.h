#pragma once
// A platform that waits until a ball first touches it, then travels its looping path for
// speed x con x 0.5 seconds and stops where it is, for good (its body turns kinematic; the
// unseen guide keeps going). Later touches do nothing.

#include "engine/scene/Fields.h"
#include "objects/PathFollower.h"

namespace zr {

class TouchMove : public PathFollower {
    ZR_COMPONENT(TouchMove)
public:
    enum class direct { up = 0, down = 1, left = 2, right = 3 };
    static constexpr const char* kBallTag = "Ball";

    // A ball has touched it.
    bool isTouchBall = false;
    // The run factor: the platform runs for speed x con x 0.5 seconds (0: it stops the frame
    // after it starts).
    float con = 0;
    // Authored with the platform's look; no behaviour reads them.
    Ref<GameObject> target;
    bool canRotate = false;
    direct directTo = direct::up;
    Vector3 prev{}, current{}, next{};
    Vector3 rotation{};
    int count = 0;
    Vector3 lastPos{};

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    // Builds the path, follows it at once and starts the run timer.
    void Active() override;

private:
    Coroutine StopAfterRun();
};

template <>
struct EnumNames<TouchMove::direct> {
    static constexpr const char* kNames[] = {"up", "down", "left", "right"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

}  // namespace zr
