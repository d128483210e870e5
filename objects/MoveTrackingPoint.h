#pragma once
// A point that travels along a row of markers at speed units per second: round and round with
// loop, or back and forth without it.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class MoveTrackingPoint : public Component {
    ZR_COMPONENT(MoveTrackingPoint)
public:
    Ref<Transform> trans;
    // The markers, in order.
    std::vector<Ref<Transform>> poss;
    float speed = 1.5f;
    // Arrival distance at a marker.
    float archorRadius = 0.1f;
    // The marker being approached.
    int curretPosIndex = 0;
    bool loop = true;
    // Going forward (back-and-forth mode).
    bool dir = true;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void NextMarker();
};

}  // namespace zr
