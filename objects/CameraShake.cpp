/*
 * Runs two independent motions from one Update: the shake offsets and settles the camera object,
 * while the zoom moves this component's own transform and changes the orthographic size. Shake,
 * ZoomIn and ZoomOut only record what is wanted. Awake has to capture the rest position and rest
 * size first, since the settle and the zoom work from them.
 */
#include "objects/CameraShake.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/Accessibility.h"

namespace zr {

void CameraShake::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("cam", cam);
    v.field("shakeTimer", shakeTimer);
    v.field("shakePower", shakePower);
}

void CameraShake::Awake() {
    _transform = transform();
    if (!cam) {
        if (auto* c = gameObject()->GetComponentInChildren<Camera>(true)) cam = c->gameObject();
    }
    if (!cam) {
        if (Camera* m = Camera::main()) cam = m->gameObject();
    }
    if (cam) defaultPos = cam->transform()->localPosition();
    // Without a camera restSize_ stays 0, which Update takes as a reason not to zoom.
    if (Camera* c = camera()) restSize_ = c->orthographicSize;
}

Camera* CameraShake::camera() const {
    return cam ? cam->GetComponent<Camera>() : nullptr;
}

void CameraShake::Shake(float power, float timer) {
    // Reduced motion: the camera stays put; the blast itself still shows where it hit.
    if (Accessibility::ReducedMotion()) return;
    shakePower = power;
    shakeTimer = timer;
}

void CameraShake::ZoomIn(Vector3 pos) {
    // Reduced motion: the framing stays as it is (the whole level stays in view).
    if (Accessibility::ReducedMotion()) return;
    zoomTarget_ = pos;
    zoom_ = Zoom::In;
}

void CameraShake::ZoomOut() {
    // Reduced motion is not checked here, so a view that was already zoomed in can still return to
    // rest.
    zoom_ = Zoom::Out;
}

void CameraShake::Update() {
    float dt = Time::deltaTime();
    if (cam) {
        Transform* ct = cam->transform();
        // The idle value is -1, below zero; a timer of exactly 0 still gives one frame of jolt.
        if (shakeTimer >= 0) {
            // The jolts add up while the shake lasts; the settle below takes the camera back.
            Vector3 jolt = Random::insideUnitSphere() * shakePower;
            Vector3 p = ct->position();
            // Only x and y are jolted; keeping z preserves the camera's depth.
            ct->setPosition({p.x + jolt.x, p.y + jolt.y, p.z});
            shakeTimer -= dt;
        } else {
            Vector3 p = ct->localPosition();
            if (p != defaultPos) {
                Vector3 next = Vector3::Lerp(p, defaultPos, 0.5f);
                // Halving alone only creeps towards the target. An offset of 1 unit becomes 1/1024
                // after ten frames, which is under kRestSnap, and the snap then makes the p !=
                // defaultPos test stop the settling.
                if (Vector3::Distance(next, defaultPos) < kRestSnap) next = defaultPos;
                ct->setLocalPosition(next);
            }
        }
    }
    Camera* c = camera();
    if (zoom_ == Zoom::None || !c || restSize_ <= 0) return;
    // Scaling by the rest size makes the zoom last equally long for any framing: from 7.5 to 5.5
    // at 5 a second takes 0.4 seconds, and from 15 to 11 at 10 a second takes 0.4 as well.
    float rate = kZoomRate * restSize_;
    if (zoom_ == Zoom::In) {
        float inSize = restSize_ * kZoomInFraction;
        if (c->orthographicSize > inSize) {
            // The blend is a fifth of the remaining way per frame and includes z, so the z passed
            // to ZoomIn moves the rig too.
            _transform->setPosition(Vector3::Lerp(_transform->position(), zoomTarget_, 0.2f));
            c->orthographicSize -= rate * dt;
        }
        // Tested after the step, so the frame that reaches the size also puts the rig exactly on
        // the target. If the view is already zoomed in, the rig jumps there at once.
        if (c->orthographicSize <= inSize) {
            _transform->setPosition(zoomTarget_);
            zoom_ = Zoom::None;
        }
    } else {
        if (c->orthographicSize < restSize_) {
            _transform->setPosition(Vector3::Lerp(_transform->position(), Vector3{}, 0.2f));
            c->orthographicSize += rate * dt;
        }
        if (c->orthographicSize >= restSize_) {
            _transform->setPosition(Vector3{});
            // The last step can overshoot, so the size is set back to the exact rest value.
            c->orthographicSize = restSize_;
            zoom_ = Zoom::None;
        }
    }
}

ZR_REGISTER_COMPONENT(CameraShake);

}  // namespace zr
