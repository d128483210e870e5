// The rig's runtime. Each track has a current entry and a queue; an entry's time runs from its
// start, and a queued entry begins once the time passes its start point, taking the overshoot
// with it so chained animations do not drift. The pose is rebuilt after every advance: the rig's
// own pose, then each track's keyed bones in track order, blended in from the pose shown before a
// switch over the rig's mix time. Events are collected while the tracks advance and fired once the
// new pose is in place, so a handler sees the pose of its moment and may change the tracks.
//
// Operations load the data on first use, so a figure that is still inactive (hidden people
// waiting to be shown) can already be given its skin and animation.

#include "engine/anim/StickRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimLibrary.h"
#include "engine/base/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

ZR_REGISTER_COMPONENT(StickRig);

namespace {
// Turns v counter-clockwise with y pointing up: {1, 0} by 90 degrees gives {0, 1}.
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Towards the colour's own grey (its luminance) by amount, alpha kept.
Color Greyed(Color c, float amount) {
    if (amount <= 0) return c;
    // The weights add up to 1, so white and greys keep their brightness. Pure red has l = 0.299;
    // by an amount of 0.5 it becomes about {0.65, 0.15, 0.15}.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {c.r + (l - c.r) * amount, c.g + (l - c.g) * amount, c.b + (l - c.b) * amount, c.a};
}
// Maps an entry's running time to a time inside the animation. With a duration of 0.8 and a time
// of 2.0 a loop samples at 0.4, while a single play holds at 0.8. A duration of 0 is caught first,
// as fmod by 0 gives no number.
float SampleTime(const RigAnimation* a, bool loop, float time) {
    if (!a || a->duration <= 0) return 0;
    return loop ? std::fmod(time, a->duration) : std::min(time, a->duration);
}
}  // namespace

StickRig::StickRig() = default;
StickRig::~StickRig() = default;

// Writing the "rig" field loads nothing by itself; ensure notices the changed name at the next
// use. Of the operations, Initialize restarts from the data already held, while Reload has the
// library forget the rig first.
void StickRig::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("rig", rig_);
    v.field("skin", skin_);
    v.field("animation", animation_);
    v.field("loop", loop_);
    v.field("timeScale", timeScale_);
    v.field("unscaledTime", unscaledTime_);
    v.field("tint", tint_);
    v.op("SetSkin", this, &StickRig::setSkinOp);
    v.op("PlayLoop", this, &StickRig::playLoopOp);
    v.op("PlayOnce", this, &StickRig::playOnceOp);
    v.op("Reload", this, &StickRig::Reload);
    v.op("Initialize", this, &StickRig::Initialize);
}

void StickRig::Awake() {
    ensure();
}

// Advance applies timeScale_ to whichever clock is chosen here, so it also scales unscaled time.
void StickRig::LateUpdate() {
    Advance(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Runs on each Advance. attempted_ keeps a rig that failed to load from being tried again every
// frame; a changed name still gets its own try.
void StickRig::ensure() {
    if (!attempted_ || loadedName_ != rig_) load();
}

// Initialize runs even when no data came back, so that tracks pointing into the previous rig are
// dropped.
void StickRig::load() {
    attempted_ = true;
    loadedName_ = rig_;
    data_ = rig_.empty() ? nullptr : AnimLibrary::Rig(rig_);
    Initialize();
}

void StickRig::setRig(const std::string& name) {
    rig_ = name;
    load();
}

void StickRig::Reload() {
    AnimLibrary::Forget(rig_);
    load();
}

// Puts the runtime back to its start. Tracks go first because their entries hold plain pointers
// into rig data. The bone arrays are sized here and pose writes to them by index without resizing,
// so this must run whenever data_ changes.
void StickRig::Initialize() {
    tracks_.clear();
    std::shared_ptr<const RigData> d = data_;
    size_t n = d ? d->bones.size() : 0;
    angle_.assign(n, 0);
    at_.assign(n, {});
    worldAngle_.assign(n, 0);
    origin_.assign(n, {});
    animTint_ = Color::white();
    if (!d) return;
    if (!d->skins.empty() && !d->HasSkin(skin_))
        Log::Warning("ANIM: rig \"", d->name, "\" has no skin \"", skin_, "\"; its colours fall back");
    if (!animation_.empty()) {
        // The starting animation begins without a mix: the arrays hold just zeros at this point,
        // and a blend would start from that collapsed figure.
        const RigAnimation* a = d->FindAnimation(animation_);
        if (a)
            begin(track(0), Entry{a, loop_}, false);
        else
            Log::Warning("ANIM: rig \"", d->name, "\" has no animation \"", animation_, "\" to start with");
    }
    pose();
}

// Only stores the choice; it takes effect at the next Initialize, and what is playing now goes on.
void StickRig::setStartingAnimation(const std::string& name, bool loop) {
    animation_ = name;
    loop_ = loop;
}

// 0 is allowed and freezes the figure. A rejected value leaves the old scale in force.
void StickRig::setTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) {
        Log::Warning("ANIM: rig time scale must be a number of at least 0, not ", s, "; kept ", timeScale_);
        return;
    }
    timeScale_ = s;
}

// Creates the track if needed, along with those below it: index 2 on an empty list makes three. A
// negative index means track 0. Growing the list may move it, so a reference from an earlier call
// must not be kept.
StickRig::Track& StickRig::track(int index) {
    index = std::max(0, index);
    if (static_cast<int>(tracks_.size()) <= index) tracks_.resize(index + 1);
    return tracks_[index];
}

// Looks up without creating, so the queries can stay const; null when there is no such track.
const StickRig::Track* StickRig::findTrack(int index) const {
    return index >= 0 && index < static_cast<int>(tracks_.size()) ? &tracks_[index] : nullptr;
}

// Makes e the current entry and leaves the queue alone. For a mix it saves the pose as last built,
// with all tracks in it, so it must run before pose overwrites angle_ and at_.
void StickRig::begin(Track& t, const Entry& e, bool mix) {
    if (mix && data_ && data_->mix > 0 && !angle_.empty()) {
        t.mixAngle = angle_;
        t.mixAt = at_;
        t.mixTime = 0;
        t.mixDuration = data_->mix;
    } else {
        t.mixDuration = 0;
    }
    t.current = e;
    t.current.time = 0;
    // Marks that no time has been played yet, which lets advanceTrack include events at time 0 and
    // keeps IsComplete false.
    t.current.fresh = true;
}

// Replaces the current entry and drops the queue. An unknown name returns false and leaves the
// track as it was. The new pose is built at once, so bone queries right after the call already
// answer for it.
bool StickRig::SetAnimation(int trackIndex, const std::string& name, bool loop) {
    ensure();
    const RigAnimation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        Log::Warning("ANIM: rig \"", rig_, "\" on ", gameObject() ? gameObject()->path() : "?",
                     data_ ? " has no animation \"" : " has no data to play \"", name, "\"");
        return false;
    }
    Track& t = track(trackIndex);
    t.queue.clear();
    begin(t, Entry{a, loop}, true);
    pose();
    return true;
}

// The time at which an entry may hand over to the next. A single play gives its duration. A loop
// of 0.8 at time 2.0 is in its third cycle: floor(2.5) + 1 = 3, so it gives 2.4.
float StickRig::playThrough(const Entry& e) const {
    float d = e.anim ? e.anim->duration : 0.0f;
    if (!e.loop || d <= 0) return d;
    // The end of the cycle under way.
    return (std::floor(e.time / d) + 1.0f) * d;
}

// Works out startAfter, which is counted on the clock of the entry just before the new one, not on
// a clock of the track.
bool StickRig::AddAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    ensure();
    const RigAnimation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        Log::Warning("ANIM: rig \"", rig_, "\" cannot queue \"", name, "\": no such animation");
        return false;
    }
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    Track& t = track(trackIndex);
    Entry next{a, loop};
    if (!t.queue.empty()) {
        const Entry& prev = t.queue.back();
        // The entry before it has not begun and will start near 0, so its duration is enough; a
        // looping one gets a single cycle before it hands over.
        next.startAfter = (prev.anim ? prev.anim->duration : 0.0f) + delay;
    } else if (!t.current.anim) {
        if (delay <= 0) {
            begin(t, next, true);
            pose();
            return true;
        }
        // The clock of an empty track runs as well, so the delay counts from its present time.
        next.startAfter = t.current.time + delay;
    } else {
        next.startAfter = playThrough(t.current) + delay;
    }
    t.queue.push_back(next);
    return true;
}

// Empties the slot instead of erasing it, so the other tracks keep their indices. The bones it
// drove return to what the rig and the other tracks give, without a blend.
void StickRig::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return;
    tracks_[trackIndex] = Track{};
    pose();
}

void StickRig::ClearTracks() {
    tracks_.clear();
    pose();
}

// The static string gives the reference something to refer to when nothing plays. A name that is
// returned belongs to the rig data and should be copied if it has to outlast a reload.
const std::string& StickRig::CurrentAnimation(int trackIndex) const {
    static const std::string none;
    const Track* t = findTrack(trackIndex);
    return t && t->current.anim ? t->current.anim->name : none;
}

bool StickRig::CurrentLoop(int trackIndex) const {
    const Track* t = findTrack(trackIndex);
    return t && t->current.anim && t->current.loop;
}

// The time is not wrapped: a loop of 0.8 may report 2.0.
float StickRig::TrackTime(int trackIndex) const {
    const Track* t = findTrack(trackIndex);
    return t ? t->current.time : 0.0f;
}

// The fresh test matters for an animation of duration 0, which would otherwise count as complete
// before its first Advance.
bool StickRig::IsComplete(int trackIndex) const {
    const Track* t = findTrack(trackIndex);
    return t && t->current.anim && !t->current.loop && !t->current.fresh &&
           t->current.time >= t->current.anim->duration;
}

int StickRig::QueuedCount(int trackIndex) const {
    const Track* t = findTrack(trackIndex);
    return t ? static_cast<int>(t->queue.size()) : 0;
}

bool StickRig::SetSkin(const std::string& name) {
    ensure();
    if (!data_) {
        Log::Warning("ANIM: rig \"", rig_, "\" has no data; skin \"", name, "\" not applied");
        return false;
    }
    if (!data_->HasSkin(name)) {
        Log::Warning("ANIM: rig \"", data_->name, "\" has no skin \"", name, "\"; kept \"", skin_, "\"");
        return false;
    }
    // No new pose is needed, since colours are looked up each time the shapes are built.
    skin_ = name;
    return true;
}

// This and the next two drop the bool result, so a failure shows just in the log. The play
// operations use track 0.
void StickRig::setSkinOp(std::string name) {
    SetSkin(name);
}
void StickRig::playLoopOp(std::string name) {
    SetAnimation(0, name, true);
}
void StickRig::playOnceOp(std::string name) {
    SetAnimation(0, name, false);
}

void StickRig::advanceTrack(Track& t, float dt, std::vector<const AnimEvent*>& due) {
    t.mixTime += dt;
    Entry& e = t.current;
    // A first step starts from -1, before time 0, so that an event keyed at 0 is not taken as
    // already passed.
    float from = e.fresh ? -1.0f : e.time;
    e.time += dt;
    e.fresh = false;
    if (e.anim) AnimEvent::Collect(e.anim->events, e.anim->duration, e.loop, from, e.time, due);
    // One long step can run through several entries. If the current time reaches 1.5 and the queue
    // holds start points 0.8 and 0.5, the first begins 0.7 in, which is past 0.5, so the second
    // follows 0.2 in. Events of the entry passed over are still collected.
    while (!t.queue.empty() && t.current.time >= t.queue.front().startAfter) {
        float over = t.current.time - t.queue.front().startAfter;
        // Copied, because the erase below destroys the queue's own entry.
        Entry next = t.queue.front();
        t.queue.erase(t.queue.begin());
        begin(t, next, true);
        // begin set both clocks to 0; the overshoot is put back so that the blend and the
        // animation are as far along as if the switch had come on time.
        t.mixTime = over;
        Entry& n = t.current;
        n.time = over;
        n.fresh = false;
        AnimEvent::Collect(n.anim->events, n.anim->duration, n.loop, -1.0f, over, due);
    }
}

void StickRig::Advance(float seconds) {
    ensure();
    if (!data_) return;
    float dt = seconds * timeScale_;
    // A bad or negative step counts as 0 and the rest still runs: a fresh entry then collects the
    // events from -1 to 0.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Keeps the events' data alive if a handler reloads the rig.
    std::shared_ptr<const RigData> keep = data_;
    // Plain pointers to events inside the rig data, gathered over all tracks before any handler
    // runs.
    std::vector<const AnimEvent*> due;
    for (auto& t : tracks_) advanceTrack(t, dt, due);
    pose();
    fire(due);
}

void StickRig::fire(const std::vector<const AnimEvent*>& due) {
    for (const AnimEvent* e : due) {
        e->Fire(*this, static_cast<const void*>(this));
        // The copy lets a handler add or remove listeners during the loop. A listener removed by
        // another still gets the event under way, and one added here gets the next.
        auto listeners = listeners_;
        for (auto& [id, fn] : listeners)
            if (fn) fn(e->name);
    }
}

// Rebuilds everything from the rig's own pose and the track times, without moving time, so calling
// it twice gives the same result. Tracks are laid over each other in order, and bones are then
// carried from parent to child.
void StickRig::pose() {
    const RigData* d = data_.get();
    if (!d) return;
    size_t n = d->bones.size();
    for (size_t i = 0; i < n; ++i) {
        angle_[i] = d->bones[i].angle;
        at_[i] = d->bones[i].at;
    }
    animTint_ = Color::white();
    animGrey_ = 0;
    partAlpha_.resize(d->parts.size());
    // Hidden parts start at 0 on each rebuild, so a prop vanishes as soon as no track keys its
    // opacity.
    for (size_t i = 0; i < d->parts.size(); ++i) partAlpha_[i] = d->parts[i].hidden ? 0.0f : 1.0f;
    for (const auto& t : tracks_) {
        const Entry& e = t.current;
        if (e.anim) {
            float lt = SampleTime(e.anim, e.loop, e.time);
            for (const auto& tl : e.anim->bones) {
                const RigBone& b = d->bones[tl.bone];
                if (!tl.rotate.empty()) angle_[tl.bone] = tl.rotate.Sample(lt);
                // The offset is added to the rig's own start, not to at_, so offsets of two tracks
                // do not add up: the later one wins. With at {0.1, 0} and a key of {0, 0.05} the
                // bone starts at {0.1, 0.05}.
                if (!tl.translate.empty()) at_[tl.bone] = b.at + tl.translate.Sample(lt);
            }
            if (!e.anim->tint.empty()) animTint_ = e.anim->tint.Sample(lt);
            if (!e.anim->grey.empty()) animGrey_ = e.anim->grey.Sample(lt);
            for (const auto& pt : e.anim->parts) {
                float alpha = pt.alpha.Sample(lt);
                for (int i : pt.parts)
                    if (i >= 0 && i < static_cast<int>(partAlpha_.size())) partAlpha_[i] = alpha;
            }
        }
        // The blend sits inside the track loop, so a later track still lays its keys over the
        // blended bones. Only angles and offsets blend; tint, grey and opacity change at once.
        if (t.mixDuration > 0 && t.mixTime < t.mixDuration && t.mixAngle.size() == n) {
            // Runs from 0 up to, but not reaching, 1: 0.04 s into a mix of 0.1 gives 0.4. Going
            // from 350 to 10 degrees, the difference is 20, so halfway the bone stands at 360.
            float k = t.mixTime / t.mixDuration;
            for (size_t i = 0; i < n; ++i) {
                // The short way round: an arm coming up from the rig's pose does not swing across.
                angle_[i] = t.mixAngle[i] + Mathf::DeltaAngle(t.mixAngle[i], angle_[i]) * k;
                at_[i] = t.mixAt[i] + (at_[i] - t.mixAt[i]) * k;
            }
        }
    }
    // Relies on each parent having a lower index, which ReadBones enforces, so its origin_ and
    // worldAngle_ are ready. With scale 1 and a parent at {0, 0} turned 90, a child at {0.26, 0}
    // with angle 110 starts at {0, 0.26} and points to 200.
    for (size_t i = 0; i < n; ++i) {
        int p = d->bones[i].parent;
        Vector2 at = at_[i] * d->scale;
        if (p < 0) {
            origin_[i] = at;
            worldAngle_[i] = angle_[i];
        } else {
            origin_[i] = origin_[p] + Rotate(at, worldAngle_[p]);
            worldAngle_[i] = worldAngle_[p] + angle_[i];
        }
    }
}

// Gives the highest opacity among the parts of that name as of the last pose, and 0 for an unknown
// name or without data.
float StickRig::PartAlpha(const std::string& part) const {
    if (!data_) return 0;
    float alpha = 0;
    for (int i : data_->FindParts(part))
        if (i < static_cast<int>(partAlpha_.size())) alpha = std::max(alpha, partAlpha_[i]);
    return alpha;
}

// Answers from the last pose in the object's local units and loads nothing. When it returns false,
// out is left unchanged.
bool StickRig::LocalBone(const std::string& bone, BonePose& out) const {
    if (!data_) return false;
    int i = data_->FindBone(bone);
    if (i < 0 || i >= static_cast<int>(origin_.size())) return false;
    out.origin = origin_[i];
    out.angle = worldAngle_[i];
    out.tip = origin_[i] + Rotate({data_->bones[i].length * data_->scale, 0}, worldAngle_[i]);
    return true;
}

Vector3 StickRig::BoneTipWorld(const std::string& bone) const {
    Transform* t = transform();
    BonePose p;
    // For an unknown bone the object's own position stands in for the tip.
    if (!LocalBone(bone, p)) return t ? t->position() : Vector3{};
    return t ? t->TransformPoint({p.tip.x, p.tip.y, 0}) : Vector3{p.tip.x, p.tip.y, 0};
}

std::vector<RigShape> StickRig::LocalShapes() const {
    std::vector<RigShape> out;
    const RigData* d = data_.get();
    // Without data, or with bone arrays that do not match it, there is nothing to index, and the
    // list stays empty.
    if (!d || origin_.size() != d->bones.size()) return out;
    Color mul = tint_ * animTint_;
    // Takes a point from a bone's frame to the object's local space. The scale applies to the
    // point alone, as origin_ already includes it.
    auto local = [&](int bone, Vector2 q) { return origin_[bone] + Rotate(q * d->scale, worldAngle_[bone]); };
    out.reserve(d->parts.size());
    for (size_t pi = 0; pi < d->parts.size(); ++pi) {
        const RigPart& part = d->parts[pi];
        float alpha = pi < partAlpha_.size() ? partAlpha_[pi] : 1.0f;
        if (alpha <= 0) continue;
        RigShape sh;
        sh.shape = part.shape;
        // A chain takes precedence over points. Two bones give three points: the start of the
        // first, then both tips.
        if (!part.chain.empty()) {
            sh.points.push_back(origin_[part.chain.front()]);
            for (int b : part.chain)
                sh.points.push_back(origin_[b] + Rotate({d->bones[b].length * d->scale, 0}, worldAngle_[b]));
        } else {
            for (Vector2 q : part.points) sh.points.push_back(local(part.bone, q));
        }
        if (!sh.points.empty()) {
            sh.a = sh.points.front();
            sh.b = sh.points.back();
        } else {
            sh.a = local(part.bone, part.from);
            // Only a stroke has a second end; for a circle b equals the centre a.
            sh.b = part.shape == RigPart::Shape::Stroke ? local(part.bone, part.to) : sh.a;
        }
        sh.width = part.width * d->scale;
        sh.radius = part.radius * d->scale;
        // Greying comes before the tints, so a tint keeps its hue on a figure that is fully grey.
        sh.color = Greyed(d->Resolve(part.color, skin_), animGrey_) * mul;
        sh.color.a *= alpha;
        sh.outlineWidth = part.outlineWidth * d->scale;
        if (sh.outlineWidth > 0) {
            sh.outline = Greyed(d->Resolve(part.outline, skin_), animGrey_) * mul;
            sh.outline.a *= alpha;
        }
        out.push_back(sh);
    }
    return out;
}

std::vector<RigShape> StickRig::Shapes() const {
    std::vector<RigShape> out = LocalShapes();
    Transform* t = transform();
    if (!t) return out;
    // A line has one width, so an uneven scale is averaged: {-2, 1} gives (2 + 1) / 2 = 1.5.
    Vector3 s = t->lossyScale();
    // Widths grow with the figure; a mirrored figure keeps positive widths.
    float k = (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    float z = t->position().z;
    auto world = [t](Vector2 p) {
        Vector3 w = t->TransformPoint({p.x, p.y, 0});
        return Vector2{w.x, w.y};
    };
    for (auto& sh : out) {
        sh.a = world(sh.a);
        sh.b = world(sh.b);
        for (Vector2& p : sh.points) p = world(p);
        sh.width *= k;
        sh.radius *= k;
        sh.outlineWidth *= k;
        sh.z = z;
    }
    return out;
}

// Draws parts in list order, each outline just before its own fill. The fill hides the inside of
// the outline, and a later part, outline included, covers earlier ones.
void StickRig::Render(DrawContext& ctx) {
    // The context's model is the object's transform: local shapes go straight in.
    for (const RigShape& sh : LocalShapes()) {
        if (sh.shape == RigPart::Shape::Polygon) {
            // The outline is centred on the edge and the fill covers its inner half, so it stands
            // outside the shape as a stroke's does.
            if (sh.outlineWidth > 0) ctx.StrokePolyline(sh.points, 2 * sh.outlineWidth, sh.outline, true);
            ctx.FillPolygon(sh.points, sh.color);
        } else if (sh.shape == RigPart::Shape::Stroke && !sh.points.empty()) {
            // Twice the outline width, as it shows on both sides: a stroke of 0.1 with an outline
            // of 0.02 gets a line of 0.14 beneath it.
            if (sh.outlineWidth > 0)
                ctx.StrokePolyline(sh.points, sh.width + 2 * sh.outlineWidth, sh.outline);
            ctx.StrokePolyline(sh.points, sh.width, sh.color);
        } else if (sh.shape == RigPart::Shape::Stroke) {
            if (sh.outlineWidth > 0) ctx.DrawLine(sh.a, sh.b, sh.width + 2 * sh.outlineWidth, sh.outline);
            ctx.DrawLine(sh.a, sh.b, sh.width, sh.color);
        } else {
            // Added once here, because a radius already measures from the centre to one side.
            if (sh.outlineWidth > 0) ctx.FillCircle(sh.a, sh.radius + sh.outlineWidth, sh.outline);
            ctx.FillCircle(sh.a, sh.radius, sh.color);
        }
    }
}

bool StickRig::WorldBounds(Rect& out) const {
    std::vector<RigShape> shapes = Shapes();
    if (shapes.empty()) return false;
    // Starting inside out lets the first point set all four sides.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const RigShape& sh : shapes) {
        // How far the drawing reaches beyond its points: half the width for a stroke, the radius
        // for a circle, nothing for a filled polygon, plus the outline in each case.
        float r = (sh.shape == RigPart::Shape::Stroke   ? sh.width * 0.5f
                   : sh.shape == RigPart::Shape::Circle ? sh.radius
                                                        : 0.0f) +
                  sh.outlineWidth;
        std::vector<Vector2> ends{sh.a, sh.b};
        for (Vector2 p : sh.points.empty() ? ends : sh.points) {
            x0 = std::min(x0, p.x - r);
            y0 = std::min(y0, p.y - r);
            x1 = std::max(x1, p.x + r);
            y1 = std::max(y1, p.y + r);
        }
    }
    // Catches infinite coordinates, and also the case where no point moved the starting values.
    // False is also returned above when no part is visible.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Ids count up and are not handed out again, so an old id cannot remove a newer listener.
int StickRig::AddEventListener(std::function<void(const std::string&)> fn) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

// An id that is not in the list changes nothing.
void StickRig::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace zr
