/*
 * Keeps one list of delayed component calls and, on each Tick, runs those whose game time has
 * come. Add appends entries, the cancel methods only mark them, and Compact erases marked ones
 * once no Tick is walking the list. An entry runs at the earliest in the frame after it was added.
 */
#include "engine/time/Invoker.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {
namespace {

struct Pending {
    Ref<Component> target;
    // Identity for matching in cancels and queries; it is compared but not dereferenced, so it
    // still works after target has gone empty.
    const Component* key;
    std::string operation;
    double due;
    float repeat;
    int64_t frame;
    bool cancelled = false;
};

struct State {
    std::vector<Pending> list;
    int ticking = 0;
};
State& S() {
    static State s;
    return s;
}

void Compact() {
    if (S().ticking) return;
    std::erase_if(S().list, [](const Pending& p) { return p.cancelled; });
}

}  // namespace

void Invoker::Add(Component* target, const std::string& operation, float delaySeconds, float repeatSeconds) {
    if (!target) return;
    if (!target->HasOperation(operation)) {
        Log::Error("ENGINE: Invoke: ", target->typeName(), " has no operation \"", operation, "\"");
        return;
    }
    S().list.push_back(Pending{target, target, operation, Time::time() + std::max(0.0f, delaySeconds),
                               repeatSeconds, Time::frameCount()});
}

void Invoker::Cancel(const Component* target, const std::string& operation) {
    for (auto& p : S().list)
        if (p.key == target && p.operation == operation) p.cancelled = true;
    Compact();
}

void Invoker::CancelAll(const Component* target) {
    for (auto& p : S().list)
        if (p.key == target) p.cancelled = true;
    Compact();
}

bool Invoker::IsInvoking(const Component* target, const std::string* operation) {
    for (auto& p : S().list)
        if (!p.cancelled && p.key == target && (!operation || p.operation == *operation) && p.target)
            return true;
    return false;
}

void Invoker::Tick() {
    auto& s = S();
    ++s.ticking;
    double now = Time::time();
    int64_t frame = Time::frameCount();
    // Calls may add or cancel entries; new ones wait at least until the next frame.
    for (size_t i = 0; i < s.list.size(); ++i) {
        if (s.list[i].cancelled) continue;
        if (!s.list[i].target) {
            s.list[i].cancelled = true;
            continue;
        }
        if (s.list[i].frame >= frame || s.list[i].due > now) continue;
        Component* c = s.list[i].target.get();
        // Copied because the call may add entries and reallocate the list, which would leave a
        // reference dangling.
        std::string op = s.list[i].operation;
        if (s.list[i].repeat < 0) {
            // Marked before the call, so the operation can queue itself again and IsInvoking no
            // longer reports this run.
            s.list[i].cancelled = true;
        } else {
            s.list[i].due += s.list[i].repeat;
            // Missed repeats are dropped, not caught up: due 1.0, repeat 0.5, now 3.0 gives 1.5,
            // raised to 3.0, so one call follows next frame.
            if (s.list[i].due <= now) s.list[i].due = now;
            s.list[i].frame = frame;
        }
        c->CallOperation(op, CallArg{});
    }
    --s.ticking;
    Compact();
}

void Invoker::Reset() {
    S().list.clear();
}

int Invoker::PendingCount() {
    int n = 0;
    for (auto& p : S().list) n += p.cancelled ? 0 : 1;
    return n;
}

}  // namespace zr
