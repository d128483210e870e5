#pragma once
// The data of a frame animator, shared by every Animator that names it: bool and trigger
// parameters, states with property tracks and events, and the transitions between states.
// Loaded from assets/anim/NAME.json (see AnimLibrary):
//
//   { "kind": "animator",
//     "parameters": { "Close": "bool", "Load": "trigger", "Open": true },   (a flag's default)
//     "start": "Open",
//     "states": [ { "name": "Open", "length": 0.2, "loop": false, "speed": 1, "calm": -1,
//                   "tracks": [ { "path": "", "property": "scale", "ease": "OutBack",
//                                 "keys": [[0, 0.6], [0.2, 1]] } ],
//                   "events": [ { "t": 0.2, "call": "Opened" } ] } ],
//     "transitions": [ { "from": "Open", "to": "Close", "when": { "Close": true } },
//                      { "from": "Close", "to": "Hidden", "exitTime": 1 },
//                      { "from": "any", "to": "Load", "when": { "Load": true } } ] }
//
// Track properties: "position" (local [x, y] or [x, y, z]), "scale" (a number for x and y, or a
// vector), "rotation" (local z degrees), "color", "active" (flags), "sprite" (art names), and
// "field" with "component" and "field" for any authored field of a component. "path" names a
// descendant of the animated object ("" or "." for the object itself). A state's length is its
// last key or event unless given. A transition needs conditions, an exit time (in state lengths
// since the state began), or both; a trigger is consumed by the transition it lets through.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimEvent.h"
#include "engine/anim/Keyframes.h"

namespace zr {

enum class AnimProperty { Position, Scale, Rotation, Color, Active, Sprite, Field };

// What a track drives: one property of one object (and component, for fields). Tracks of
// different states that drive the same thing share a binding.
struct AnimBindingKey {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::string component;
    std::string field;
    bool operator==(const AnimBindingKey&) const = default;
};

struct AnimTrack {
    enum class Kind { Float, Vector, Color, Discrete };
    int binding = -1;
    Kind kind = Kind::Float;
    // Vector tracks given as [x, y] (or a scale given as one number) keep the z they find.
    int dims = 3;
    Keyframes<float> floats;
    Keyframes<Vector3> vectors;
    Keyframes<Color> colors;
    Keyframes<Json> discrete;
};

struct AnimState {
    std::string name;
    float length = 0;
    bool loop = false;
    float speed = 1;
    // Seconds into a looping state where it holds still when the player wants less motion
    // (below 0: it keeps moving; for loops that carry meaning in their motion).
    float calm = -1;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    // uses[b]: some track of this state drives binding b.
    std::vector<bool> uses;
};

struct AnimParameter {
    enum class Kind { Bool, Trigger };
    std::string name;
    Kind kind = Kind::Bool;
    bool defaultValue = false;
};

struct AnimCondition {
    int parameter = -1;
    bool value = true;
};

struct AnimTransition {
    // -1: from any state.
    int from = -1;
    int to = -1;
    std::vector<AnimCondition> conditions;
    // Negative: no exit time.
    float exitTime = -1;
    // A transition from any state into the state already playing is skipped unless this is set.
    bool toSelf = false;
};

class AnimatorController {
public:
    // Builds a controller from a data file's contents; null when a required part is missing (no
    // states, an unknown start state). Lesser problems are reported through r and skipped.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& name,
                                                        AnimReader& r);

    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<AnimBindingKey> bindings;
    int startState = 0;

    // Index or -1.
    int FindParameter(const std::string& n) const;
    int FindState(const std::string& n) const;
};

}  // namespace zr
