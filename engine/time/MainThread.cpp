/*
 * Collects functions from any thread under a mutex and runs them in posting order when Drain is
 * called.
 */
#include "engine/time/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace zr {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(fn));
}

int MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(gMutex);
        // Swapping lets the calls run without the lock, so one may Post again without deadlock;
        // that one waits for the next Drain.
        batch.swap(gQueue);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("ENGINE: main-thread call threw: ", e.what());
        }
    }
    return static_cast<int>(batch.size());
}

int MainThread::Pending() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(gQueue.size());
}

}  // namespace zr
