/*
 * Turns JSON entries into timed events, works out which of them a step of playing time passed, and
 * fires them. ReadList builds the time-sorted list that Collect walks; the animator then calls
 * Fire on each pointer Collect returns. Those pointers refer into the caller's event list, so that
 * list must stay alive and unchanged until the last one has fired.
 */
#include "engine/anim/AnimEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Coroutine.h"

namespace zr {

void AnimEvent::Fire(Component& host, const void* waitKey) const {
    if (!call.empty()) {
        GameObject* go = host.gameObject();
        // Refs: an operation may add or remove components of the object while we walk them.
        std::vector<Ref<Component>> targets;
        if (go)
            for (const auto& c : go->components()) targets.emplace_back(c.get());
        int called = 0;
        for (auto& ref : targets) {
            Component* c = ref.get();
            // Checked at each turn, because an operation called earlier in this loop may have
            // destroyed this component.
            if (!c || c->pendingDestroy() || !c->HasOperation(call)) continue;
            c->CallOperation(call, arg);
            ++called;
        }
        if (called == 0)
            Log::Warning("ANIM: event \"", call, "\" at ", time, " s: no component of ",
                         go ? go->path() : "?", " has that operation");
    }
    // Raised after the operations have run, and also when no component had the operation. It reads
    // this event's own name, so the event must outlive whatever the call did; Animator::Advance
    // holds its controller data for that.
    Coroutines::RaiseEvent(waitKey, name);
}

bool AnimEvent::Read(AnimReader& r, const Json& j, AnimEvent& out, const std::string& where) {
    if (!j.is_object()) {
        r.error(where, "an event is an object with \"t\" and \"call\" or \"event\", found " + j.dump());
        return false;
    }
    r.CheckKeys(j, {"t", "call", "event", "arg"}, where);
    // Filled apart from out, so a rejected entry leaves the caller's event as it was.
    AnimEvent e;
    if (!j.contains("t") || !r.Number(j["t"], e.time, where + ": t")) {
        if (!j.contains("t")) r.error(where, "an event needs a time \"t\"");
        return false;
    }
    if (e.time < 0) {
        r.error(where, "an event's time cannot be negative");
        return false;
    }
    if (j.contains("call") && !r.Text(j["call"], e.call, where + ": call")) return false;
    if (j.contains("event") && !r.Text(j["event"], e.name, where + ": event")) return false;
    // With only "call": "Shoot", the raised name becomes "Shoot" too; an entry with neither key is
    // rejected just below.
    if (e.name.empty()) e.name = e.call;
    if (e.name.empty()) {
        r.error(where, "an event needs a \"call\" or an \"event\" name");
        return false;
    }
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (a.is_boolean())
            e.arg = CallArg::Bool(a.get<bool>());
        else if (a.is_number_integer())
            e.arg = CallArg::Int(a.get<int>());
        else if (a.is_number())
            e.arg = CallArg::Float(a.get<float>());
        else if (a.is_string())
            e.arg = CallArg::String(a.get<std::string>());
        else if (!a.is_null()) {
            r.error(where, "an event's \"arg\" is a number, a text or a flag, found " + a.dump());
            return false;
        }
    }
    out = std::move(e);
    return true;
}

void AnimEvent::ReadList(AnimReader& r, const Json& j, std::vector<AnimEvent>& out,
                         const std::string& where) {
    out.clear();
    if (!j.is_array()) {
        r.error(where, "expected a list of events, found " + j.dump());
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        AnimEvent e;
        if (Read(r, j[i], e, where + "[" + std::to_string(i) + "]")) out.push_back(std::move(e));
    }
    // Stable, so events with the same time fire in the order the file lists them.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
}

void AnimEvent::Collect(const std::vector<AnimEvent>& events, float length, bool loop, float from, float to,
                        std::vector<const AnimEvent*>& out, int maxCycles) {
    if (events.empty() || !(to > from)) return;
    if (!loop || length <= 0) {
        for (const auto& e : events)
            if (e.time > from && e.time <= to) out.push_back(&e);
        return;
    }
    // Occurrence k of event e is at k * length + e.time; walk the cycles that (from, to] touches.
    int first = std::max(0, static_cast<int>(std::floor(from / length)));
    int last = static_cast<int>(std::floor(to / length));
    // Caps the work of a huge step. With length 2, an event at 0.5 and a step from 1.9 to 4.6,
    // cycles 0 to 2 are walked: 0.5 is already past, 2.5 and 4.5 are yielded.
    last = std::min(last, first + maxCycles - 1);
    for (int k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * length;
        for (const auto& e : events) {
            float at = base + e.time;
            if (at > from && at <= to) out.push_back(&e);
        }
    }
}

}  // namespace zr
