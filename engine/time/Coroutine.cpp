// The sequence scheduler. Each started sequence is an entry owning its root coroutine; nested
// sequences hang off their parent's frame (the awaiter owns them), so destroying a root destroys
// the whole chain. Entries are resumed from the innermost waiting sequence outwards. A sequence
// may stop itself or its owner while running: the entry is only marked then, and freed once the
// resume returns.

#include "engine/time/Coroutine.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace zr {

// Drives coroutines through one shared list of entries. Starting a routine runs it to its first
// wait. Each await stores the wait kind and its target, frame, predicate or event in the promise,
// and a tick pass tests those values on the innermost sequence of an entry, then resumes it when
// they are met. When a nested sequence ends, control climbs to its parent within the same resume.
// A stop request only sets a mark while the entry is running; otherwise the frames are destroyed
// at once, and the entry itself leaves the list when no pass is walking it.
struct CoroutineEntry {
    uint64_t id = 0;
    Coroutine root;
    // Raw address used only as a map key and for comparison. Null means unowned, or already taken
    // out of the owner counts.
    const Object* ownerKey = nullptr;
    Ref<Object> owner;
    bool stopped = false;
    bool running = false;
    bool finished = false;
    // Lateness handed from a finished timed wait to the next one.
    bool carryValid = false;
    Coroutine::WaitKind carryClock = Coroutine::WaitKind::None;
    double carry = 0;
};

namespace {

// Entries are held by pointer so their addresses survive growth of the vector: promises keep a raw
// pointer to their entry, and Resume holds a reference while the routine may start others.
struct Scheduler {
    std::vector<std::unique_ptr<CoroutineEntry>> entries;
    std::unordered_map<const Object*, int> ownerCounts;
    uint64_t nextId = 1;
    bool ticking = false;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

double Now(Coroutine::WaitKind clock) {
    return clock == Coroutine::WaitKind::RealTime ? Time::realtimeSinceStartup() : Time::time();
}

// Clearing the key makes a second call harmless, so each entry lowers its owner's count at most
// once. The map entry goes at zero, which lets HasOwnedBy test mere presence.
void ForgetOwner(CoroutineEntry& e) {
    if (!e.ownerKey) return;
    auto& counts = S().ownerCounts;
    auto it = counts.find(e.ownerKey);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
    e.ownerKey = nullptr;
}

CoroutineEntry* FindEntry(uint64_t id) {
    for (auto& e : S().entries)
        if (e->id == id && !e->finished) return e.get();
    return nullptr;
}

// Frees finished entries when no tick is walking the list.
void Compact() {
    auto& s = S();
    if (s.ticking) return;
    std::erase_if(s.entries, [](const std::unique_ptr<CoroutineEntry>& e) { return e->finished; });
}

void Finish(CoroutineEntry& e) {
    if (e.finished) return;
    e.finished = true;
    ForgetOwner(e);
    // Destroying the root frame destroys nested sequences held by its awaiters.
    e.root = Coroutine();
}

// Follows the child links from the root to the sequence that is really waiting. The parents above
// it have wait kind Child, which IsDue never reports as due.
Coroutine::Handle Leaf(CoroutineEntry& e) {
    Coroutine::Handle h = e.root.handle();
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

bool IsDue(Coroutine::promise_type& p, bool endOfFrame) {
    using K = Coroutine::WaitKind;
    if (endOfFrame) return p.wait == K::EndOfFrame;
    switch (p.wait) {
        case K::None:
            return true;
        case K::GameTime:
        case K::RealTime:
            // The frame test holds a zero-second wait until a later frame, even though its target
            // time is already reached.
            return Time::frameCount() > p.frame && Now(p.wait) >= p.target;
        case K::Frame:
            return Time::frameCount() > p.frame;
        case K::Until:
            return p.predicate && p.predicate();
        case K::While:
            return !p.predicate || !p.predicate();
        case K::Event:
            return p.eventFired;
        default:
            return false;
    }
}

// Resumes the chain from its leaf until a sequence suspends on a new wait or the root ends.
void Resume(CoroutineEntry& e, Coroutine::Handle h) {
    using K = Coroutine::WaitKind;
    while (h) {
        auto& p = h.promise();
        // Keeps the planned end of the wait, not the actual time. With a target of 1.0 resumed at
        // 1.02, a following 0.5 second wait on the same clock ends at 1.5 instead of 1.52.
        if (p.wait == K::GameTime || p.wait == K::RealTime) {
            e.carryValid = true;
            e.carryClock = p.wait;
            e.carry = p.target;
        }
        // The old wait must be cleared before resuming, because the routine writes its next wait
        // into the same fields while it runs.
        p.wait = K::None;
        p.predicate = nullptr;
        p.eventFired = false;
        e.running = true;
        h.resume();
        e.running = false;
        e.carryValid = false;
        // Tested before the handle is used again: a stop during the resume left the frames alive,
        // and this is where they are destroyed.
        if (e.stopped) {
            Finish(e);
            return;
        }
        if (!h.done()) return;
        Coroutine::Handle parent = p.parent;
        if (!parent) {
            Finish(e);
            return;
        }
        // The parent destroys the finished child's frame as it continues, so the link must go
        // first or Leaf would follow a dead handle.
        parent.promise().child = {};
        h = parent;
    }
}

}  // namespace

// The exception ends here after logging. The coroutine then reaches its final suspend, so a
// waiting parent continues as if the child had ended normally.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error("ENGINE: a coroutine threw: ", ex.what());
    } catch (...) {
        Log::Error("ENGINE: a coroutine threw");
    }
}

namespace {
// The lateness can be used once, and only by a wait on the same clock; game and real time are not
// comparable.
double TimedBase(Coroutine::promise_type& p, Coroutine::WaitKind clock) {
    CoroutineEntry* e = p.entry;
    double base = Now(clock);
    if (e && e->carryValid && e->carryClock == clock) base = std::min(base, e->carry);
    if (e) e->carryValid = false;
    return base;
}
// Matters when an await does not suspend, such as WaitUntil with a predicate that already holds: a
// timed wait after it counts from now.
void ClearCarry(Coroutine::promise_type& p) {
    if (p.entry) p.entry->carryValid = false;
}
}  // namespace

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    // A negative duration counts as zero.
    target = TimedBase(*this, WaitKind::GameTime) + std::max(0.0f, w.seconds);
    frame = Time::frameCount();
    return {false};
}
Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    target = TimedBase(*this, WaitKind::RealTime) + std::max(0.0f, w.seconds);
    frame = Time::frameCount();
    return {false};
}
Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(NextFrame) {
    ClearCarry(*this);
    wait = WaitKind::Frame;
    frame = Time::frameCount();
    return {false};
}
Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForEndOfFrame) {
    ClearCarry(*this);
    wait = WaitKind::EndOfFrame;
    frame = Time::frameCount();
    return {false};
}
Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForEvent w) {
    ClearCarry(*this);
    wait = WaitKind::Event;
    eventSource = w.source;
    eventName = w.name;
    eventFired = false;
    return {false};
}

void Coroutine::promise_type::clearCarry() {
    ClearCarry(*this);
}

const std::string* InternEventName(const std::string& name) {
    static std::unordered_set<std::string> names;
    // Set elements keep their address when the set grows, so the returned pointer stays usable.
    return &*names.insert(name).first;
}

// Runs the child inside the parent's own resume. The entry is set first because the child's timed
// waits read it. If the child is empty or ends without waiting, the parent goes on without
// suspending; otherwise the link is stored for Leaf.
bool Coroutine::promise_type::ChildAwaiter::await_ready() {
    Handle ch = child.handle();
    if (!ch) return true;
    auto& cp = ch.promise();
    cp.entry = self->entry;
    cp.parent = Handle::from_promise(*self);
    ch.resume();
    if (ch.done()) return true;
    self->wait = WaitKind::Child;
    self->child = ch;
    return false;
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

bool CoroutineHandle::IsRunning() const {
    return id_ != 0 && FindEntry(id_) != nullptr;
}

CoroutineHandle Coroutines::Start(Object* owner, Coroutine routine) {
    if (!routine.valid()) return {};
    auto& s = S();
    auto entry = std::make_unique<CoroutineEntry>();
    CoroutineEntry& e = *entry;
    e.id = s.nextId++;
    e.root = std::move(routine);
    if (owner) {
        e.ownerKey = owner;
        e.owner = owner;
        ++s.ownerCounts[owner];
    }
    e.root.handle().promise().entry = &e;
    s.entries.push_back(std::move(entry));
    // Made before the routine runs, since a routine that ends at once may have its entry freed by
    // Compact.
    CoroutineHandle handle(e.id);
    Resume(e, e.root.handle());
    Compact();
    return handle;
}

void Coroutines::Stop(const CoroutineHandle& handle) {
    CoroutineEntry* e = FindEntry(handle.id());
    if (!e) return;
    e->stopped = true;
    if (!e->running) {
        Finish(*e);
        Compact();
    }
}

void Coroutines::StopOwnedBy(const Object* owner) {
    auto& s = S();
    if (!owner || !s.ownerCounts.contains(owner)) return;
    for (auto& e : s.entries) {
        if (e->finished || e->ownerKey != owner) continue;
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    Compact();
}

bool Coroutines::HasOwnedBy(const Object* owner) {
    return S().ownerCounts.contains(owner);
}

int Coroutines::RunningCount() {
    int n = 0;
    for (auto& e : S().entries) n += e->finished ? 0 : 1;
    return n;
}

namespace {
void TickPass(bool endOfFrame) {
    auto& s = S();
    // Only the outermost pass clears the flag and compacts, so a nested pass cannot remove entries
    // under the outer loop.
    bool outer = !s.ticking;
    s.ticking = true;
    // Entries started during this pass are appended; the frame rule keeps them waiting.
    for (size_t i = 0; i < s.entries.size(); ++i) {
        CoroutineEntry& e = *s.entries[i];
        if (e.finished) continue;
        // The key is set but the owner reference is now empty, so the sequence ends without being
        // resumed.
        if (e.ownerKey && !e.owner) {
            Finish(e);
            continue;
        }
        Coroutine::Handle leaf = Leaf(e);
        if (!leaf) {
            Finish(e);
            continue;
        }
        if (IsDue(leaf.promise(), endOfFrame)) Resume(e, leaf);
    }
    if (outer) {
        s.ticking = false;
        Compact();
    }
}
}  // namespace

void Coroutines::Tick() {
    TickPass(false);
}
void Coroutines::TickEndOfFrame() {
    TickPass(true);
}

// Only sets a flag on sequences already waiting at their innermost level. An event raised before
// the wait begins is not remembered.
void Coroutines::RaiseEvent(const void* source, const std::string& name) {
    for (auto& e : S().entries) {
        if (e->finished) continue;
        Coroutine::Handle leaf = Leaf(*e);
        if (!leaf) continue;
        auto& p = leaf.promise();
        if (p.wait == Coroutine::WaitKind::Event && p.eventSource == source && p.eventName &&
            *p.eventName == name)
            p.eventFired = true;
    }
}

void Coroutines::Reset() {
    auto& s = S();
    for (auto& e : s.entries) {
        e->stopped = true;
        if (!e->running) Finish(*e);
    }
    if (!s.ticking) s.entries.clear();
    s.ownerCounts.clear();
}

}  // namespace zr
