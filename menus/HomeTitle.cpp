#include "menus/HomeTitle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(HomeTitle);

namespace {

// A ride handed over, with the moment and the frame it was handed over at.
struct Handed {
    bool present = false;
    double at = 0;
    int64_t frame = 0;
    std::string clip, queued;
    bool loop = false, queuedLoop = false, hasQueued = false;
    float time = 0, queuedDelay = 0;
};
Handed& Pending() {
    static Handed h;
    return h;
}

// A handover older than this is forgotten: the next title starts afresh.
constexpr double kHandOverSeconds = 2.0;

float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void HomeTitle::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("rider", rider);
    v.field("from", from);
    v.field("to", to);
    v.field("introSeconds", introSeconds);
    v.field("loopSeconds", loopSeconds);
}

float HomeTitle::Length(const std::string& clip) const {
    return std::max(0.1f, clip == "homeUI" ? introSeconds : loopSeconds);
}

void HomeTitle::HandOver() const {
    if (clip_.empty()) return;
    Pending() = {true,  Time::unscaledTime(), Time::frameCount(), clip_, queued_,
                 loop_, queuedLoop_,          hasQueued_,         time_, queuedDelay_};
}

bool HomeTitle::TakeOver() {
    Handed h = Pending();
    Pending() = {};
    if (!h.present) return false;
    const double gap = Time::unscaledTime() - h.at;
    if (gap < 0 || gap > kHandOverSeconds || Time::frameCount() < h.frame) return false;
    clip_ = h.clip;
    queued_ = h.queued;
    loop_ = h.loop;
    queuedLoop_ = h.queuedLoop;
    hasQueued_ = h.hasQueued;
    queuedDelay_ = h.queuedDelay;
    // The ride went on while the scenes changed.
    time_ = h.time + static_cast<float>(gap);
    Pose(time_);
    return true;
}

void HomeTitle::Awake() {
    // Posed from its first frame on, before whoever shows it asks for a clip.
    tookOver_ = TakeOver();
}

void HomeTitle::SetAnimation(const std::string& clip, bool loop) {
    if (std::exchange(tookOver_, false) || TakeOver()) return;
    clip_ = clip;
    loop_ = loop;
    time_ = 0;
    hasQueued_ = false;
    Pose(0);
}

void HomeTitle::AddAnimation(const std::string& clip, bool loop, float delay) {
    queued_ = clip;
    queuedLoop_ = loop;
    queuedDelay_ = std::max(0.0f, delay);
    hasQueued_ = true;
}

void HomeTitle::Update() {
    if (clip_.empty()) return;
    time_ += Time::unscaledDeltaTime();
    float len = Length(clip_);
    if (hasQueued_ && time_ >= len + queuedDelay_) {
        float rest = time_ - len - queuedDelay_;
        SetAnimation(queued_, queuedLoop_);
        time_ = rest;
    } else if (time_ >= len) {
        time_ = loop_ ? std::fmod(time_, len) : len;
    }
    Pose(time_);
}

// The rider's place on the line and its swing, for a time into the current clip.
void HomeTitle::Pose(float t) {
    if (!rider) return;
    float along = 0, swing = 0, drop = 0;
    if (clip_ == "homeUI") {
        // Drops onto the line's top, then rides down.
        float u = t / Length(clip_);
        drop = u < 0.25f ? (1 - u / 0.25f) * 60 : 0;
        along = EaseInOut((u - 0.15f) / 0.85f);
        swing = std::sin(u * 9.0f) * 8 * (1 - u);
    } else {
        // Rides down (45 %), swings at the bottom (30 %), glides back up (25 %).
        float u = t / Length(clip_);
        if (u < 0.45f) {
            along = EaseInOut(u / 0.45f);
            swing = -6 * std::sin(u / 0.45f * 3.14159f);
        } else if (u < 0.75f) {
            along = 1;
            float k = (u - 0.45f) / 0.3f;
            swing = 14 * std::sin(k * 3.14159f * 3) * (1 - k);
        } else {
            along = 1 - EaseInOut((u - 0.75f) / 0.25f);
        }
    }
    Vector2 p = from + (to - from) * along;
    rider->setAnchoredPosition({p.x, p.y + drop});
    rider->transform()->setLocalEulerAngles({0, 0, swing});
}

}  // namespace zr
