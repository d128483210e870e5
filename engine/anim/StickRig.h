#pragma once
// A stick figure drawn from a rig (named data in assets/anim): it plays named animations on
// tracks, each with a loop flag and a queue of what plays next, wears a skin by name ("skin1" to
// "skin7" colour the shirt and head band), and raises the events of its animations so a sequence
// can wait on the rig (co_await WaitForEvent{rig, "cuoi"}); an event that names an operation also
// calls it on the object's components. A one-shot animation holds its last pose when it ends.
// The rig advances in LateUpdate on game time (or unscaled time) and draws as a renderer at its
// sorting layer and order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RigData.h"
#include "engine/render/Renderer.h"

namespace zr {

// One shape of the figure, in world or in the object's local space (see Shapes, LocalShapes).
struct RigShape {
    RigPart::Shape shape = RigPart::Shape::Stroke;
    // Stroke ends, or a circle's centre in a.
    Vector2 a;
    Vector2 b;
    // A stroke through more than its two ends, or a polygon's corners: every point, a and b
    // included (else empty).
    std::vector<Vector2> points;
    // World units: a stroke's full width, a circle's radius, the outline's width around either.
    float width = 0;
    float radius = 0;
    Color color;
    Color outline;
    float outlineWidth = 0;
    float z = 0;
};

class StickRig : public Renderer {
    ZR_COMPONENT(StickRig)
public:
    StickRig();
    ~StickRig() override;
    void visit(FieldVisitor& v) override;

    // ---- Tracks. Track 0 is the base; higher tracks override the bones they key.
    // Plays name on the track now, dropping what was queued there. False (reported) when the rig
    // has no such animation; the track is left as it was.
    bool SetAnimation(int track, const std::string& name, bool loop);
    // Queues name to follow the last entry of the track: it starts `delay` seconds (at least 0)
    // after that entry finishes a play-through (for a loop, the cycle under way when it comes up).
    // On an empty track it starts after the delay.
    bool AddAnimation(int track, const std::string& name, bool loop, float delay);
    // The track goes empty; its bones return to the rig's own pose.
    void ClearTrack(int track);
    void ClearTracks();
    // The animation playing on the track, "" when empty.
    const std::string& CurrentAnimation(int track = 0) const;
    bool CurrentLoop(int track = 0) const;
    // Seconds into the current entry (unbounded for loops).
    float TrackTime(int track = 0) const;
    // A one-shot has reached its end and holds its last pose.
    bool IsComplete(int track = 0) const;
    int QueuedCount(int track = 0) const;

    // ---- Skins. False (reported) for a skin the rig does not have; the skin stays.
    bool SetSkin(const std::string& name);
    const std::string& skin() const { return skin_; }

    // ---- Data.
    const std::string& rigName() const { return rig_; }
    void setRig(const std::string& name);
    // Reads the rig's file again and initialises.
    void Reload();
    // Back to the rig's pose with the authored skin and starting animation (nothing else queued).
    void Initialize();
    // The animation (and its loop flag) Initialize starts; "" starts none.
    void setStartingAnimation(const std::string& name, bool loop);
    const std::string& startingAnimation() const { return animation_; }
    bool hasData() const { return data_ != nullptr; }
    const RigData* data() const { return data_.get(); }

    // ---- Clock. A multiplier on animation time; 0 holds the pose.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool u) { unscaledTime_ = u; }
    // Advances every track by seconds (before timeScale), as a frame does.
    void Advance(float seconds);

    // ---- Drawing: anti-aliased round-capped strokes and filled circles, at the renderer's
    // sorting layer and order (the renderer's sortingLayerName and sortingOrder).
    void Render(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;
    // Multiplies every colour of the figure (on top of an animation's tint).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    // The figure's shapes in world space, back to front (parts hidden at the moment left out).
    std::vector<RigShape> Shapes() const;
    // The same in the object's local space (what a renderer draws under the object's transform).
    std::vector<RigShape> LocalShapes() const;

    // ---- Pose (after the last advance). Rig space is the object's local space.
    struct BonePose {
        Vector2 origin;
        Vector2 tip;
        float angle = 0;
    };
    // False when the rig has no bone of that name.
    bool LocalBone(const std::string& bone, BonePose& out) const;
    // The bone's tip in world space (the object's position when there is no such bone).
    Vector3 BoneTipWorld(const std::string& bone) const;
    // The opacity the current animations give the parts of that name (0: hidden), 0 when the rig
    // has no such part.
    float PartAlpha(const std::string& part) const;
    // The tint of the current animations (white when none keys one), and how grey they make the
    // figure (0 to 1).
    Color animationTint() const { return animTint_; }
    float animationGrey() const { return animGrey_; }

    // ---- Events besides waiting sequences: called with each event name as it fires.
    int AddEventListener(std::function<void(const std::string&)> fn);
    void RemoveEventListener(int id);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Entry {
        const RigAnimation* anim = nullptr;
        bool loop = false;
        float time = 0;
        // For a queued entry: seconds after the previous entry's start at which it begins.
        float startAfter = 0;
        bool fresh = true;
    };
    struct Track {
        Entry current;
        std::vector<Entry> queue;
        // The pose the current entry blends in from, and for how long.
        std::vector<float> mixAngle;
        std::vector<Vector2> mixAt;
        float mixTime = 0;
        float mixDuration = 0;
    };

    void ensure();
    void load();
    Track& track(int index);
    const Track* findTrack(int index) const;
    // Makes e the track's current entry from its start, blending in when mix is set.
    void begin(Track& t, const Entry& e, bool mix);
    void advanceTrack(Track& t, float dt, std::vector<const AnimEvent*>& due);
    void pose();
    float playThrough(const Entry& e) const;
    void fire(const std::vector<const AnimEvent*>& due);
    // Named operations for call lists and animation events.
    void setSkinOp(std::string name);
    void playLoopOp(std::string name);
    void playOnceOp(std::string name);

    // Authored.
    std::string rig_;
    std::string skin_ = "skin1";
    std::string animation_;
    bool loop_ = true;
    float timeScale_ = 1;
    bool unscaledTime_ = false;
    Color tint_ = Color::white();

    std::shared_ptr<const RigData> data_;
    std::string loadedName_;
    bool attempted_ = false;
    std::vector<Track> tracks_;
    // Local pose per bone: angle and start relative to the parent, then in rig space.
    std::vector<float> angle_;
    std::vector<Vector2> at_;
    std::vector<float> worldAngle_;
    std::vector<Vector2> origin_;
    Color animTint_ = Color::white();
    float animGrey_ = 0;
    // Each part's opacity under the current animations (named parts may be shown or hidden).
    std::vector<float> partAlpha_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace zr
