#pragma once
// Whether the device is online: a short GET to a configured address (any HTTP answer counts as
// online, none within the deadline as offline), with the answer kept for a while so that a burst
// of checks costs one request. The command line (--online) can force the answer.

#include <functional>
#include <optional>
#include <string>

namespace zr {

class Connectivity {
public:
    // Where the check goes: the stored "ConnectivityUrl", else the cloud service's address.
    static constexpr const char* kAddressKey = "ConnectivityUrl";
    static std::string Address();
    // Seconds a request may take, and how long (real seconds) its answer is reused.
    static constexpr float kDeadline = 2.0f;
    static constexpr double kCacheSeconds = 30.0;

    // A forced answer (nullopt: ask the network).
    static void SetOverride(std::optional<bool> online);
    static std::optional<bool> Override();

    // Answers on the main thread, always on a later frame: the forced answer, the kept one, or
    // the network's. Checks made while a request is out share its answer.
    static void Check(std::function<void(bool)> callback);
    // Requests sent to the network in this run (tests, logs).
    static int RequestsSent();
    // Forgets the kept answer, the checks waiting and the count; the override goes back to
    // "online" (tests start from the scripted world).
    static void Reset();
};

}  // namespace zr
