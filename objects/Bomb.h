#pragma once
// A bomb on the way down: the first person sliding past lights it, and delayTimeBomb seconds
// later it blows up, killing every person within exploreRadius (times its x scale), and is gone.
// Touching the bomb itself is harmless (people ignore the "Saw" tag on an object with a Bomb).

#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace zr {

class Bomb : public Component {
    ZR_COMPONENT(Bomb)
public:
    LayerMask collisionMask;  // the layers the blast searches
    float exploreRadius = 1;
    bool wasExplore = false;  // lit
    float delayTimeBomb = 0.2f;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // The blast itself (a delayed call, so it still comes when the bomb was switched off
    // meanwhile: then it kills nobody but still shows and goes).
    void Explode();
};

}  // namespace zr
