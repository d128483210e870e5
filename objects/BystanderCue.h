#pragma once
// What makes a level's bystanders react: on a moment of the play (the first person saved, enough
// saved for the win or a level won by its props, a person's death, or a watched object gone, such as a bomb
// that blew or a crate whose drawing the blast hid) it runs its calls once, `delay` seconds later, typically
// Active on the bystanders nearby. Each play's fresh copy of the level listens anew.

#include "engine/base/Delegate.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

enum class BystanderMoment { Saved, Won, Died, Gone };
template <>
struct EnumNames<BystanderMoment> {
    static constexpr const char* names[] = {"Saved", "Won", "Died", "Gone"};
    static constexpr int count = 4;
};

class BystanderCue : public Component {
    ZR_COMPONENT(BystanderCue)
public:
    BystanderMoment on = BystanderMoment::Won;
    // For Gone: the object whose going (deactivated or destroyed) counts.
    Ref<GameObject> watch;
    // Seconds of game time between the moment and the calls.
    float delay = 0;
    CallList action;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    // The moment came: the calls run after the delay (once per play).
    void Trigger();
    bool fired() const { return fired_; }

private:
    void Run();

    Subscription savedSub_, wonSub_, diedSub_;
    bool fired_ = false;
    bool watching_ = false;
};

}  // namespace zr
