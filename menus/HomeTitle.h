#pragma once
// The home screen's animated title: a rescuer rides a zipline under the game's name. Two clips,
// played on one track the way the title's animation asks for them: "homeUI" (the first ride,
// with the rider dropping in) and "homeUILoop" (ride, hang and swing, ride again). A queued clip
// follows the end of the current clip's cycle.

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RectTransform;

class HomeTitle : public Component {
    ZR_COMPONENT(HomeTitle)
public:
    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // The rider and where the line runs (anchored positions in the rider's parent).
    Ref<RectTransform> rider;
    Vector2 from{-200, 40};
    Vector2 to{200, -60};
    // Seconds of one cycle of each clip.
    float introSeconds = 1.8f;
    float loopSeconds = 4.0f;

    // Plays a clip at once (track 0); a title handed over just before goes on from where it was.
    void SetAnimation(const std::string& clip, bool loop);
    // The loading screen's title, as the game scene replaces it: the home screen's title, set up
    // within a moment, takes over its ride instead of starting it again.
    void HandOver() const;
    // Queues a clip after the current one's cycle (plus delay seconds).
    void AddAnimation(const std::string& clip, bool loop, float delay);
    const std::string& currentClip() const { return clip_; }

private:
    // Takes a handed-over ride that is still fresh (and forgets any other).
    bool TakeOver();
    float Length(const std::string& clip) const;
    void Pose(float t);
    std::string clip_, queued_;
    bool loop_ = false, queuedLoop_ = false, hasQueued_ = false;
    // Took over a handed-over ride as it woke: the first clip asked for is that ride.
    bool tookOver_ = false;
    float time_ = 0, queuedDelay_ = 0;
};

}  // namespace zr
