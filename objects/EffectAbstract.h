#pragma once
// The base of every pooled effect: an effect is in use while its object is active, and each kind
// answers the Active forms it supports (the base places and shows for the plain forms only).

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class Sprite;

class EffectAbstract : public Component {
public:
    // The named operation "Deactive" (an animation's end switches its effect off).
    void visit(FieldVisitor& v) override;
    // In use: the pool hands out only effects for which this is false.
    virtual bool IsActive() const;
    virtual void Deactive();
    // Places the effect at the world position pos and activates it.
    virtual void Active(Vector3 pos);
    // As Active(pos); the mass is not used.
    virtual void Active(Vector3 pos, float mass);
    // A tinted form with art and an optional sound: no base behaviour.
    virtual void Active(Vector3 pos, Color c, const Sprite* sprite, bool playSFX);
    // Coloured, with an optional vibration: each kind supplies its own (none in the base).
    virtual void Active(Vector3 pos, Color color, bool vibration);
};

}  // namespace zr
