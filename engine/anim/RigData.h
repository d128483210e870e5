#pragma once
// The data of a stick-figure rig, shared by every StickRig that names it: bones (a tree of
// segments with lengths and angles), the parts drawn on them in order, colour roles and skins,
// and named animations that key bone angles and offsets over time. Read from assets/anim/NAME.json:
//
//   { "kind": "rig", "extends": "Person", "scale": 1, "mix": 0.1,
//     "colors": { "ink": "#1E2230" },
//     "skins":  { "skin1": { "shirt": "#E53935", "band": "#E53935" } },
//     "bones":  [ { "name": "root" },
//                 { "name": "torso", "parent": "root", "at": [0, 0], "angle": 90, "length": 0.26 } ],
//     "parts":  [ { "bone": "torso", "shape": "stroke", "width": 0.1, "color": "shirt",
//                   "outline": "ink", "outlineWidth": 0.02 },
//                 { "bones": ["armF", "foreArmF"], "width": 0.05, "color": "ink" },
//                 { "bone": "head", "shape": "circle", "radius": 0.11, "color": "ink" },
//                 { "name": "phone", "hidden": true, "bone": "foreArmF", "shape": "polygon",
//                   "points": [[0.1, -0.03], [0.16, -0.03], [0.16, 0.07], [0.1, 0.07]], "color": "#1E2230" }
//                   ],
//     "animations": { "scare": { "duration": 0.8,
//                       "bones": { "armF": { "rotate": [[0, 200], [0.4, 170, "InOutSine"], [0.8, 200]],
//                                            "translate": [[0, [0, 0]]] } },
//                       "tint": [[0, "#FFFFFF"]], "grey": [[0, 0]], "show": { "phone": [[0, 1]] },
//                       "events": [ { "t": 0.4, "event": "wave" } ] } } }
//
// Units: rig units (times "scale" gives the object's local units); angles in degrees, counter-
// clockwise, relative to the parent bone. A bone's "at" is its start in its parent's frame (x
// along the parent). Bones come parents first. An animation's "rotate" keys are the bone's angle
// relative to its parent; its "translate" keys are added to the bone's "at". A part's colour is a role
// (looked up in the skin, then in "colors") or "#RRGGBB". "extends" starts from another rig: bones of the
// same name are replaced and new ones added, colours, skins (role by role) and animations are merged, and
// "parts", when given, replace all. A "polygon" part is filled through its "points" (at least three, in the
// bone's frame) with its outline around it. A part with a "name" can be shown and hidden by animations:
// "show" keys its opacity (0 to 1); a part no playing animation keys is drawn at full opacity, or not at
// all when it is "hidden" (props such as a phone or a racket that only some animations hold).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimEvent.h"
#include "engine/anim/Keyframes.h"

namespace zr {

struct RigBone {
    std::string name;
    int parent = -1;
    Vector2 at;
    float angle = 0;
    float length = 0;
};

// A colour given as a role of the skin or rig, or as a fixed value.
struct RigColor {
    std::string role;
    Color value;
};

struct RigPart {
    enum class Shape { Stroke, Circle, Polygon };
    // For animations that show or hide the part ("" when none may).
    std::string name;
    // Not drawn unless an animation shows it.
    bool hidden = false;
    int bone = -1;
    Shape shape = Shape::Stroke;
    // Stroke ends in the bone's frame (default: the bone itself); a circle's centre is `from`.
    Vector2 from;
    Vector2 to;
    // A stroke (or a filled polygon) through more points in the bone's frame ("points"), or through a chain
    // of bones
    // ("bones": the first one's start, then each one's tip), drawn as one round-joined line.
    std::vector<Vector2> points;
    std::vector<int> chain;
    float width = 0.05f;
    float radius = 0.1f;
    RigColor color;
    // No outline when outlineWidth is 0.
    RigColor outline;
    float outlineWidth = 0;
};

struct RigBoneTimeline {
    int bone = -1;
    Keyframes<float> rotate;
    Keyframes<Vector2> translate;
};

// The opacity (0 to 1) over an animation of every part that bears one name (a prop may be several).
struct RigPartTimeline {
    std::string name;
    std::vector<int> parts;
    Keyframes<float> alpha;
};

struct RigAnimation {
    std::string name;
    float duration = 0;
    std::vector<RigBoneTimeline> bones;
    // A colour the whole figure is multiplied by; empty: none.
    Keyframes<Color> tint;
    // How far the figure's colours go towards grey, 0 to 1 (the dead); empty: none.
    Keyframes<float> grey;
    std::vector<RigPartTimeline> parts;
    std::vector<AnimEvent> events;
};

class RigData {
public:
    using BaseLookup = std::function<std::shared_ptr<const RigData>(const std::string&)>;
    // Builds a rig from a data file's contents; null when a required part is missing (no bones,
    // an unknown base). Lesser problems are reported through r and skipped.
    static std::shared_ptr<RigData> FromJson(const Json& j, const std::string& name, AnimReader& r,
                                             const BaseLookup& base);

    std::string name;
    float scale = 1;
    // Seconds over which a new animation blends in from the pose before it.
    float mix = 0;
    std::vector<RigBone> bones;
    std::vector<RigPart> parts;
    std::map<std::string, Color> colors;
    std::map<std::string, std::map<std::string, Color>> skins;
    std::map<std::string, RigAnimation> animations;

    int FindBone(const std::string& n) const;
    // The indices of the parts of that name (empty when none).
    std::vector<int> FindParts(const std::string& n) const;
    const RigAnimation* FindAnimation(const std::string& n) const;
    bool HasSkin(const std::string& n) const { return skins.count(n) > 0; }
    // The colour of c under the skin (a role missing from both skin and rig reads as magenta, so
    // a data mistake shows).
    Color Resolve(const RigColor& c, const std::string& skin) const;
};

}  // namespace zr
