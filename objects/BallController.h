#pragma once
// A loose ball: it bursts on a spike and sounds its impacts (against another ball, a balloon, or
// anything else) when it strikes faster than 1. Its guide line is shown and hidden by the scene's
// animation events.

#include "engine/scene/Component.h"

namespace zr {

class Rigidbody2D;
class LineRenderer;

class BallController : public Component {
    ZR_COMPONENT(BallController)
public:
    // The speed above which an impact sounds (world units per second).
    static constexpr float kSoundSpeed = 1;

    Ref<Rigidbody2D> _rigid;
    // A two-point guide line drawn on the ball; may be absent.
    Ref<LineRenderer> line;
    // The ball's speed at its last impact.
    float f = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    // Shows the guide line (laid along the ball first when the ball is turned upside down).
    void Active();
    void Deactive();
};

}  // namespace zr
