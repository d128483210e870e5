#pragma once
// A level played without a pointer: the arrow keys or a controller's stick steer the rope's head
// (it follows a point they move, as it follows a finger), letting go drops it there (connecting
// it inside the rescue point), and Space (a controller's X) is the hold that sends the people.
// Sits on the game screen's object, so it reads keys only while a level is on screen.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class KeyboardPlay : public Component {
    ZR_COMPONENT(KeyboardPlay)
public:
    // How fast the steering point moves, world units per second at full tilt.
    float steerSpeed = 5;
    // After the keys are let go the head gets this long (seconds) to catch up before it drops.
    float settleTime = 1;

    void visit(FieldVisitor& v) override;
    // Takes the arrows from the menus' focus while a level is in play.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnDisable() override;

    // The direction the keys and the stick ask for (each axis -1..1).
    static Vector2 Direction();
    // A level is in play on the screen (not paused, no panel over it): the keys steer and hold.
    static bool InPlay();

private:
    // Ends the steering and a held hold key (the level left the screen).
    void LetGo();
    bool holding_ = false;
    float settling_ = -1;
};

}  // namespace zr
