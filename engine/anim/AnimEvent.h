#pragma once
// A named moment in an animation. When the playing time passes it, the event raises its name for
// sequences waiting on the animator or rig that plays it (co_await WaitForEvent{rig, "cuoi"}) and,
// when it names an operation, calls that operation on the components of the playing object (how a
// panel's closing animation ends in ClosePanel, how a bow's animation shoots).
//
// In data files: {"t": 0.4, "call": "Shoot"}, {"t": 1.2, "event": "cuoi"}, or both keys, with an
// optional "arg" (number, text or flag) for the call. The raised name is "event", else "call".

#include <string>
#include <vector>

#include "engine/anim/AnimReader.h"
#include "engine/scene/Fields.h"

namespace zr {

class Component;

struct AnimEvent {
    float time = 0;
    // Raised for waiting sequences.
    std::string name;
    // The operation to call on the playing object's components; empty for a pure signal.
    std::string call;
    CallArg arg;

    // Calls the operation on every component of host's object that has it (a warning when none
    // has), then raises the name with waitKey as the source. The call may deactivate the object.
    void Fire(Component& host, const void* waitKey) const;

    // Reads one event; false (reported) when it has no time or no name.
    static bool Read(AnimReader& r, const Json& j, AnimEvent& out, const std::string& where);
    // Reads a list of events and sorts it by time; bad entries are reported and left out.
    static void ReadList(AnimReader& r, const Json& j, std::vector<AnimEvent>& out, const std::string& where);

    // The events of a clip of `length` seconds passed when its time goes from `from` to `to`
    // (seconds since the clip started, unbounded for loops). Passed means from < t <= to for each
    // occurrence, so an event at 0 fires on the first advance only when from is negative. A
    // looping clip yields each occurrence in order, at most maxCycles cycles' worth.
    static void Collect(const std::vector<AnimEvent>& events, float length, bool loop, float from, float to,
                        std::vector<const AnimEvent*>& out, int maxCycles = 64);
};

}  // namespace zr
