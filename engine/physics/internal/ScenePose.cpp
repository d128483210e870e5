#include "engine/physics/internal/ScenePose.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace zr::physics {
namespace {

bool Flat(const Quaternion& q) {
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f;
}

float AngleOf(const Quaternion& q) {
    if (Flat(q)) return 2.0f * std::atan2(q.z, q.w);
    Vector3 x = q * Vector3::right();
    if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0.0f;
    return std::atan2(x.y, x.x);
}

}  // namespace

Pose2 ScenePose::Read(const Transform* t) {
    Vector3 p = t->position();
    return {{p.x, p.y}, AngleOf(t->rotation())};
}

Affine2 ScenePose::WorldFrame(const Transform* collider) {
    return Affine2::FromMatrix(collider->localToWorldMatrix());
}

Affine2 ScenePose::ShapeFrame(const Transform* collider, const Transform* bodyObject) {
    // The body's own scale and mirroring: its world map with the body's rotation taken out.
    Affine2 bodyWorld = Affine2::FromMatrix(bodyObject->localToWorldMatrix());
    bodyWorld.tx = bodyWorld.ty = 0;
    Affine2 frame = Affine2::Rotation(-AngleOf(bodyObject->rotation())) * bodyWorld;
    if (collider == bodyObject) return frame;
    // Children: the chain of local transforms up to the body, independent of where the body is,
    // so a moving body never makes its children's shapes drift.
    Matrix4x4 chain;
    for (const Transform* t = collider; t && t != bodyObject; t = t->parent())
        chain = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * chain;
    return frame * Affine2::FromMatrix(chain);
}

void ScenePose::Write(Transform* t, b2Vec2 position, float angle, float previousAngle) {
    Vector3 cur = t->position();
    if (cur.x != position.x || cur.y != position.y) t->setPosition({position.x, position.y, cur.z});
    if (angle == previousAngle) return;
    Quaternion q = t->rotation();
    if (Flat(q))
        t->setRotation(Quaternion::Euler(0, 0, angle * Mathf::Rad2Deg));
    else
        t->setRotation(Quaternion::AngleAxis((angle - previousAngle) * Mathf::Rad2Deg, Vector3::forward()) *
                       q);
}

float ScenePose::Unwrap(float angle, float reference) {
    constexpr float kTurn = 2.0f * Mathf::PI;
    float d = std::remainder(angle - reference, kTurn);
    return reference + d;
}

}  // namespace zr::physics
