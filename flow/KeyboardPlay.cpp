/*
 * Turns arrow keys, stick and Space into rope steering and presses of the press area, frame by
 * frame. Update first checks InPlay and lets go of everything when it fails; otherwise it handles
 * the hold, then the steering. Steering passes through three stages: BeginSteer, Steer while a
 * direction is given, and a short settling wait before EndSteer.
 */
#include "flow/KeyboardPlay.h"

#include <cmath>

#include "core/OnClickImg.h"
#include "core/RopeController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/ScreenStack.h"

namespace zr {

namespace {
// The head counts as caught up with the steering point this close (world units).
constexpr float kCaughtUp = 0.05f;
}  // namespace

void KeyboardPlay::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("steerSpeed", steerSpeed);
    v.field("settleTime", settleTime);
}

// Stick and keys add up before each axis is clamped, so stick 0.6 plus the right arrow gives 1,
// and opposite arrows cancel. The axes are clamped separately: two arrows give (1, 1), a faster
// diagonal.
Vector2 KeyboardPlay::Direction() {
    Vector2 d = Input::stick();
    if (Input::GetKey(KeyCode::LeftArrow)) d.x -= 1;
    if (Input::GetKey(KeyCode::RightArrow)) d.x += 1;
    if (Input::GetKey(KeyCode::DownArrow)) d.y -= 1;
    if (Input::GetKey(KeyCode::UpArrow)) d.y += 1;
    d.x = Mathf::Clamp(d.x, -1.0f, 1.0f);
    d.y = Mathf::Clamp(d.y, -1.0f, 1.0f);
    return d;
}

void KeyboardPlay::Awake() {
    FocusNavigator::SetArrowsTaken([] { return KeyboardPlay::InPlay(); });
}

void KeyboardPlay::OnDestroy() {
    FocusNavigator::SetArrowsTaken(nullptr);
}

bool KeyboardPlay::InPlay() {
    GameController* game = GameController::instance;
    return game && game->isInGame && ScreenStack::Top() == screen::game &&
           !(Controller::Instance && Controller::Instance->isPausing);
}

void KeyboardPlay::OnDisable() {
    LetGo();
}

// Update calls this on every frame out of play, so each part acts only if a steer or a hold is
// still running.
void KeyboardPlay::LetGo() {
    if (RopeController* rope = RopeController::instance; rope && rope->steering()) rope->EndSteer();
    settling_ = -1;
    if (holding_) OnClickImg::Send(false);
    holding_ = false;
}

void KeyboardPlay::Update() {
    if (!InPlay()) {
        LetGo();
        return;
    }

    // The hold: Space down presses the press area, up releases it (a toggled hold ignores ups).
    if (Input::GetKeyDown(KeyCode::Space)) {
        holding_ = true;
        OnClickImg::Send(true);
    }
    // A key-up counts only for a hold begun here; after LetGo has released it, the later key-up
    // sends nothing.
    if (Input::GetKeyUp(KeyCode::Space) && holding_) {
        holding_ = false;
        OnClickImg::Send(false);
    }

    RopeController* rope = RopeController::instance;
    if (!rope) return;
    Vector2 d = Direction();
    if (d.x != 0 || d.y != 0) {
        settling_ = -1;
        // When the rope refuses to start a steer, this frame's movement is dropped and the next
        // frame tries again.
        if (!rope->steering() && !rope->BeginSteer()) return;
        rope->Steer(d * (steerSpeed * Time::deltaTime()));
        return;
    }
    if (!rope->steering()) return;
    // Let go: the head finishes the way it was sent, then the rope drops there.
    if (settling_ < 0) settling_ = settleTime;
    // settling_ is -1 while no wait runs. New input resets it, so the next release gets the full
    // settleTime.
    settling_ -= Time::deltaTime();
    bool caughtUp = (rope->HeadPosition() - rope->PointerWorld()).magnitude() <= kCaughtUp;
    if (caughtUp || settling_ <= 0) {
        rope->EndSteer();
        settling_ = -1;
    }
}

ZR_REGISTER_COMPONENT(KeyboardPlay);

}  // namespace zr
