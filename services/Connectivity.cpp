// One request at a time: while it is out, further checks queue behind it and all get its answer.
// The kept answer is timed on the real clock (game time stands still in a pause).

#include "services/Connectivity.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"
#include "services/PrefKeys.h"

namespace zr {
namespace {

struct State {
    std::optional<bool> forced = true;
    std::optional<bool> kept;
    double keptAt = 0;
    std::shared_ptr<HttpRequest> inFlight;
    std::vector<std::function<void(bool)>> waiting;
    int sent = 0;
    // Bumped by Reset, so an answer to a request from before it is dropped.
    int generation = 0;
};

State& S() {
    static State s;
    return s;
}

void AnswerLater(std::function<void(bool)> callback, bool online) {
    MainThread::Post([callback = std::move(callback), online] {
        if (callback) callback(online);
    });
}

}  // namespace

std::string Connectivity::Address() {
    std::string stored = PlayerPrefs::GetString(kAddressKey, "");
    return stored.empty() ? PrefKeys::CloudServiceUrl.Get() : stored;
}

void Connectivity::SetOverride(std::optional<bool> online) {
    S().forced = online;
}

std::optional<bool> Connectivity::Override() {
    return S().forced;
}

int Connectivity::RequestsSent() {
    return S().sent;
}

void Connectivity::Reset() {
    State& s = S();
    s.forced = true;
    s.kept.reset();
    s.inFlight.reset();
    s.waiting.clear();
    s.sent = 0;
    ++s.generation;
}

void Connectivity::Check(std::function<void(bool)> callback) {
    State& s = S();
    if (s.forced) {
        AnswerLater(std::move(callback), *s.forced);
        return;
    }
    if (s.kept && Time::realtimeSinceStartup() - s.keptAt < kCacheSeconds) {
        AnswerLater(std::move(callback), *s.kept);
        return;
    }
    s.waiting.push_back(std::move(callback));
    if (s.inFlight) return;
    const std::string url = Address();
    ++s.sent;
    // The answer runs on the main thread in the frame it arrives, which is later than this one.
    s.inFlight = HttpClient::Get(url, kDeadline, [url, generation = s.generation](const HttpRequest& r) {
        State& st = S();
        if (st.generation != generation) return;
        const bool online = r.responseCode() > 0;
        if (!online) Log::Info("NET: no answer from ", url, " (", r.error(), "): offline");
        st.kept = online;
        st.keptAt = Time::realtimeSinceStartup();
        st.inFlight.reset();
        auto callbacks = std::move(st.waiting);
        st.waiting.clear();
        for (auto& cb : callbacks)
            if (cb) cb(online);
    });
}

}  // namespace zr
