/*
 * Turns the JSON of an animator into an AnimatorController whose cross-references are plain
 * indices, so that playing it needs no name lookups for transitions or bindings. FromJson drives
 * the work in a fixed order: parameters, states with their tracks and events, the per-state
 * binding flags, the start state, then transitions. Transitions come last because they resolve
 * state and parameter names against the lists already built. The readers share the controller
 * being filled and an AnimReader that takes the error reports. A reader that returns false makes
 * its caller drop that one item and go on, while a null from FromJson means that no usable
 * controller exists.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace zr {

namespace {

// Pairs the text of a track's "property" with its enum value. A new property needs a row here and
// a case in ReadTrack's switch; without the case, ok stays false there and the track is dropped
// with no report.
struct PropertyName {
    const char* name;
    AnimProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
    {"rotation", AnimProperty::Rotation}, {"color", AnimProperty::Color},
    {"active", AnimProperty::Active},     {"sprite", AnimProperty::Sprite},
    {"field", AnimProperty::Field},
};

// The value of a track's first key, to decide what kind of values a field track holds.
const Json* FirstValue(const Json& keys) {
    // Keys come either as [time, value] pairs or as objects with "v". Null for anything else, or
    // for an empty list, sends a field track down the discrete branch of ReadTrack.
    if (!keys.is_array() || keys.empty()) return nullptr;
    const Json& k = keys[0];
    if (k.is_array() && k.size() >= 2) return &k[1];
    if (k.is_object() && k.contains("v")) return &k["v"];
    return nullptr;
}

// Finds the binding equal to key or appends it, so tracks in different states that drive the same
// thing get the same index. Entries are only ever appended, which keeps indices stored in earlier
// tracks valid.
int BindingIndex(AnimatorController& c, const AnimBindingKey& key) {
    auto it = std::find(c.bindings.begin(), c.bindings.end(), key);
    if (it != c.bindings.end()) return static_cast<int>(it - c.bindings.begin());
    c.bindings.push_back(key);
    return static_cast<int>(c.bindings.size()) - 1;
}

// Fills t from one track object. On false, t may be half filled and must be thrown away, but c is
// untouched, since the binding is registered only as the last step.
bool ReadTrack(AnimReader& r, const Json& j, AnimatorController& c, AnimTrack& t, const std::string& where) {
    if (!j.is_object()) {
        r.error(where, "a track is an object, found " + j.dump());
        return false;
    }
    r.CheckKeys(j, {"path", "property", "component", "field", "ease", "keys"}, where);
    AnimBindingKey key;
    if (j.contains("path") && !r.Text(j["path"], key.path, where + ": path")) return false;
    // Both spellings of the animated object itself must become the same key, or "." and "" would
    // yield two bindings for one property.
    if (key.path == ".") key.path.clear();
    std::string prop;
    if (!j.contains("property")) {
        r.error(where, "a track needs a \"property\"");
        return false;
    }
    if (!r.Text(j["property"], prop, where + ": property")) return false;
    bool known = false;
    for (const auto& p : kProperties)
        if (prop == p.name) {
            key.property = p.property;
            known = true;
        }
    if (!known) {
        r.error(where, "unknown property \"" + prop + "\"");
        return false;
    }
    // Only field tracks fill in component and field. For other properties they stay empty even if
    // the data gives them, so they cannot split one property into several bindings.
    if (key.property == AnimProperty::Field) {
        if (!j.contains("component") || !j.contains("field") ||
            !r.Text(j["component"], key.component, where) || !r.Text(j["field"], key.field, where)) {
            r.error(where, "a field track needs \"component\" and \"field\" names");
            return false;
        }
    }
    KeyEase ease;
    if (j.contains("ease") && !r.EaseName(j["ease"], ease, where + ": ease")) return false;
    if (!j.contains("keys")) {
        r.error(where, "a track needs \"keys\"");
        return false;
    }
    const Json& keys = j["keys"];
    std::string at = where + ": keys";
    bool ok = false;
    auto readFloat = [&r](const Json& v, float& out, const std::string& w) { return r.Number(v, out, w); };
    auto readColor = [&r](const Json& v, Color& out, const std::string& w) {
        return r.ColorValue(v, out, w);
    };
    auto readVector = [&r, &t](const Json& v, Vector3& out, const std::string& w) {
        int dims = 3;
        if (!r.Vec3(v, out, dims, w)) return false;
        // The track takes the smallest dimension count among its keys. It starts at 3, so one key
        // of two numbers brings it to 2, and a later key of three leaves it there: min(2, 3) = 2.
        // The z of the whole track is then left alone.
        t.dims = std::min(t.dims, dims);
        return true;
    };
    switch (key.property) {
        case AnimProperty::Position:
            t.kind = AnimTrack::Kind::Vector;
            ok = t.vectors.Read(r, keys, at, ease, readVector);
            break;
        case AnimProperty::Scale:
            t.kind = AnimTrack::Kind::Vector;
            ok = t.vectors.Read(r, keys, at, ease, [&](const Json& v, Vector3& out, const std::string& w) {
                if (v.is_number()) {
                    float s = 1;
                    if (!r.Number(v, s, w)) return false;
                    // A single number scales x and y alike: 0.6 becomes (0.6, 0.6, 1). The 1 only
                    // fills the slot, as dims = 2 marks z as not driven.
                    out = {s, s, 1};
                    t.dims = 2;
                    return true;
                }
                return readVector(v, out, w);
            });
            break;
        case AnimProperty::Rotation:
            t.kind = AnimTrack::Kind::Float;
            ok = t.floats.Read(r, keys, at, ease, readFloat);
            break;
        case AnimProperty::Color:
            t.kind = AnimTrack::Kind::Color;
            ok = t.colors.Read(r, keys, at, ease, readColor);
            break;
        case AnimProperty::Active:
            t.kind = AnimTrack::Kind::Discrete;
            // The value is checked as a flag first and only then stored as Json, so a discrete
            // "active" track holds nothing but booleans.
            ok = t.discrete.Read(r, keys, at, ease, [&r](const Json& v, Json& out, const std::string& w) {
                bool b = false;
                if (!r.Flag(v, b, w)) return false;
                out = b;
                return true;
            });
            break;
        case AnimProperty::Sprite:
            t.kind = AnimTrack::Kind::Discrete;
            ok = t.discrete.Read(r, keys, at, ease, [&r](const Json& v, Json& out, const std::string& w) {
                std::string s;
                if (!r.Text(v, s, w)) return false;
                out = s;
                return true;
            });
            break;
        case AnimProperty::Field: {
            // The field's own type is not consulted here; the first key alone picks the kind, and
            // the other keys go through the same reader. So 0.5 gives a float track, [1, 2] a
            // vector track, "#ff0000" a color track, and true or "Idle" a discrete one. A list of
            // four numbers is also discrete.
            const Json* first = FirstValue(keys);
            if (first && first->is_number()) {
                t.kind = AnimTrack::Kind::Float;
                ok = t.floats.Read(r, keys, at, ease, readFloat);
            } else if (first && first->is_array() && (first->size() == 2 || first->size() == 3)) {
                t.kind = AnimTrack::Kind::Vector;
                ok = t.vectors.Read(r, keys, at, ease, readVector);
            } else if (first && first->is_string() && !first->get<std::string>().empty() &&
                       first->get<std::string>()[0] == '#') {
                t.kind = AnimTrack::Kind::Color;
                ok = t.colors.Read(r, keys, at, ease, readColor);
            } else {
                // Anything else (flags, texts, enum names) is written as it stands, held per key.
                t.kind = AnimTrack::Kind::Discrete;
                ok = t.discrete.Read(r, keys, at, ease, [](const Json& v, Json& out, const std::string&) {
                    out = v;
                    return true;
                });
            }
            break;
        }
    }
    if (!ok) return false;
    // Registered after all checks have passed, so a rejected track leaves no unused binding
    // behind.
    t.binding = BindingIndex(c, key);
    return true;
}

// The time of the track's last key. Only the key list that matches kind was filled by ReadTrack,
// so the kind must select which one to ask.
float TrackEnd(const AnimTrack& t) {
    switch (t.kind) {
        case AnimTrack::Kind::Float:
            return t.floats.endTime();
        case AnimTrack::Kind::Vector:
            return t.vectors.endTime();
        case AnimTrack::Kind::Color:
            return t.colors.endTime();
        default:
            return t.discrete.endTime();
    }
}

// Reads one state. Only a missing or non-text name rejects it; a bad track is left out and the
// rest of the state is kept.
bool ReadState(AnimReader& r, const Json& j, AnimatorController& c, AnimState& s, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        // The dump is cut to 80 characters because a state can hold long track and event lists.
        r.error(where, "a state is an object with a \"name\", found " + j.dump().substr(0, 80));
        return false;
    }
    r.CheckKeys(j, {"name", "length", "loop", "speed", "calm", "tracks", "events"}, where);
    s.name = j["name"].get<std::string>();
    std::string at = where + " \"" + s.name + "\"";
    float end = 0;
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array()) {
            r.error(at, "\"tracks\" is a list");
        } else {
            for (size_t i = 0; i < tracks.size(); ++i) {
                AnimTrack t;
                if (ReadTrack(r, tracks[i], c, t, at + ": tracks[" + std::to_string(i) + "]")) {
                    end = std::max(end, TrackEnd(t));
                    s.tracks.push_back(std::move(t));
                }
            }
        }
    }
    if (j.contains("events")) AnimEvent::ReadList(r, j["events"], s.events, at + ": events");
    for (const auto& e : s.events) end = std::max(end, e.time);
    // The derived length is set first, so a "length" that is unreadable or negative leaves it in
    // place. With tracks ending at 0.2 and 0.3 and an event at 0.5 it is 0.5. A valid "length"
    // replaces it, even with a shorter one.
    s.length = end;
    if (j.contains("length")) {
        float len = 0;
        if (r.Number(j["length"], len, at + ": length")) {
            if (len < 0)
                r.error(at, "a state's length cannot be negative");
            else
                s.length = len;
        }
    }
    if (j.contains("loop")) r.Flag(j["loop"], s.loop, at + ": loop");
    if (j.contains("speed")) r.Number(j["speed"], s.speed, at + ": speed");
    if (j.contains("calm")) r.Number(j["calm"], s.calm, at + ": calm");
    return true;
}

bool ReadTransition(AnimReader& r, const Json& j, AnimatorController& c, AnimTransition& t,
                    const std::string& where) {
    if (!j.is_object()) {
        r.error(where, "a transition is an object, found " + j.dump());
        return false;
    }
    r.CheckKeys(j, {"from", "to", "when", "exitTime", "toSelf"}, where);
    std::string from, to;
    if (!j.contains("from") || !j.contains("to") || !r.Text(j["from"], from, where + ": from") ||
        !r.Text(j["to"], to, where + ": to")) {
        r.error(where, "a transition needs \"from\" and \"to\" state names");
        return false;
    }
    // The word "any" is tested before the lookup and gives -1, the same number FindState returns
    // for an unknown name. That is why the check below compares the text again before it treats -1
    // as an error.
    t.from = from == "any" ? -1 : c.FindState(from);
    t.to = c.FindState(to);
    if ((from != "any" && t.from < 0) || t.to < 0) {
        r.error(where, "no state \"" + (t.to < 0 ? to : from) + "\"");
        return false;
    }
    if (j.contains("when")) {
        const Json& when = j["when"];
        if (!when.is_object()) {
            r.error(where, "\"when\" maps parameter names to values, found " + when.dump());
            return false;
        }
        // One bad condition drops the whole transition. Leaving out just that condition would let
        // the transition through more easily than its data asks for.
        for (auto it = when.begin(); it != when.end(); ++it) {
            AnimCondition cond;
            cond.parameter = c.FindParameter(it.key());
            if (cond.parameter < 0) {
                r.error(where, "no parameter \"" + it.key() + "\"");
                return false;
            }
            if (!r.Flag(it.value(), cond.value, where + ": when " + it.key())) return false;
            if (c.parameters[cond.parameter].kind == AnimParameter::Kind::Trigger && !cond.value) {
                r.error(where, "a trigger \"" + it.key() + "\" can only be waited for (true)");
                return false;
            }
            t.conditions.push_back(cond);
        }
    }
    if (j.contains("exitTime")) {
        if (!r.Number(j["exitTime"], t.exitTime, where + ": exitTime")) return false;
        // A negative value must be refused, because it is how AnimTransition marks having no exit
        // time. Zero is a valid exit time.
        if (t.exitTime < 0) {
            r.error(where, "an exit time cannot be negative");
            return false;
        }
    }
    if (j.contains("toSelf") && !r.Flag(j["toSelf"], t.toSelf, where + ": toSelf")) return false;
    // An empty "when" object counts as no conditions. Without this check such a transition would
    // have nothing to wait for.
    if (t.conditions.empty() && t.exitTime < 0) {
        r.error(where, "a transition needs conditions (\"when\") or an \"exitTime\"");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& name,
                                                                 AnimReader& r) {
    if (!j.is_object()) {
        r.error("", "an animator file holds an object");
        return nullptr;
    }
    r.CheckKeys(j, {"kind", "about", "parameters", "start", "states", "transitions"}, "");
    auto c = std::make_shared<AnimatorController>();
    c->name = name;

    if (j.contains("parameters")) {
        const Json& params = j["parameters"];
        if (!params.is_object()) r.error("parameters", "expected an object of name: kind");
        for (auto it = params.begin(); params.is_object() && it != params.end(); ++it) {
            AnimParameter p;
            p.name = it.key();
            const Json& v = it.value();
            // A boolean declares a flag with that default, "bool" a flag that starts false, and
            // "trigger" a trigger. Anything else is skipped, and transitions that name the skipped
            // parameter are then rejected too.
            if (v.is_boolean())
                p.defaultValue = v.get<bool>();
            else if (v == "trigger")
                p.kind = AnimParameter::Kind::Trigger;
            else if (v != "bool") {
                r.error("parameters: " + p.name,
                        "expected \"bool\", \"trigger\" or a flag's default, found " + v.dump());
                continue;
            }
            c->parameters.push_back(std::move(p));
        }
    }

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        r.error("states", "an animator needs a non-empty list of \"states\"");
        return nullptr;
    }
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        AnimState s;
        std::string where = "states[" + std::to_string(i) + "]";
        if (!ReadState(r, states[i], *c, s, where)) continue;
        // FindState sees only the states accepted so far, so the first of two equal names wins.
        // Skipped entries also shift what follows: if states[0] is unusable, states[1] gets index
        // 0 in the controller, while error texts keep the position in the data.
        if (c->FindState(s.name) >= 0) {
            r.error(where, "a second state named \"" + s.name + "\"");
            continue;
        }
        c->states.push_back(std::move(s));
    }
    if (c->states.empty()) {
        r.error("states", "no usable state");
        return nullptr;
    }
    // Must wait until all states are read, because each may add bindings. If the first state
    // brings two and the second adds one more, both need flags of length 3 to be indexed by any
    // binding.
    for (auto& s : c->states) {
        s.uses.assign(c->bindings.size(), false);
        for (const auto& t : s.tracks) s.uses[t.binding] = true;
    }

    // Without "start", the first state that was accepted is used; the list is known to be
    // non-empty at this point. A "start" that names no state fails the whole load instead of
    // falling back to it.
    c->startState = 0;
    if (j.contains("start")) {
        std::string start;
        if (!r.Text(j["start"], start, "start")) return nullptr;
        c->startState = c->FindState(start);
        if (c->startState < 0) {
            r.error("start", "no state \"" + start + "\"");
            return nullptr;
        }
    }

    if (j.contains("transitions")) {
        const Json& list = j["transitions"];
        if (!list.is_array()) r.error("transitions", "expected a list");
        // Accepted transitions keep their order from the data.
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            AnimTransition t;
            if (ReadTransition(r, list[i], *c, t, "transitions[" + std::to_string(i) + "]"))
                c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

// A linear search by exact name. The result is an index into parameters, so that list must not be
// reordered once transitions hold such indices.
int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// State names are unique because FromJson refuses duplicates, so the first match is the only one.
// The index is what startState and the transitions store.
int AnimatorController::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace zr
