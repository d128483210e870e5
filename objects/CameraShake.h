#pragma once
// The camera rig's shake and zoom. A shake jolts the camera by random offsets of shakePower
// world units for shakeTimer seconds, then settles it half-way back each frame until it is at
// its rest position exactly. Zooming in closes the view on a point; zooming out returns to the
// rest framing. One instance (`Instance`, the first created); the component sits on the rig.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Camera;
class GameObject;
class Transform;

class CameraShake : public SingleInstance<CameraShake> {
    ZR_COMPONENT(CameraShake)
public:
    ZR_INSTANCE_NAME(Instance)
    // The zoomed-in size as a fraction of the rest size (5.5 of a rest framing of 7.5).
    static constexpr float kZoomInFraction = 5.5f / 7.5f;
    // Size change per second, per unit of the rest size (5 a second for a rest size of 7.5).
    static constexpr float kZoomRate = 5.0f / 7.5f;
    // The settle stops on the rest position once this close (world units).
    static constexpr float kRestSnap = 1e-3f;

    Ref<GameObject> cam;  // the main camera's object (the rig's camera child when not set)
    Transform* _transform = nullptr;
    float shakeTimer = -1;  // seconds left
    float shakePower = 0;   // world units
    Vector3 defaultPos;     // the camera's local position at start

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Shakes for shakeTimer seconds by up to shakePower world units a frame.
    void Shake(float shakePower, float shakeTimer);
    bool isShaking() const { return shakeTimer > 0; }
    // Moves the rig towards pos (world units) while closing the framing to the zoomed-in size.
    void ZoomIn(Vector3 pos);
    // Moves the rig back to the origin while opening the framing to the rest size.
    void ZoomOut();
    // The camera's framing at rest (its orthographic size at start).
    float restSize() const { return restSize_; }

private:
    enum class Zoom { None, In, Out };
    Camera* camera() const;
    Zoom zoom_ = Zoom::None;
    Vector3 zoomTarget_;
    float restSize_ = 0;
};

}  // namespace zr
