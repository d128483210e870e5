#pragma once
// Resumable sequences as C++20 coroutines:
//
//   Coroutine Blink() {
//       co_await WaitForSeconds{0.5f};   // game seconds: stands still at time scale 0
//       co_await NextFrame{};
//       co_await Sub();                  // runs a nested sequence to its end
//   }
//   StartCoroutine(Blink());
//
// A sequence runs at once up to its first wait. A zero-second or next-frame wait resumes in the
// next frame. A timed wait that finishes late hands the lateness to the next timed wait of the same
// sequence, so repeated waits do not drift. Sequences belong to a component (stopped when its object
// is deactivated or destroyed) or to the unowned runner.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"

namespace zr {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
// Awaited values must be trivially destructible: GCC 12 destroys temporaries inside a co_await
// expression twice. So predicates capture by reference (or trivially destructible values), and event
// names are interned.
template <class F>
struct WaitUntil {
    F predicate;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;
template <class F>
struct WaitWhile {
    F predicate;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// The stable copy of an event name (names live for the whole run).
const std::string* InternEventName(const std::string& name);

// Resumes when RaiseEvent(source, name) is called (animation events of an animator or rig).
struct WaitForEvent {
    WaitForEvent(const void* s, const std::string& n) : source(s), name(InternEventName(n)) {}
    const void* source;
    const std::string* name;
};

struct CoroutineEntry;

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, RealTime, Frame, EndOfFrame, Until, While, Event, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double target = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        const void* eventSource = nullptr;
        const std::string* eventName = nullptr;
        bool eventFired = false;
        Handle child;
        Handle parent;
        CoroutineEntry* entry = nullptr;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        template <class F>
        Awaiter await_transform(WaitUntil<F> w) {
            static_assert(std::is_trivially_destructible_v<F>, "capture by reference in awaited predicates");
            clearCarry();
            if (w.predicate()) return {true};
            wait = WaitKind::Until;
            predicate = w.predicate;
            return {false};
        }
        template <class F>
        Awaiter await_transform(WaitWhile<F> w) {
            static_assert(std::is_trivially_destructible_v<F>, "capture by reference in awaited predicates");
            clearCarry();
            if (!w.predicate()) return {true};
            wait = WaitKind::While;
            predicate = w.predicate;
            return {false};
        }
        Awaiter await_transform(WaitForEvent w);
        void clearCarry();

        struct ChildAwaiter;
        ChildAwaiter await_transform(Coroutine&& child);
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    Handle handle() const { return h_; }
    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

private:
    Handle h_;
};

// Awaiting a nested sequence runs it at once; the caller resumes when it ends.
struct Coroutine::promise_type::ChildAwaiter {
    Coroutine child;
    promise_type* self;
    bool await_ready();
    void await_suspend(Handle) {}
    void await_resume() const noexcept {}
};
inline Coroutine::promise_type::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine&& child) {
    return ChildAwaiter{std::move(child), this};
}

// Identifies one started sequence; stays valid (reading not running) after it ends.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    uint64_t id_ = 0;
};

class Coroutines {
public:
    // Starts routine for owner (null: unowned, runs until it ends or Reset). Runs it to its first wait.
    static CoroutineHandle Start(Object* owner, Coroutine routine);
    static void Stop(const CoroutineHandle& handle);
    static void StopOwnedBy(const Object* owner);
    static bool HasOwnedBy(const Object* owner);
    static int RunningCount();
    // Frame loop: resume what is due (all waits but end-of-frame), then at the end of the frame.
    static void Tick();
    static void TickEndOfFrame();
    // Wakes sequences waiting for this event of this source (they resume in the next Tick).
    static void RaiseEvent(const void* source, const std::string& name);
    // Stops everything (tests, scene reset).
    static void Reset();
};

// The runner for the few sequences that must outlive their object.
inline CoroutineHandle StartUnowned(Coroutine routine) {
    return Coroutines::Start(nullptr, std::move(routine));
}

}  // namespace zr
