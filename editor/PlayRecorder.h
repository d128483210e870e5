#pragma once
// Writes down how the author plays a level being made, as the script actions that play it again
// (drags of the rope's head through the points it went, holds with their length and place, and
// the waits between them), so that a play that wins can become the level's solution.

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"

namespace zr {

class PlayRecorder {
public:
    // Starts a fresh record.
    void Begin();
    // Called once a frame while the level plays: reads the pointer of this frame.
    void Frame();
    // The actions so far, closed by a wait for the level's end and the expectation of a win.
    nlohmann::json Solution() const;
    bool recording() const { return recording_; }
    void End() { recording_ = false; }
    // Drag points closer to each other than this are one (world units).
    static constexpr float kStep = 0.3f;

private:
    nlohmann::json actions_ = nlohmann::json::array();
    bool recording_ = false;
    bool pressed_ = false;
    bool dragged_ = false;
    double pressedAt_ = 0, lastEnd_ = -1;
    Vector2 pressPoint_;
    std::vector<Vector2> path_;
};

}  // namespace zr
