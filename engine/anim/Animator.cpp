// The animator's runtime. The controller data is shared and read-only; each animator resolves the
// controller's bindings (object, component, field) against its own object once per activation
// and keeps, per binding, the value found then, so a property a state no longer drives can go
// back to it. A step samples the state first and fires its events after, so an operation called
// by an event sees the pose of that moment; an event handler may change the state, deactivate the
// object or change parameters, and the step stops touching the old state when it does.

#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimBindings.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Motion.h"
#include "engine/time/Time.h"

namespace zr {

ZR_REGISTER_COMPONENT(Animator);

// One of the controller's bindings resolved against this object, at the same index as in
// data_->bindings and in a state's uses. Which found value is filled depends on the property: vec
// for position or scale, euler for rotation, color, active, and value for a sprite name or a
// field's JSON.
struct Animator::Binding {
    Ref<GameObject> go;
    Ref<Component> component;
    // Points into the component's own memory, so it may be used only while the component reference
    // above is still set.
    void* field = nullptr;
    // The descriptor handed over during the component's visit; it is used long after that visit,
    // so it has to outlive it.
    const FieldType* type = nullptr;
    // Stays false when the object, component or field was not found; write and restore then leave
    // the binding alone.
    bool resolved = false;
    // Written since the last rebind: to be given its found value back when no state drives it.
    bool written = false;
    // False for a colour or sprite nobody could supply at bind time, which leaves restore nothing
    // to put back.
    bool hasFound = false;
    // Keeps a refused value from being logged at every step; cleared when bind rebuilds the
    // bindings.
    bool reported = false;
    Vector3 vec;
    Vector3 euler;
    Color color;
    bool active = true;
    Json value;
};

namespace {

// Visits a component's fields to find the address and type of the one with a given name, the first
// match winning. It keeps a reference to the name, so the string passed in must outlive the
// finder.
class FieldFinder final : public FieldVisitor {
public:
    explicit FieldFinder(const std::string& n) : name(n) {}
    void visitField(const char* n, void* p, const FieldType& t) override {
        if (!ptr && name == n) {
            ptr = p;
            type = &t;
        }
    }
    const std::string& name;
    void* ptr = nullptr;
    const FieldType* type = nullptr;
};

Json VectorJson(Vector3 v, int dims) {
    return dims == 2 ? Json::array({v.x, v.y}) : Json::array({v.x, v.y, v.z});
}

}  // namespace

Animator::Animator() = default;
// Defined here because bindings_ holds Binding by value and that type is complete only in this
// file.
Animator::~Animator() = default;

void Animator::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("controller", controller_);
    v.field("updateMode", updateMode_);
    v.field("speed", speed_);
    v.op("SetTrigger", this, &Animator::SetTrigger);
    v.op("ResetTrigger", this, &Animator::ResetTrigger);
    v.op("Play", this, &Animator::Play);
    v.op("Rebind", this, &Animator::Rebind);
}

// Only fetches the data; resolving objects and entering the start state wait for OnEnable.
void Animator::Awake() {
    load();
}

void Animator::OnEnable() {
    Rebind();
}

void Animator::LateUpdate() {
    float dt =
        updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt);
}

void Animator::load() {
    // With no data, each call asks the library again. That is cheap, since a failed name is cached
    // there as an empty entry, and it picks up the file once the name has been forgotten.
    if (data_ && loadedName_ == controller_) return;
    loadedName_ = controller_;
    data_ = controller_.empty() ? nullptr : AnimLibrary::Controller(controller_);
    // Bindings, parameter values and the state number are all indexes into the old controller, so
    // none may survive a change of data.
    bindings_.clear();
    values_.clear();
    state_ = -1;
}

void Animator::setController(const std::string& name) {
    controller_ = name;
    load();
    // An inactive object only gets the data here and is bound when enabled. On an active one, even
    // setting the same name restarts the animation.
    if (gameObject() && gameObject()->activeInHierarchy()) Rebind();
}

void Animator::setSpeed(float s) {
    // Zero is allowed and freezes the state. Negative speed is refused: AnimEvent::Collect yields
    // events only when time moves forward.
    if (!std::isfinite(s) || s < 0) {
        Log::Warning("ANIM: animator speed must be a number of at least 0, not ", s, "; kept ", speed_);
        return;
    }
    speed_ = s;
}

// Starts over: parameters return to their defaults and the start state is entered. The order
// matters, because enter samples at once and needs the bindings in place. As bind clears every
// written flag, enter restores nothing here.
void Animator::Rebind() {
    load();
    if (!data_) return;
    values_.assign(data_->parameters.size(), false);
    for (size_t i = 0; i < data_->parameters.size(); ++i) values_[i] = data_->parameters[i].defaultValue;
    bind();
    state_ = -1;
    enter(data_->startState);
}

// Resolves each binding and notes the value it has at this moment, which is what restore later
// returns to. A binding that cannot be resolved is skipped with a warning, and the others still
// work.
void Animator::bind() {
    bindings_.assign(data_->bindings.size(), Binding{});
    GameObject* self = gameObject();
    if (!self) return;
    for (size_t i = 0; i < data_->bindings.size(); ++i) {
        const AnimBindingKey& key = data_->bindings[i];
        Binding& b = bindings_[i];
        GameObject* go = key.path.empty() ? self : self->FindChild(key.path);
        if (!go) {
            // The set of past warnings is not cleared by rebinding, so each missing path is
            // reported once per animator however often it is enabled.
            if (warned_.insert("path:" + key.path).second)
                Log::Warning("ANIM: animator \"", data_->name, "\" on ", self->path(), ": no object \"",
                             key.path, "\"; its tracks do nothing");
            continue;
        }
        b.go = go;
        Transform* t = go->transform();
        switch (key.property) {
            case AnimProperty::Position:
                b.vec = t->localPosition();
                break;
            case AnimProperty::Scale:
                b.vec = t->localScale();
                break;
            case AnimProperty::Rotation:
                b.euler = t->localEulerAngles();
                break;
            case AnimProperty::Color:
                // Finding no colour still leaves the binding resolved, so the first write tries
                // again and reports the refusal.
                b.hasFound = AnimBindings::ReadColor(go, b.color);
                break;
            case AnimProperty::Sprite: {
                std::string s;
                b.hasFound = AnimBindings::ReadSprite(go, s);
                b.value = s;
                break;
            }
            case AnimProperty::Active:
                b.active = go->activeSelf();
                break;
            case AnimProperty::Field: {
                Component* c = go->GetComponentByTypeName(key.component);
                if (!c) {
                    if (warned_.insert("component:" + key.path + ":" + key.component).second)
                        Log::Warning("ANIM: animator \"", data_->name, "\": ", go->path(), " has no ",
                                     key.component);
                    continue;
                }
                FieldFinder finder(key.field);
                c->visit(finder);
                if (!finder.ptr) {
                    if (warned_.insert("field:" + key.component + "." + key.field).second)
                        Log::Warning("ANIM: animator \"", data_->name, "\": ", key.component,
                                     " has no field \"", key.field, "\"");
                    continue;
                }
                b.component = c;
                b.field = finder.ptr;
                b.type = finder.type;
                // Kept as JSON so that one member can hold a field of whatever type; restore feeds
                // it back through the same type's read.
                b.value = finder.type->write(finder.ptr, DumpContext{});
                b.hasFound = true;
                break;
            }
        }
        if (key.property != AnimProperty::Color && key.property != AnimProperty::Sprite) b.hasFound = true;
        b.resolved = true;
    }
}

void Animator::enter(int state) {
    // Properties the new state does not drive go back to what they were.
    const AnimState& s = data_->states[state];
    // A property that both states drive is not restored first, so it goes straight from the old
    // state's value to the new state's without passing through the found one.
    for (size_t b = 0; b < bindings_.size(); ++b)
        if (bindings_[b].written && !s.uses[b]) restore(static_cast<int>(b));
    state_ = state;
    elapsed_ = 0;
    // Makes the next Advance count from before time 0, and makes a zero-length state report 0
    // until then.
    fresh_ = true;
    // Poses the object right away, so the old state's pose does not linger until the next Advance.
    sample(s, 0);
}

// The time at which tracks are sampled, always within the clip, while elapsed_ itself keeps
// growing. At elapsed 5 with length 2, a looping state samples at 1 and a non-looping one stays at
// 2.
float Animator::localTime() const {
    const AnimState& s = data_->states[state_];
    if (s.length <= 0) return 0;
    // With reduced motion, a loop that names a calm time is held at that pose. Its elapsed time
    // still runs, so events and exit times are unaffected.
    if (s.loop && s.calm >= 0 && Motion::reduced()) return std::min(s.calm, s.length);
    return s.loop ? std::fmod(elapsed_, s.length) : std::min(elapsed_, s.length);
}

// Counts in clip lengths and is not wrapped: elapsed 5 of a 2-second loop gives 2.5. A zero-length
// state goes from 0 to 1 at its first Advance, so an exit time of 1 can still be reached.
float Animator::normalizedTime() const {
    if (!data_ || state_ < 0) return 0;
    float len = data_->states[state_].length;
    if (len <= 0) return fresh_ ? 0.0f : 1.0f;
    return elapsed_ / len;
}

void Animator::Advance(float seconds) {
    if (!data_ || state_ < 0) return;
    // An unusable step becomes zero rather than being skipped, so transitions are still checked
    // and the pose is still written.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Keeps the data alive if an event handler swaps the controller.
    std::shared_ptr<const AnimatorController> data = data_;
    // Parameters set since the last step take effect before time moves, so this step's time goes
    // to the newly entered state. The state is therefore noted only afterwards.
    tryTransitions();
    const int st = state_;
    const AnimState& s = data->states[st];
    // An event at 0 needs a start below 0: after entering, a step of 0.016 covers (-1, 0.016] and
    // fires it. The next step starts at 0.016 and does not fire it again.
    float from = fresh_ ? -1.0f : elapsed_;
    elapsed_ += seconds * speed_ * s.speed;
    fresh_ = false;
    bool wasActive = isActiveAndEnabled();
    sample(s, localTime());
    // A track may have switched off this very object or a parent. Only a change from active to
    // inactive stops the step, so an animator advanced while already inactive still fires its
    // events.
    if (wasActive && !isActiveAndEnabled()) return;

    // These point into the events of the data held above, which is why that local copy must last
    // until the loop ends.
    std::vector<const AnimEvent*> due;
    AnimEvent::Collect(s.events, s.length, s.loop, from, elapsed_, due);
    for (const AnimEvent* e : due) {
        e->Fire(*this, static_cast<const void*>(this));
        // The remaining events belong to a state that is no longer playing, so they are dropped.
        if (data_ != data || state_ != st || (wasActive && !isActiveAndEnabled())) return;
    }
    // Checked again so that an exit time reached in this step, or a parameter set by one of its
    // events, acts now and not a frame later.
    tryTransitions();
}

// Takes the first due transition in the order of the data, with those from any state (from is -1)
// tried before those of the current state. Returns whether at least one was followed.
bool Animator::tryTransitions() {
    bool moved = false;
    // A chain of transitions that are all due at once is followed, within reason.
    for (int guard = 0; guard < 8; ++guard) {
        const AnimTransition* pick = nullptr;
        for (int pass = 0; pass < 2 && !pick; ++pass) {
            for (const auto& t : data_->transitions) {
                if (pass == 0 ? t.from != -1 : t.from != state_) continue;
                // Without this, a bool that stays true would re-enter its target state again and
                // again and hold it at time 0.
                if (t.from == -1 && t.to == state_ && !t.toSelf) continue;
                // A negative exit time means none is required. With exit time 0.9 and length 2,
                // the transition becomes due at 1.8 seconds.
                if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
                // All conditions must hold; a transition with none is due as soon as its exit time
                // allows.
                bool ok = true;
                for (const auto& c : t.conditions) ok = ok && values_[c.parameter] == c.value;
                if (ok) {
                    pick = &t;
                    break;
                }
            }
        }
        if (!pick) break;
        // Only the triggers this transition used are spent, and bools keep their value. Clearing
        // them before the next round stops one trigger from driving two links of a chain.
        for (const auto& c : pick->conditions)
            if (data_->parameters[c.parameter].kind == AnimParameter::Kind::Trigger)
                values_[c.parameter] = false;
        enter(pick->to);
        moved = true;
    }
    return moved;
}

void Animator::sample(const AnimState& s, float t) {
    for (const auto& track : s.tracks) write(track.binding, track, t);
}

// Samples one track at t and writes the value to its bound target. Targets lost since bind are
// skipped, and the binding is marked written so that enter knows to restore it later.
void Animator::write(int index, const AnimTrack& track, float t) {
    Binding& b = bindings_[index];
    GameObject* go = b.go.get();
    if (!b.resolved || !go) return;
    const AnimBindingKey& key = data_->bindings[index];
    Transform* tr = go->transform();
    bool ok = true;
    switch (key.property) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vector3 v = track.vectors.Sample(t);
            // Starts from the current vector, so a track with two parts leaves z to whatever else
            // sets it.
            Vector3 cur = key.property == AnimProperty::Position ? tr->localPosition() : tr->localScale();
            cur.x = v.x;
            cur.y = v.y;
            if (track.dims == 3) cur.z = v.z;
            if (key.property == AnimProperty::Position)
                tr->setLocalPosition(cur);
            else
                tr->setLocalScale(cur);
            break;
        }
        case AnimProperty::Rotation:
            // The track drives only the z angle; x and y are held at the values found by bind.
            tr->setLocalEulerAngles({b.euler.x, b.euler.y, track.floats.Sample(t)});
            break;
        case AnimProperty::Color:
            ok = AnimBindings::WriteColor(go, track.colors.Sample(t));
            break;
        case AnimProperty::Sprite:
            ok = AnimBindings::WriteSprite(go, track.discrete.Sample(t).get<std::string>());
            break;
        case AnimProperty::Active: {
            bool a = track.discrete.Sample(t).get<bool>();
            if (go->activeSelf() != a) go->SetActive(a);
            break;
        }
        case AnimProperty::Field: {
            if (!b.component || !b.field) return;
            Json j;
            switch (track.kind) {
                case AnimTrack::Kind::Float: {
                    float f = track.floats.Sample(t);
                    // A number track adapts to the field it drives: a sample of 2.6 is written as
                    // 3 to an int field, and as true to a bool field, where only 0 gives false.
                    std::string kind = b.type->kind;
                    if (kind == "int")
                        j = static_cast<long long>(std::lround(f));
                    else if (kind == "bool")
                        j = f != 0.0f;
                    else
                        j = f;
                    break;
                }
                case AnimTrack::Kind::Vector:
                    j = VectorJson(track.vectors.Sample(t), track.dims);
                    break;
                case AnimTrack::Kind::Color: {
                    Color c = track.colors.Sample(t);
                    j = Json::array({c.r, c.g, c.b, c.a});
                    break;
                }
                case AnimTrack::Kind::Discrete:
                    j = track.discrete.Sample(t);
                    break;
            }
            // The context carries the controller and field names for the type's read, which
            // decides whether the value fits.
            LoadContext ctx(data_->name);
            ctx.field = key.field;
            ok = b.type->read(b.field, j, ctx);
            break;
        }
    }
    if (!ok && !b.reported) {
        b.reported = true;
        Log::Warning("ANIM: animator \"", data_->name, "\": ", go->path(), " takes no ",
                     key.property == AnimProperty::Field   ? "value for " + key.component + "." + key.field
                     : key.property == AnimProperty::Color ? std::string("colour")
                                                           : std::string("sprite"));
    }
    b.written = true;
}

void Animator::restore(int index) {
    Binding& b = bindings_[index];
    // Cleared before the early return, so a binding whose object is gone is not tried again at
    // every state change.
    b.written = false;
    GameObject* go = b.go.get();
    if (!b.resolved || !go || !b.hasFound) return;
    Transform* tr = go->transform();
    switch (data_->bindings[index].property) {
        case AnimProperty::Position:
            tr->setLocalPosition(b.vec);
            break;
        case AnimProperty::Scale:
            tr->setLocalScale(b.vec);
            break;
        case AnimProperty::Rotation:
            tr->setLocalEulerAngles(b.euler);
            break;
        case AnimProperty::Color:
            AnimBindings::WriteColor(go, b.color);
            break;
        case AnimProperty::Sprite:
            AnimBindings::WriteSprite(go, b.value.get<std::string>());
            break;
        case AnimProperty::Active:
            if (go->activeSelf() != b.active) go->SetActive(b.active);
            break;
        case AnimProperty::Field:
            // The component can be gone while its object lives on, and the field pointer is
            // worthless without it.
            if (b.component && b.field) {
                LoadContext ctx(data_->name);
                b.type->read(b.field, b.value, ctx);
            }
            break;
    }
}

// Gives the index of a parameter in values_, or -1 with a warning shown once per name. The kind
// must match as well, so SetBool on a trigger's name changes nothing.
int Animator::parameter(const std::string& name, AnimParameter::Kind kind) const {
    if (!data_) {
        if (warned_.insert("nodata").second)
            Log::Warning("ANIM: animator on ", gameObject() ? gameObject()->path() : "?",
                         " has no controller (\"", controller_, "\")");
        return -1;
    }
    int p = data_->FindParameter(name);
    if (p < 0 || data_->parameters[p].kind != kind) {
        if (warned_.insert("param:" + name).second)
            Log::Warning("ANIM: animator \"", data_->name, "\" has no ",
                         kind == AnimParameter::Kind::Bool ? "bool" : "trigger", " \"", name, "\"");
        return -1;
    }
    return p;
}

void Animator::SetBool(const std::string& name, bool value) {
    int p = parameter(name, AnimParameter::Kind::Bool);
    // values_ is empty until Rebind or Play has filled it, so a set before that has no effect.
    if (p >= 0 && p < static_cast<int>(values_.size())) values_[p] = value;
}

bool Animator::GetBool(const std::string& name) const {
    int p = parameter(name, AnimParameter::Kind::Bool);
    return p >= 0 && p < static_cast<int>(values_.size()) && values_[p];
}

void Animator::SetTrigger(const std::string& name) {
    int p = parameter(name, AnimParameter::Kind::Trigger);
    // Stays set until a transition that requires it is taken, ResetTrigger clears it or a rebind
    // restores the defaults.
    if (p >= 0 && p < static_cast<int>(values_.size())) values_[p] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int p = parameter(name, AnimParameter::Kind::Trigger);
    if (p >= 0 && p < static_cast<int>(values_.size())) values_[p] = false;
}

bool Animator::GetTrigger(const std::string& name) const {
    int p = parameter(name, AnimParameter::Kind::Trigger);
    return p >= 0 && p < static_cast<int>(values_.size()) && values_[p];
}

// Jumps to a state by name without consulting transitions or spending triggers. An unknown name is
// reported once and leaves the current state playing.
void Animator::Play(const std::string& state) {
    load();
    if (!data_) {
        if (warned_.insert("nodata").second)
            Log::Warning("ANIM: animator on ", gameObject() ? gameObject()->path() : "?",
                         " has no controller (\"", controller_, "\"); cannot play \"", state, "\"");
        return;
    }
    int s = data_->FindState(state);
    if (s < 0) {
        if (warned_.insert("state:" + state).second)
            Log::Warning("ANIM: animator \"", data_->name, "\" has no state \"", state, "\"");
        return;
    }
    // Played before the first activation: bind now so the state has something to drive.
    if (bindings_.size() != data_->bindings.size()) {
        values_.assign(data_->parameters.size(), false);
        for (size_t i = 0; i < data_->parameters.size(); ++i) values_[i] = data_->parameters[i].defaultValue;
        bind();
    }
    // Naming the state already playing restarts it from time 0.
    enter(s);
}

bool Animator::HasState(const std::string& state) const {
    return data_ && data_->FindState(state) >= 0;
}

const std::string& Animator::currentState() const {
    // The function returns a reference, so the "no state" answer needs a string that outlives the
    // call.
    static const std::string none;
    return data_ && state_ >= 0 ? data_->states[state_].name : none;
}

}  // namespace zr
