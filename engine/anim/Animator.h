#pragma once
// The frame animator: plays the states of an animator controller (named data in assets/anim) on
// its object and the object's descendants. Bool and trigger parameters steer the transitions;
// state events call named operations and wake sequences waiting with WaitForEvent{animator, name}.
// It advances after Update, sequences and delayed calls (in LateUpdate), on game time or, in the
// unscaled mode, on unscaled time, so a pause panel still animates while the time scale is 0.
//
// Every activation starts over: parameters go back to their defaults and the start state plays
// from its beginning (a closed panel opens again when it is shown). A property a state stops
// driving returns to the value it had when the animator was activated.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr const char* names[] = {"Normal", "UnscaledTime"};
    static constexpr int count = 2;
};

class Animator : public Component {
    ZR_COMPONENT(Animator)
public:
    Animator();
    ~Animator() override;
    void visit(FieldVisitor& v) override;

    // ---- Parameters. An unknown name is reported (once per name) and ignored.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // ---- States.
    // Jumps to the state and plays it from its start; an unknown state is reported and ignored.
    void Play(const std::string& state);
    bool HasState(const std::string& state) const;
    // "" while there is no controller.
    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    // Seconds since the current state began (unbounded for loops), and that in state lengths.
    float stateTime() const { return elapsed_; }
    float normalizedTime() const;

    // Parameters to their defaults and the start state from its beginning (done on activation).
    void Rebind();
    // Advances by seconds of animation time (before speed) as a frame does: transitions that hold
    // now, the step itself (sampling, then events), then transitions that became due.
    void Advance(float seconds);

    // ---- Data and clocks.
    const std::string& controllerName() const { return controller_; }
    // Loads the named controller (see AnimLibrary) and rebinds; "" removes it.
    void setController(const std::string& name);
    bool hasController() const { return data_ != nullptr; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // A multiplier on every state's speed; 0 holds the animation still.
    float speed() const { return speed_; }
    void setSpeed(float s);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Binding;

    void load();
    void bind();
    void enter(int state);
    bool tryTransitions();
    void sample(const AnimState& s, float localTime);
    void write(int binding, const AnimTrack& track, float localTime);
    void restore(int binding);
    float localTime() const;
    int parameter(const std::string& name, AnimParameter::Kind kind) const;

    // Authored.
    std::string controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;

    std::shared_ptr<const AnimatorController> data_;
    std::string loadedName_;
    std::vector<bool> values_;
    std::vector<Binding> bindings_;
    int state_ = -1;
    float elapsed_ = 0;
    // The current state has not been stepped yet: events at its time 0 are still due.
    bool fresh_ = true;
    mutable std::set<std::string> warned_;
};

}  // namespace zr
