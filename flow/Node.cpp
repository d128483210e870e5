/*
 * Builds a path of 100 points from six control positions and a random height, then starts a tween
 * that moves the object along it once.
 */
#include "flow/Node.h"

#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tween.h"

namespace zr {

namespace {

float LocalX(const Ref<Transform>& t) {
    return t ? t->localPosition().x : 0.0f;
}

// The three weights add up to 1 for any t, so z stays 1 along the path. Past t = 1 the curve runs
// on beyond c.
Vector3 Bezier(Vector3 a, Vector3 b, Vector3 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

}  // namespace

void Node::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("start1", start1);
    v.field("start2", start2);
    v.field("start3", start3);
    v.field("end1", end1);
    v.field("end2", end2);
    v.field("end3", end3);
    v.field("numPoint", numPoint);
    v.field("time", time);
}

// numPoint is the divisor that turns an index into t, not the number of points, which stays
// kPoints; zero or less counts as 50. With 50 the first curve covers t 0.02 to 1 and ends exactly
// on s3, at height r. The second ends at t = 2, where the weights 1, -4 and 4 give height -9r.
void Node::BuildPath(float r) {
    const float n = numPoint > 0 ? static_cast<float>(numPoint) : 50.0f;
    const Vector3 s1{LocalX(start1), r, 1}, s2{LocalX(start2), -r, 1}, s3{LocalX(start3), r, 1};
    const Vector3 e1{LocalX(end1), -r, 1}, e2{LocalX(end2), r, 1}, e3{LocalX(end3), -r, 1};
    // The second curve carries on with t from 1.02 to 2, as the path was first drawn.
    for (int i = 0; i < kPoints / 2; ++i)
        position[static_cast<size_t>(i)] = Bezier(s1, s2, s3, static_cast<float>(i + 1) / n);
    for (int i = kPoints / 2; i < kPoints; ++i)
        position[static_cast<size_t>(i)] = Bezier(e1, e2, e3, static_cast<float>(i + 1) / n);
}

void Node::Start() {
    BuildPath(Random::Range(-2.0f, 2.0f));
    PathOptions options;
    options.type = PathType::Linear;
    options.local = true;
    Tweens::Path(transform(), std::vector<Vector3>(position.begin(), position.end()), time, options);
}

ZR_REGISTER_COMPONENT(Node);

}  // namespace zr
