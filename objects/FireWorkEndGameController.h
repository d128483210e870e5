#pragma once
// One rocket of the end-of-chapter fireworks. Its animation flies it up and calls, in turn,
// FlySound (the whistle), Active (the burst, with its bang on the piece that plays the sounds),
// Yay (the chapter-end cheer on that piece) and HideObject at its end.

#include "engine/scene/Component.h"

namespace zr {

class ParticleSystem;

class FireWorkEndGameController : public Component {
    ZR_COMPONENT(FireWorkEndGameController)
public:
    Ref<ParticleSystem> par;    // the burst
    Ref<ParticleSystem> trail;  // the trail behind the rocket
    bool isSound = false;       // this piece plays the bang and the cheer

    void visit(FieldVisitor& v) override;
    void FlySound();
    void Active();
    void Yay();
    void HideObject();
};

}  // namespace zr
