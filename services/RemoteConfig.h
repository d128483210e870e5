#pragma once
// The game's remote values: a JSON object of remote keys, fetched from a configured address or
// read from a local file, whose values are copied into the preference store under the store's
// keys, in a fixed order, with per-key rules for empty values. Readers keep their own defaults,
// which stay in force until a copy lands. After a complete copy the reload hooks run (the
// advertisement pacing re-reads its settings there).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/HttpRequest.h"
#include "engine/time/Coroutine.h"

namespace zr {

class RemoteConfig {
public:
    struct Rule {
        const char* remoteKey;
        const char* storeKey;
        bool isInt;      // stored as an integer (parsed as decimal), else as text
        bool skipEmpty;  // an empty value leaves the stored one; otherwise it is parsed anyway
    };
    // The copy order and rules.
    static const std::vector<Rule>& Rules();

    // Copies the values of a fetched object (each value taken as text; a missing key reads as
    // empty) into the store in Rules() order. An integer that is empty (where not skipped) or not
    // a number stops the copy at that key: earlier keys keep their new values, later ones their
    // old, and the hooks do not run. True when the copy ran to the end (the hooks then ran).
    static bool Apply(const nlohmann::json& values);

    // Where values come from: an http(s) address or a file path. Set explicitly (the command
    // line's --remote-config), else the stored setting "remote_config_url"; empty means none.
    static void SetSource(const std::string& urlOrFile);
    static std::string Source();
    static constexpr const char* kSourceKey = "remote_config_url";

    // Starts a fetch from Source() and applies the answer on the main thread when it comes. A
    // failed fetch logs "FAIL TO LOAD" and changes nothing. While a fetch is still out, a new call
    // logs "PENDING" and returns that one. Null when there is no source.
    static std::shared_ptr<HttpRequest> Fetch(float timeoutSeconds = 10.0f);
    // Fetch() as a sequence: ends once the answer has been applied (or at once without a source).
    static Coroutine FetchAndApply(float timeoutSeconds = 10.0f);

    enum class Status { None, Pending, Applied, Stopped, Failed };
    // The outcome of the latest fetch of this run.
    static Status LastStatus();

    // Hooks run after each complete copy, in registration order; the id removes one.
    static int AddReloadHook(std::function<void()> hook);
    static void RemoveReloadHook(int id);
    // Forgets hooks, source and status (tests).
    static void Reset();
};

}  // namespace zr
