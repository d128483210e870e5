#include "editor/PlayRecorder.h"

#include <cmath>

#include "core/RopeController.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"

namespace zr {

using Json = nlohmann::json;

namespace {
// Numbers in the script rounded to what matters (hundredths), so the file stays readable.
double Round(double v) {
    return std::round(v * 100) / 100;
}
Json Point(Vector2 p) {
    return Json::array({Round(p.x), Round(p.y)});
}
}  // namespace

void PlayRecorder::Begin() {
    actions_ = Json::array();
    recording_ = true;
    pressed_ = dragged_ = false;
    lastEnd_ = -1;
    path_.clear();
}

void PlayRecorder::Frame() {
    if (!recording_) return;
    const double now = Time::time();
    Vector3 w = Input::ScreenToWorld(Vector2(Input::mousePosition()));
    const Vector2 at{w.x, w.y};
    RopeController* rope = RopeController::instance;
    if (Input::GetMouseButtonDown(0) && !Input::IsPointerOverUI(Vector2(Input::mousePosition()))) {
        pressed_ = true;
        dragged_ = false;
        pressedAt_ = now;
        pressPoint_ = at;
        path_.clear();
        // The time since the last action ended (the level's own start waits are the script's).
        if (lastEnd_ >= 0 && now - lastEnd_ > 0.02) actions_.push_back({{"wait", Round(now - lastEnd_)}});
        return;
    }
    if (!pressed_) return;
    // A press that carries the head away is a drag; one that stays put (on the head or not) holds.
    if (rope && rope->isMoving && (path_.empty() || (at - path_.back()).magnitude() >= kStep))
        path_.push_back(at);
    if ((at - pressPoint_).magnitude() >= kStep && rope && rope->isMoving) dragged_ = true;
    if (!Input::GetMouseButtonUp(0)) return;
    pressed_ = false;
    lastEnd_ = now;
    if (dragged_) {
        if (path_.empty() || (at - path_.back()).magnitude() > 0.01f) path_.push_back(at);
        Json points = Json::array();
        for (Vector2 p : path_) points.push_back(Point(p));
        actions_.push_back({{"drag", points}});
    } else {
        actions_.push_back({{"hold", {{"for", Round(now - pressedAt_)}, {"at", Point(pressPoint_)}}}});
    }
}

Json PlayRecorder::Solution() const {
    Json out = actions_;
    out.push_back({{"until", "level_done"}, {"timeout", 60}});
    out.push_back({{"expect", {{"result", "won"}}}});
    return out;
}

}  // namespace zr
