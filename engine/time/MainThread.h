#pragma once
// Hands work from other threads (HTTP answers, ad callbacks) to the main thread, where the
// frame loop runs it at the start of the next frame. Everything game-side stays single-threaded.

#include <functional>

namespace zr {

class MainThread {
public:
    // Thread-safe: queue fn to run on the main thread during the next frame.
    static void Post(std::function<void()> fn);
    // Main thread only: run everything queued so far (called by the frame loop). Returns the count.
    static int Drain();
    // Number of queued calls not yet run.
    static int Pending();
};

}  // namespace zr
