#pragma once
// A small decoration of the end panels that glides along a path of two quadratic Bezier curves
// when it is created: the controls' local x set the path's course, a random height r (-2 to 2)
// its swing, and the object follows the 100 points over `time` seconds.

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class Transform;

class Node : public Component {
    ZR_COMPONENT(Node)
public:
    static constexpr int kPoints = 100;

    // Control positions; only their local x is used.
    Ref<Transform> start1, start2, start3, end1, end2, end3;
    int numPoint = 50;
    // The path, in the parent's space.
    std::array<Vector3, kPoints> position{};
    // Seconds to follow the whole path.
    float time = 2;

    void visit(FieldVisitor& v) override;
    void Start() override;

    // Fills `position` for the swing r (world units in the parent's space).
    void BuildPath(float r);
};

}  // namespace zr
