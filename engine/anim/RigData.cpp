/*
 * Turns the JSON of a rig into a RigData and answers lookups by name on the result. FromJson
 * drives the helpers in a set order: copy of the base, scale and mix, colours and skins, bones,
 * parts, role check, animations. Parts turn bone names into list indices, and animations do the
 * same for bones and parts, so the lists they point into must be complete by then. Problems go to
 * the AnimReader and mostly cost just the entry at fault, but without a usable base or without
 * bones there is no rig.
 */
#include "engine/anim/RigData.h"

#include <algorithm>

namespace zr {

namespace {

// Text that starts with '#' becomes a fixed value, and other text is kept as a role without
// looking it up; FromJson checks the roles once all parts are read. The role is cleared for a
// fixed value because Resolve looks at the role first.
bool ReadRigColor(AnimReader& r, const Json& j, RigColor& out, const std::string& where) {
    std::string text;
    if (!r.Text(j, text, where)) return false;
    if (!text.empty() && text[0] == '#') {
        out.role.clear();
        return r.ColorValue(j, out.value, where);
    }
    if (text.empty()) {
        r.error(where, "a colour is a role name or \"#RRGGBB\"");
        return false;
    }
    out.role = text;
    return true;
}

// Merges into out: a role given here overwrites the one from the base, and a colour that cannot be
// read leaves the earlier entry as it was.
void ReadColorMap(AnimReader& r, const Json& j, std::map<std::string, Color>& out, const std::string& where) {
    if (!j.is_object()) {
        r.error(where, "expected an object of role: colour");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        Color c;
        if (r.ColorValue(it.value(), c, where + ": " + it.key())) out[it.key()] = c;
    }
}

// Adds new bones at the end and changes known ones in place. Each entry is built in a local copy,
// so one dropped by an error leaves the list untouched.
void ReadBones(AnimReader& r, const Json& j, RigData& d) {
    if (!j.is_array()) {
        r.error("bones", "expected a list of bones");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string where = "bones[" + std::to_string(i) + "]";
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
            r.error(where, "a bone is an object with a \"name\"");
            continue;
        }
        r.CheckKeys(b, {"name", "parent", "at", "angle", "length"}, where);
        RigBone bone;
        bone.name = b["name"].get<std::string>();
        where += " \"" + bone.name + "\"";
        int existing = d.FindBone(bone.name);
        // Starts from the known bone, so fields the entry omits keep their values. With a base
        // torso of angle 90 and length 0.26, an entry giving just length 0.3 keeps the angle 90
        // and the parent.
        if (existing >= 0) bone = d.bones[existing];
        if (b.contains("parent")) {
            std::string parent;
            if (!r.Text(b["parent"], parent, where + ": parent")) continue;
            bone.parent = d.FindBone(parent);
            // Parents come first, so a pose is one pass down the list.
            int self = existing >= 0 ? existing : static_cast<int>(d.bones.size());
            // FindBone's -1 for an unknown name fails here too. A new bone may name any bone
            // already in the list; an existing bone at index 2 may name 0 or 1, but not itself or
            // a later one, which also rules out cycles.
            if (bone.parent < 0 || bone.parent >= self) {
                r.error(where, "the parent \"" + parent + "\" must be a bone listed before it");
                continue;
            }
        }
        if (b.contains("at")) r.Vec2(b["at"], bone.at, where + ": at");
        if (b.contains("angle")) r.Number(b["angle"], bone.angle, where + ": angle");
        if (b.contains("length")) {
            r.Number(b["length"], bone.length, where + ": length");
            // The bone stays in the list with length 0, so bones that name it as parent still find
            // it.
            if (bone.length < 0) {
                r.error(where, "a bone's length cannot be negative");
                bone.length = 0;
            }
        }
        // Writing back to the same slot keeps the index that child bones and inherited animations
        // already hold.
        if (existing >= 0)
            d.bones[existing] = bone;
        else
            d.bones.push_back(bone);
    }
}

// Replaces the whole list, inherited parts included, and clears it even when the value turns out
// not to be a list. The order of the list is the order in which StickRig draws.
void ReadParts(AnimReader& r, const Json& j, RigData& d) {
    d.parts.clear();
    if (!j.is_array()) {
        r.error("parts", "expected a list of parts");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& p = j[i];
        std::string where = "parts[" + std::to_string(i) + "]";
        // When both keys are present "bones" wins and "bone" is not looked at.
        bool chained = p.is_object() && p.contains("bones");
        if (!p.is_object() || (!chained && (!p.contains("bone") || !p["bone"].is_string()))) {
            r.error(where, "a part is an object naming its \"bone\" (or its \"bones\")");
            continue;
        }
        r.CheckKeys(p,
                    {"name", "hidden", "bone", "bones", "shape", "from", "to", "points", "at", "width",
                     "radius", "color", "outline", "outlineWidth"},
                    where);
        RigPart part;
        if (p.contains("name")) r.Text(p["name"], part.name, where + ": name");
        if (p.contains("hidden")) {
            if (p["hidden"].is_boolean())
                part.hidden = p["hidden"].get<bool>();
            else
                r.error(where + ": hidden", "expected true or false");
        }
        if (chained) {
            const Json& list = p["bones"];
            bool ok = list.is_array() && list.size() >= 1;
            // Stops at the first name that is not a known bone. The -1 pushed in that case goes no
            // further, since the part is then dropped.
            for (size_t k = 0; ok && k < list.size(); ++k) {
                int b = list[k].is_string() ? d.FindBone(list[k].get<std::string>()) : -1;
                if (b < 0) {
                    r.error(where, "no bone " + list[k].dump());
                    ok = false;
                }
                part.chain.push_back(b);
            }
            if (!ok) {
                // An unknown bone was already reported in the loop, so this message is for a value
                // that is not a list or is empty.
                if (!list.is_array() || list.empty()) r.error(where, "\"bones\" is a list of bone names");
                continue;
            }
            // A chained part also gets a valid single bone, which the default stroke end below
            // uses as an index.
            part.bone = part.chain.front();
        } else {
            std::string bone = p["bone"].get<std::string>();
            part.bone = d.FindBone(bone);
            if (part.bone < 0) {
                r.error(where, "no bone \"" + bone + "\"");
                continue;
            }
        }
        std::string shape = "stroke";
        if (p.contains("shape") && !r.Text(p["shape"], shape, where + ": shape")) continue;
        if (shape == "stroke") {
            part.shape = RigPart::Shape::Stroke;
            // By default a stroke runs along its bone, from {0, 0} to the tip: a bone of length
            // 0.26 gives {0.26, 0}. It is set before "from" and "to" are read so that they can
            // override it.
            part.to = {d.bones[part.bone].length, 0};
            if (p.contains("from")) r.Vec2(p["from"], part.from, where + ": from");
            if (p.contains("to")) r.Vec2(p["to"], part.to, where + ": to");
            if (p.contains("points")) {
                const Json& pts = p["points"];
                if (!pts.is_array() || pts.size() < 2)
                    r.error(where, "\"points\" is a list of at least two [x, y]");
                for (size_t k = 0; pts.is_array() && k < pts.size(); ++k) {
                    Vector2 q;
                    if (r.Vec2(pts[k], q, where + ": points[" + std::to_string(k) + "]"))
                        part.points.push_back(q);
                }
                // One point makes no line. With the list cleared, StickRig falls back to the
                // stroke between from and to.
                if (part.points.size() < 2) part.points.clear();
            }
        } else if (shape == "polygon") {
            part.shape = RigPart::Shape::Polygon;
            const Json* pts = p.contains("points") ? &p["points"] : nullptr;
            for (size_t k = 0; pts && pts->is_array() && k < pts->size(); ++k) {
                Vector2 q;
                if (r.Vec2((*pts)[k], q, where + ": points[" + std::to_string(k) + "]"))
                    part.points.push_back(q);
            }
            // Counts the points that could be read, not those listed: three entries with one bad
            // leave two, and the part is dropped. A missing or mistyped "points" leaves none and
            // ends here as well.
            if (part.points.size() < 3) {
                r.error(where, "a polygon needs \"points\": a list of at least three [x, y]");
                continue;
            }
        } else if (shape == "circle") {
            part.shape = RigPart::Shape::Circle;
            if (p.contains("at")) r.Vec2(p["at"], part.from, where + ": at");
            if (p.contains("radius")) r.Number(p["radius"], part.radius, where + ": radius");
        } else {
            r.error(where,
                    "unknown shape \"" + shape + "\" (expected \"stroke\", \"circle\" or \"polygon\")");
            continue;
        }
        if (p.contains("width")) r.Number(p["width"], part.width, where + ": width");
        // A colour is required, so a missing or unreadable one drops the part. The inner test
        // reports just the missing key.
        if (!p.contains("color") || !ReadRigColor(r, p["color"], part.color, where + ": color")) {
            if (!p.contains("color")) r.error(where, "a part needs a \"color\"");
            continue;
        }
        if (p.contains("outline")) {
            ReadRigColor(r, p["outline"], part.outline, where + ": outline");
            // Naming an outline is enough to get one, 0.02 rig units wide. This has to come before
            // "outlineWidth" is read, so that a given width, 0 included, takes its place.
            part.outlineWidth = 0.02f;
        }
        if (p.contains("outlineWidth"))
            r.Number(p["outlineWidth"], part.outlineWidth, where + ": outlineWidth");
        // Negative sizes become 0 rather than dropping the part.
        part.width = std::max(0.0f, part.width);
        part.radius = std::max(0.0f, part.radius);
        part.outlineWidth = std::max(0.0f, part.outlineWidth);
        d.parts.push_back(part);
    }
}

// Fills a from j, with bone and part names resolved against d, whose lists must be final. Tracks
// that fail are reported and left out; false is returned only when j is not an object. Along the
// way end gathers the latest time seen, which serves as the duration if none is given.
bool ReadAnimation(AnimReader& r, const Json& j, const RigData& d, RigAnimation& a,
                   const std::string& where) {
    if (!j.is_object()) {
        r.error(where, "an animation is an object");
        return false;
    }
    r.CheckKeys(j, {"duration", "bones", "tint", "grey", "show", "events"}, where);
    float end = 0;
    if (j.contains("bones")) {
        const Json& bones = j["bones"];
        if (!bones.is_object()) r.error(where + ": bones", "expected an object of bone name: timelines");
        for (auto it = bones.begin(); bones.is_object() && it != bones.end(); ++it) {
            std::string at = where + ": bones: " + it.key();
            RigBoneTimeline tl;
            tl.bone = d.FindBone(it.key());
            if (tl.bone < 0) {
                r.error(at, "no bone \"" + it.key() + "\"");
                continue;
            }
            const Json& t = it.value();
            r.CheckKeys(t, {"rotate", "translate", "ease"}, at);
            // The bone's "ease" is the default for both of its tracks; a key with its own ease
            // overrides it.
            KeyEase ease;
            if (t.contains("ease")) r.EaseName(t["ease"], ease, at + ": ease");
            if (t.contains("rotate"))
                tl.rotate.Read(
                    r, t["rotate"], at + ": rotate", ease,
                    [&r](const Json& v, float& out, const std::string& w) { return r.Number(v, out, w); });
            if (t.contains("translate"))
                tl.translate.Read(
                    r, t["translate"], at + ": translate", ease,
                    [&r](const Json& v, Vector2& out, const std::string& w) { return r.Vec2(v, out, w); });
            // A timeline with no usable key in either track has nothing to play and is not stored.
            if (tl.rotate.empty() && tl.translate.empty()) continue;
            // An empty track counts as 0 here. Rotate keys up to 0.8 and a single translate key at
            // 0 give an end of 0.8.
            end = std::max({end, tl.rotate.endTime(), tl.translate.endTime()});
            a.bones.push_back(std::move(tl));
        }
    }
    if (j.contains("tint")) {
        a.tint.Read(
            r, j["tint"], where + ": tint", KeyEase{},
            [&r](const Json& v, Color& out, const std::string& w) { return r.ColorValue(v, out, w); });
        end = std::max(end, a.tint.endTime());
    }
    if (j.contains("grey")) {
        a.grey.Read(r, j["grey"], where + ": grey", KeyEase{},
                    [&r](const Json& v, float& out, const std::string& w) {
                        if (!r.Number(v, out, w)) return false;
                        // A value out of range makes Keyframes::Read leave out that key instead of
                        // clamping it; the other keys stay.
                        if (out < 0 || out > 1) {
                            r.error(w, "grey goes from 0 to 1");
                            return false;
                        }
                        return true;
                    });
        end = std::max(end, a.grey.endTime());
    }
    if (j.contains("show")) {
        const Json& show = j["show"];
        if (!show.is_object()) r.error(where + ": show", "expected an object of part name: opacity keys");
        for (auto it = show.begin(); show.is_object() && it != show.end(); ++it) {
            std::string at = where + ": show: " + it.key();
            RigPartTimeline tl;
            tl.name = it.key();
            // One name may stand for several parts. The name is stored beside the indices because
            // a rig that extends this one can replace the parts, and FromJson then has to look
            // them up again.
            tl.parts = d.FindParts(it.key());
            if (tl.parts.empty()) {
                r.error(at, "no part named \"" + it.key() + "\"");
                continue;
            }
            bool ok = tl.alpha.Read(r, it.value(), at, KeyEase{},
                                    [&r](const Json& v, float& out, const std::string& w) {
                                        if (!r.Number(v, out, w)) return false;
                                        if (out < 0 || out > 1) {
                                            r.error(w, "an opacity goes from 0 to 1");
                                            return false;
                                        }
                                        return true;
                                    });
            // StickRig samples alpha without testing for keys, and Sample needs at least one, so a
            // timeline without keys must not be stored.
            if (!ok) continue;
            end = std::max(end, tl.alpha.endTime());
            a.parts.push_back(std::move(tl));
        }
    }
    if (j.contains("events")) AnimEvent::ReadList(r, j["events"], a.events, where + ": events");
    // Events stretch the animation too: with the last key at 0.8 and an event at 1.0 the duration
    // is 1.0.
    for (const auto& e : a.events) end = std::max(end, e.time);
    a.duration = end;
    if (j.contains("duration")) {
        float dur = 0;
        // A given duration wins even when it is shorter than the keys; a negative one is ignored
        // and the gathered end stays.
        if (r.Number(j["duration"], dur, where + ": duration") && dur >= 0) a.duration = dur;
    }
    return true;
}

}  // namespace

std::shared_ptr<RigData> RigData::FromJson(const Json& j, const std::string& name, AnimReader& r,
                                           const BaseLookup& base) {
    if (!j.is_object()) {
        r.error("", "a rig file holds an object");
        return nullptr;
    }
    r.CheckKeys(
        j, {"kind", "about", "extends", "scale", "mix", "colors", "skins", "bones", "parts", "animations"},
        "");
    auto d = std::make_shared<RigData>();
    if (j.contains("extends")) {
        std::string baseName;
        if (!r.Text(j["extends"], baseName, "extends")) return nullptr;
        // The lookup itself may be empty, in which case no rig can extend another. A base that is
        // found is copied whole, so the changes below do not touch the shared original. The bone
        // indices in its animations stay right because ReadBones never moves or removes a bone.
        std::shared_ptr<const RigData> b = base ? base(baseName) : nullptr;
        if (!b) {
            r.error("extends", "no usable rig \"" + baseName + "\"");
            return nullptr;
        }
        *d = *b;
    }
    // Comes after the copy, which brought the base's name along.
    d->name = name;
    if (j.contains("scale")) {
        r.Number(j["scale"], d->scale, "scale");
        // A bad scale falls back to 1, not to the base's scale.
        if (d->scale <= 0) {
            r.error("scale", "a rig's scale must be above 0");
            d->scale = 1;
        }
    }
    if (j.contains("mix")) {
        // With a mix of 0, StickRig switches animations without blending.
        r.Number(j["mix"], d->mix, "mix");
        d->mix = std::max(0.0f, d->mix);
    }
    if (j.contains("colors")) ReadColorMap(r, j["colors"], d->colors, "colors");
    if (j.contains("skins")) {
        const Json& skins = j["skins"];
        if (!skins.is_object()) r.error("skins", "expected an object of skin name: roles");
        // Indexing by name creates a new skin or opens the inherited one, so skins merge role by
        // role: a base skin with "shirt" and "band" keeps its "band" when just "shirt" is given
        // here.
        for (auto it = skins.begin(); skins.is_object() && it != skins.end(); ++it)
            ReadColorMap(r, it.value(), d->skins[it.key()], "skins: " + it.key());
    }
    if (j.contains("bones")) ReadBones(r, j["bones"], *d);
    // Bones taken from the base count, so a rig that extends another need not list any.
    if (d->bones.empty()) {
        r.error("bones", "a rig needs bones");
        return nullptr;
    }
    if (j.contains("parts")) {
        // Inherited animations still hold indices into the old part list after this call. A name
        // the new list lacks gives an empty index list, and its timeline then changes nothing.
        ReadParts(r, j["parts"], *d);
        // Animations taken from the base show parts by name: find them among the new parts.
        for (auto& [n, a] : d->animations)
            for (auto& tl : a.parts) tl.parts = d->FindParts(tl.name);
    }
    // A role no skin and no rig colour gives would draw in the warning colour.
    for (size_t i = 0; i < d->parts.size(); ++i) {
        // An empty role means a fixed colour or no outline, and needs no check.
        for (const RigColor* c : {&d->parts[i].color, &d->parts[i].outline}) {
            if (c->role.empty() || d->colors.count(c->role)) continue;
            // A role missing from the rig colours must be in every skin, since any of them may be
            // worn. With "band" in skin1 but not in skin2 it is reported; with no skins at all the
            // flag starts false and it is reported too. The part is kept either way.
            bool inSkins = !d->skins.empty();
            for (const auto& [skin, roles] : d->skins) inSkins = inSkins && roles.count(c->role);
            if (!inSkins)
                r.error("parts[" + std::to_string(i) + "]",
                        "colour role \"" + c->role + "\" is neither a rig colour nor in every skin");
        }
    }
    if (j.contains("animations")) {
        const Json& anims = j["animations"];
        if (!anims.is_object()) r.error("animations", "expected an object of name: animation");
        for (auto it = anims.begin(); anims.is_object() && it != anims.end(); ++it) {
            RigAnimation a;
            a.name = it.key();
            // An animation of the same name replaces the inherited one as a whole, without merging
            // tracks. If reading fails, the inherited one stays.
            if (ReadAnimation(r, it.value(), *d, a, "animations: " + it.key()))
                d->animations[a.name] = std::move(a);
        }
    }
    return d;
}

// Returns the index of the bone, or -1. ReadBones folds repeated names into one bone, so the first
// match is the only one in a rig it built.
int RigData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

// An empty name matches nothing; otherwise it would pick up all the unnamed parts.
std::vector<int> RigData::FindParts(const std::string& n) const {
    std::vector<int> out;
    for (size_t i = 0; i < parts.size() && !n.empty(); ++i)
        if (parts[i].name == n) out.push_back(static_cast<int>(i));
    return out;
}

// The pointer leads into this rig's own map, so it may be used only while the rig lives and the
// entry stays in place.
const RigAnimation* RigData::FindAnimation(const std::string& n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

// Looks in the skin first, then in the rig's colours. An unknown skin name is no error here: the
// search just moves on to the rig's colours.
Color RigData::Resolve(const RigColor& c, const std::string& skin) const {
    if (c.role.empty()) return c.value;
    auto s = skins.find(skin);
    if (s != skins.end()) {
        auto it = s->second.find(c.role);
        if (it != s->second.end()) return it->second;
    }
    auto it = colors.find(c.role);
    if (it != colors.end()) return it->second;
    return {1, 0, 1, 1};
}

}  // namespace zr
