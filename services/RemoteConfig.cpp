/*
 * Copies remote settings from a web address or a local file into PlayerPrefs, then runs the
 * registered reload hooks so that their owners can read the new values. Fetch picks the source and
 * starts the read, OnAnswer checks and parses the result, and Apply copies it rule by rule.
 * Source, status, running request and hooks sit in one shared State. A hook has to be added before
 * the copy finishes to hear of it.
 */
#include "services/RemoteConfig.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StreamingAssets.h"

namespace zr {
using Json = nlohmann::json;

namespace {

struct State {
    std::string source;
    RemoteConfig::Status status = RemoteConfig::Status::None;
    // Set only for web fetches; a local file is finished before Fetch returns.
    std::shared_ptr<HttpRequest> pending;
    std::vector<std::pair<int, std::function<void()>>> hooks;
    int nextHookId = 1;
};
State& S() {
    // Built on the first call, so code that runs during static initialization can already use it.
    static State s;
    return s;
}

// Turns a JSON value into the text form the rules work on, so 15 and "15" give the same result.
// Strings are taken without the quotes dump() would add, and null becomes empty text, just like a
// missing key.
std::string AsText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

// Decimal integer with optional surrounding blanks and sign, within 32 bits.
bool ParseDecimal(const std::string& text, int& out) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // from_chars accepts a minus sign but no plus, so the plus is skipped by hand. The inner test
    // then refuses "+-5", which would otherwise read as -5.
    if (b < e && text[b] == '+') {
        ++b;
        if (b < e && text[b] == '-') return false;
    }
    if (b == e) return false;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, out, 10);
    // The whole text must be used up: "12.0" stops at the point and fails, and a number too large
    // for int fails through ec.
    return ec == std::errc() && end == text.data() + e;
}

bool IsUrl(const std::string& s) {
    return s.find("://") != std::string::npos;
}

void OnAnswer(const HttpRequest& req) {
    State& s = S();
    s.pending.reset();
    if (!req.succeeded()) {
        std::string why = req.error().empty() ? "status " + std::to_string(req.responseCode()) : req.error();
        Log::Warning("REMOTE: FAIL TO LOAD ", req.url(), " (", why, ")");
        s.status = RemoteConfig::Status::Failed;
        return;
    }
    Json values;
    std::string why;
    // When the text parses but is an array or a plain value, why stays empty and the log names
    // that reason instead.
    if (!JsonText::Parse(req.text(), values, &why) || !values.is_object()) {
        Log::Warning("REMOTE: FAIL TO LOAD ", req.url(), " (", why.empty() ? "not a JSON object" : why, ")");
        s.status = RemoteConfig::Status::Failed;
        return;
    }
    // Apply runs the hooks before it returns, so a hook that asks LastStatus() during a fetch
    // still sees Pending.
    s.status = RemoteConfig::Apply(values) ? RemoteConfig::Status::Applied : RemoteConfig::Status::Stopped;
}

}  // namespace

// The order matters, because Apply stops at the first bad integer and keeps what earlier rules
// stored. The text rules all skip empty values, so a stored text is never replaced by an empty
// one.
const std::vector<RemoteConfig::Rule>& RemoteConfig::Rules() {
    static const std::vector<Rule> rules = {
        {"AdSetting_time_reward", "AdSetting_time_reward", true, true},
        {"AdSetting_time_normal", "AdSetting_time_normal", false, true},
        {"AdSetting_play", "AdSetting_play", false, true},
        {"AdSetting_level", "AdSetting_level", false, true},
        {"level_show_rate", "level_show_rate", false, true},
        {"update_everyweek", "update_everyweek", true, true},
        {"version", "Version", false, true},
        {"ads_inter_allow_setting", "ads_inter_allow_setting", true, false},
        {"ads_inter_allow_replay", "ads_inter_allow_replay", true, false},
        {"ads_inter_allow_gameover", "ads_inter_allow_gameover", true, false},
        {"ads_inter_allow_wingame", "ads_inter_allow_wingame", true, false},
        {"timelimitchallenge_level_unlock", "TimeLevelUnlock", true, false},
        {"hardestchallenge_level_unlock", "HardestLevelUnlock", true, false},
        {"limitchallenge_level_unlock", "LimitLevelUnlock", true, false},
        {"Ad_Open_Game", "Ad_Open_Game", true, false},
        {"OptimizeV7", "OptimizeV7", true, true},
    };
    return rules;
}

bool RemoteConfig::Apply(const Json& values) {
    if (!values.is_object()) {
        Log::Warning("REMOTE: remote values must be a JSON object; nothing copied");
        return false;
    }
    for (const Rule& rule : Rules()) {
        auto it = values.find(rule.remoteKey);
        std::string text = it == values.end() ? "" : AsText(*it);
        // A missing, null or empty value leaves the stored one in place. An integer rule without
        // skipEmpty goes on to ParseDecimal and fails there, so its key must be present for the
        // copy to complete.
        if (text.empty() && rule.skipEmpty) continue;
        if (!rule.isInt) {
            PlayerPrefs::SetString(rule.storeKey, text);
            continue;
        }
        int number = 0;
        // If AdSetting_time_reward is 20 and update_everyweek is "x", the 20 is stored, the copy
        // ends at "x", later rules are not reached and no hook runs. A JSON true fails as well,
        // since its text is "true".
        if (!ParseDecimal(text, number)) {
            Log::Warning("REMOTE: \"", rule.remoteKey, "\" is not an integer (\"", text,
                         "\"); the copy stops there and the pacing is not reloaded");
            return false;
        }
        PlayerPrefs::SetInt(rule.storeKey, number);
    }
    // Hooks may add or remove hooks; run the list as it was.
    auto hooks = S().hooks;
    // A hook removed by an earlier one still runs in this pass, and one added now waits for the
    // next copy.
    for (auto& [id, hook] : hooks) {
        try {
            hook();
        } catch (const std::exception& e) {
            // The exception is caught per hook, so the remaining hooks still run and the copy
            // still counts as applied.
            Log::Error("REMOTE: reload hook ", id, " threw: ", e.what());
        }
    }
    return true;
}

void RemoteConfig::SetSource(const std::string& urlOrFile) {
    S().source = urlOrFile;
}

std::string RemoteConfig::Source() {
    // A source set in code wins over the stored one; setting an empty source brings the stored one
    // back.
    return S().source.empty() ? PlayerPrefs::GetString(kSourceKey, "") : S().source;
}

std::shared_ptr<HttpRequest> RemoteConfig::Fetch(float timeoutSeconds) {
    State& s = S();
    // A second call during a running request shares it, even if the source or timeout has changed
    // since.
    if (s.pending && !s.pending->done()) {
        Log::Info("REMOTE: PENDING ", s.pending->url());
        return s.pending;
    }
    std::string source = Source();
    if (source.empty()) {
        Log::Info("REMOTE: no remote configuration source; stored values and defaults stay");
        return nullptr;
    }
    // Must come before the read, because OnAnswer writes the final status, for a local file before
    // Fetch returns. With no source the earlier status stays.
    s.status = Status::Pending;
    if (IsUrl(source)) {
        s.pending = HttpClient::Get(source, timeoutSeconds, OnAnswer);
        return s.pending;
    }
    // A local file is read at once; the copy happens here, as a fetch answer would.
    auto req = StreamingAssets::Read(source);
    OnAnswer(*req);
    return req;
}

Coroutine RemoteConfig::FetchAndApply(float timeoutSeconds) {
    auto req = Fetch(timeoutSeconds);
    // Without a source there is no request, so the coroutine ends at once.
    if (req) co_await req->Wait();
}

RemoteConfig::Status RemoteConfig::LastStatus() {
    return S().status;
}

int RemoteConfig::AddReloadHook(std::function<void()> hook) {
    int id = S().nextHookId++;
    S().hooks.emplace_back(id, std::move(hook));
    return id;
}

void RemoteConfig::RemoveReloadHook(int id) {
    // An unknown id removes nothing.
    std::erase_if(S().hooks, [id](const auto& h) { return h.first == id; });
}

// Leaves nextHookId alone, so an id handed out before the reset cannot match a hook added after
// it.
void RemoteConfig::Reset() {
    State& s = S();
    s.source.clear();
    s.status = Status::None;
    s.pending.reset();
    s.hooks.clear();
}

}  // namespace zr
