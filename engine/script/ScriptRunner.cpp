// The script format's core actions (wait, wait_real, until, expect, clock, focus, app_pause) and
// expectation keys (pref); other layers add theirs with the Register* calls.

#include "engine/script/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

namespace zr {
namespace {

// Plays a scripted list of actions against the running game, one fixed frame at a time, and counts
// what fails. Names lead to handlers through a shared registry, which other layers may fill before
// the core entries are added. Load reads and dry-checks a script, ApplyPreamble puts seed, clock
// and prefs in place, and Run builds a step per action and ticks it, with a frame between ticks,
// until it is done. Steps report back through Line and Fail, so a failed expectation lets the
// script go on but still makes Run return false.
struct Registry {
    std::map<std::string, ScriptRunner::ActionFactory> actions;
    std::map<std::string, ScriptRunner::Condition> conditions;
    std::map<std::string, ScriptRunner::Expectation> expectations;
    std::map<std::string, ScriptRunner::PointSource> points;
};
// The registry is built on the first call, so Register* calls made from static initializers in
// other files, such as the input actions, work whatever order those initializers run in.
Registry& R() {
    static Registry r;
    return r;
}

// The game time each Step advances and the unit UntilStep counts in, so 60 steps make one second
// however long they really take.
constexpr double kFrame = 1.0 / 60.0;

// Waits a number of seconds of game time (or real time).
class WaitStep : public ScriptStep {
public:
    WaitStep(double seconds, bool real) : seconds_(seconds), real_(real) {}
    Status Tick(ScriptRunner& r) override {
        double now = real_ ? Time::realtimeSinceStartup() : Time::time();
        // The start is taken at the first Tick, not at construction, and -1 marks it as not yet
        // taken. A wait begun at 2.0 for 0.5 s ends once the clock reads 2.5, and a wait of 0 ends
        // on its first Tick without running a frame.
        if (start_ < 0) start_ = now;
        // The small tolerance absorbs rounding in a time summed from 1/60 s frames, which could
        // otherwise fall just short of the target and cost one more frame.
        if (now - start_ >= seconds_ - 1e-9) return Status::Done;
        if (!real_) {
            // Game time that stands still (a pause panel) would keep this wait forever.
            auto wall = std::chrono::steady_clock::now();
            // Each movement of game time restarts the real-time stopwatch, so only an unbroken
            // standstill of stillLimit seconds fails the wait; slow motion does not.
            if (now != last_) {
                last_ = now;
                stillSince_ = wall;
            } else if (std::chrono::duration<double>(wall - stillSince_).count() >= r.stillLimit) {
                r.Fail("FAILED: wait: game time stood still for " + Seconds(r.stillLimit) +
                       " of real time (time scale " + Seconds(Time::timeScale()) + ": is the game paused?)");
                return Status::Failed;
            }
        }
        return Status::Running;
    }

private:
    static std::string Seconds(double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", s);
        return buf;
    }
    double seconds_;
    bool real_;
    double start_ = -1;
    double last_ = -1;
    std::chrono::steady_clock::time_point stillSince_ = std::chrono::steady_clock::now();
};

class UntilStep : public ScriptStep {
public:
    UntilStep(std::string cond, double timeout) : cond_(std::move(cond)), timeout_(timeout) {}
    // The condition is tested before the frame is counted, so one that already holds costs no
    // frame. With a timeout of 0 a single false test fails at once. With 1.01, the 60th false test
    // gives 1.0 and goes on, and the 61st gives about 1.017 and fails.
    Status Tick(ScriptRunner& r) override {
        // Tells a condition that is false for now from a name nobody registered. The factory
        // checks only that the argument is a string, so a misspelt name first shows up here.
        bool known = true;
        if (r.EvaluateCondition(cond_, known)) return Status::Done;
        if (!known) {
            r.Fail("FAILED: until: unknown condition \"" + cond_ + "\"");
            return Status::Failed;
        }
        // The virtual clock: frames / 60, so a paused game still times out.
        if (++frames_ * kFrame > timeout_) {
            r.Fail("FAILED: until " + cond_ + ": not reached within " + std::to_string(timeout_) + " s");
            return Status::Failed;
        }
        return Status::Running;
    }

private:
    std::string cond_;
    double timeout_;
    long long frames_ = 0;
};

// A step that does its work at once.
class InstantStep : public ScriptStep {
public:
    explicit InstantStep(std::function<bool(ScriptRunner&)> fn) : fn_(std::move(fn)) {}
    // A false result ends the script but writes nothing by itself, so a function that returns
    // false has to call Fail first to leave a reason in the output.
    Status Tick(ScriptRunner& r) override { return fn_(r) ? Status::Done : Status::Failed; }

private:
    std::function<bool(ScriptRunner&)> fn_;
};

// Zero is accepted and negative numbers are refused. On failure out is left untouched, so callers
// must not use it without checking the result.
bool ReadSeconds(const nlohmann::json& arg, double& out, std::string& error) {
    if (!arg.is_number() || arg.get<double>() < 0) {
        error = "expected seconds (a number >= 0), found " + arg.dump();
        return false;
    }
    out = arg.get<double>();
    return true;
}

// A script's numbers past these limits are mistakes in the file, refused before it runs.
constexpr double kMaxScriptSeconds = 3600;   // a wait, hold or timeout
constexpr double kMaxClockSeconds = 1e9;     // one step of the wall clock (about 31 years)
constexpr double kMaxPointCoordinate = 100;  // world units from the centre (the view spans about 10)
constexpr double kMaxSpeed = 1000;           // world units per second

// Keys beside the action that modify it rather than name another action.
bool IsModifier(const std::string& key) {
    // Check leaves these keys out when it looks for the one action in an object: {"until":
    // "shown:Menu", "timeout": 5} names one action, "until".
    return key == "timeout" || key == "speed" || key == "at";
}

// Compares the magnitude as a double, limit included, so large negative values are caught too and
// big integers are not narrowed first. Anything that is not a number passes, because its kind is
// judged elsewhere.
bool Within(const nlohmann::json& v, double limit) {
    return !v.is_number() || std::fabs(v.get<double>()) <= limit;
}

// What makes one action absurd, or empty when it is within the limits.
std::string OutOfLimits(const std::string& name, const nlohmann::json& action) {
    // The name must be a key of the action, since indexing a const JSON object with a missing key
    // is undefined. Check takes it from the object's own keys.
    const nlohmann::json& arg = action[name];
    // The cast to int makes the message read 3600 instead of 3600.000000.
    const std::string seconds =
        "lasts longer than " + std::to_string(static_cast<int>(kMaxScriptSeconds)) + " s";
    if ((name == "wait" || name == "wait_real" || name == "hold") && !Within(arg, kMaxScriptSeconds))
        return seconds;
    // Both keys are looked for beside the action and inside its argument, because they occur in
    // both places: "until" has "timeout" beside it, while a held key carries "for" within its own
    // object.
    for (const nlohmann::json* holder : {&action, &arg})
        if (holder->is_object())
            for (const char* key : {"for", "timeout"})
                if (holder->contains(key) && !Within((*holder)[key], kMaxScriptSeconds))
                    return std::string("\"") + key + "\" " + seconds;
    if (name == "clock" && !Within(arg, kMaxClockSeconds)) return "moves the clock by more than 1e9 s";
    if (action.contains("speed") && !Within(action["speed"], kMaxSpeed)) return "\"speed\" is above 1000";
    // Collects pointers into the script's JSON, not copies, so one loop at the end can test the
    // points of every action form.
    std::vector<const nlohmann::json*> points;
    if (name == "drag" && arg.is_array())
        for (const auto& p : arg) points.push_back(&p);
    if (name == "press" || name == "move" || name == "tap_world") points.push_back(&arg);
    for (const nlohmann::json* holder : {&action, &arg})
        if (holder->is_object() && holder->contains("at")) points.push_back(&(*holder)["at"]);
    // Only two-element arrays are measured; a point given by name has no coordinates to test yet.
    // [100, 0] passes and [100.5, 0] is refused.
    for (const nlohmann::json* p : points)
        if (p->is_array() && p->size() == 2 &&
            (!Within((*p)[0], kMaxPointCoordinate) || !Within((*p)[1], kMaxPointCoordinate)))
            return "point " + p->dump() + " is more than 100 world units from the centre";
    return "";
}

// Runs from HasAction, Check and Run, and does its work only the first time. Registering replaces
// an entry of the same name, so a core entry overrides one added before that first call, while one
// added later stays in force.
void RegisterCore() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRunner::RegisterAction("wait",
                                 [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                                     double s;
                                     if (!ReadSeconds(a, s, e)) return nullptr;
                                     return std::make_unique<WaitStep>(s, false);
                                 });
    ScriptRunner::RegisterAction("wait_real",
                                 [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                                     double s;
                                     if (!ReadSeconds(a, s, e)) return nullptr;
                                     return std::make_unique<WaitStep>(s, true);
                                 });
    ScriptRunner::RegisterAction("clock",
                                 [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                                     if (!a.is_number()) {
                                         e = "expected seconds, found " + a.dump();
                                         return nullptr;
                                     }
                                     double s = a.get<double>();
                                     // Negative seconds get this far, unlike in the waits; only
                                     // the size of the step is limited, by OutOfLimits.
                                     return std::make_unique<InstantStep>([s](ScriptRunner&) {
                                         WallClock::Advance(s);
                                         return true;
                                     });
                                 });
    for (const char* name : {"focus", "app_pause"}) {
        // The name is copied and captured by value because the factory is called long after this
        // loop has ended.
        std::string n = name;
        ScriptRunner::RegisterAction(
            n, [n](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                if (!a.is_boolean()) {
                    e = "expected true or false, found " + a.dump();
                    return nullptr;
                }
                bool b = a.get<bool>();
                return std::make_unique<InstantStep>([n, b](ScriptRunner&) {
                    if (n == "focus")
                        World::SendApplicationFocus(b);
                    else
                        World::SendApplicationPause(b);
                    return true;
                });
            });
    }
    ScriptRunner::RegisterAction("until",
                                 [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                                     if (!a.is_string()) {
                                         e = "expected a condition name";
                                         return nullptr;
                                     }
                                     // The 30 s default applies only when no numeric "timeout"
                                     // stands beside the condition; with one, Run builds the
                                     // UntilStep itself and does not call this factory.
                                     return std::make_unique<UntilStep>(a.get<std::string>(), 30.0);
                                 });
    ScriptRunner::RegisterAction("expect",
                                 [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                                     if (!a.is_object()) {
                                         e = "expected an object of expectations";
                                         return nullptr;
                                     }
                                     // The expectations are copied into the function, which runs
                                     // after the factory has returned and its argument may be
                                     // gone.
                                     return std::make_unique<InstantStep>([a](ScriptRunner& r) {
                                         r.Expect(a);
                                         return true;  // a failed expectation is counted, the script goes on
                                     });
                                 });
    ScriptRunner::RegisterExpectation("pref", [](const nlohmann::json& ex, std::string& found) {
        if (!ex.is_object() || !ex.contains("key") || !ex["key"].is_string() || !ex.contains("equals")) {
            found = "a pref expectation needs {\"key\": K, \"equals\": V}";
            return false;
        }
        std::string key = ex["key"].get<std::string>();
        const nlohmann::json& want = ex["equals"];
        // Tested before reading, so a key that was never stored does not match through the
        // getter's default: expecting 0 for a missing key fails.
        if (!PlayerPrefs::HasKey(key)) {
            found = key + " not stored";
            return false;
        }
        // The kind of the expected value selects the getter. Integers come first because is_number
        // is true for them as well and would send them to the float comparison.
        if (want.is_number_integer()) {
            int v = PlayerPrefs::GetInt(key, 0);
            found = key + " = " + std::to_string(v);
            return v == want.get<int>();
        }
        if (want.is_number()) {
            float v = PlayerPrefs::GetFloat(key, 0);
            found = key + " = " + std::to_string(v);
            // Floats match within 0.0001, so an expected 0.5 accepts 0.50005 but not 0.5002.
            return std::fabs(v - want.get<float>()) < 1e-4f;
        }
        std::string v = PlayerPrefs::GetString(key, "");
        found = key + " = \"" + v + "\"";
        // An expected value of another kind, such as true, never holds, though the stored text is
        // still reported.
        return want.is_string() && v == want.get<std::string>();
    });
}

}  // namespace

// A second registration under the same name replaces the first without notice; the other Register*
// calls behave alike.
void ScriptRunner::RegisterAction(const std::string& name, ActionFactory factory) {
    R().actions[name] = std::move(factory);
}
void ScriptRunner::RegisterCondition(const std::string& name, Condition condition) {
    R().conditions[name] = std::move(condition);
}
void ScriptRunner::RegisterExpectation(const std::string& key, Expectation check) {
    R().expectations[key] = std::move(check);
}
void ScriptRunner::RegisterPoint(const std::string& name, PointSource source) {
    R().points[name] = std::move(source);
}

// Tests the shape alone. Every string passes, even one no layer has registered, since names are
// looked up only in ResolvePoint.
bool ScriptRunner::IsPoint(const Json& arg) {
    if (arg.is_string()) return true;
    return arg.is_array() && arg.size() == 2 && arg[0].is_number() && arg[1].is_number();
}

// An array is taken as world coordinates as it stands. A name is passed to its registered source
// at the time of the call, which may answer that the point is absent, so the same argument can
// resolve at one moment and fail at another.
bool ScriptRunner::ResolvePoint(const Json& arg, Vector2& world, std::string& error) {
    if (arg.is_array() && IsPoint(arg)) {
        world = {arg[0].get<float>(), arg[1].get<float>()};
        return true;
    }
    if (!arg.is_string()) {
        error = "not a point: " + arg.dump();
        return false;
    }
    auto it = R().points.find(arg.get<std::string>());
    if (it == R().points.end()) {
        error = "no point named " + arg.dump();
        return false;
    }
    if (!it->second(world)) {
        error = "the point " + arg.dump() + " is not in the scene now";
        return false;
    }
    return true;
}

bool ScriptRunner::HasAction(const std::string& name) {
    // Makes the answer include the core actions even when no script has been checked or run yet.
    RegisterCore();
    return R().actions.contains(name);
}

bool ScriptRunner::Load(const std::string& path, Json& out, std::string& error) {
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        error = path + ": cannot read the file (" + why + ")";
        return false;
    }
    if (!JsonText::Parse(text, out, &why, true)) {
        error = path + ": " + why;
        return false;
    }
    // Has to come before Check, which, like Run, indexes "actions" without looking whether it is
    // there.
    if (!out.is_object() || !out.contains("actions") || !out["actions"].is_array()) {
        error = path + ": a script is an object with an \"actions\" list";
        return false;
    }
    if (!Check(out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// A dry run that stops at the first mistake. Each action's factory is called and the step it
// returns is thrown away without a Tick, then Run calls the factory again. A factory should
// therefore only validate and build; one that acted on the game would do so here too.
bool ScriptRunner::Check(const Json& script, std::string& error) {
    RegisterCore();
    const Json& actions = script["actions"];
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        // Actions are numbered from 1 in messages, here and in Run.
        const std::string at = "action " + std::to_string(i + 1);
        if (!a.is_object() || a.empty()) {
            error = at + " is not an object with one action";
            return false;
        }
        std::vector<std::string> names;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!IsModifier(it.key())) names.push_back(it.key());
        if (names.size() != 1) {
            error =
                at + (names.empty() ? " names no action"
                                    : " names two actions (\"" + names[0] + "\" and \"" + names[1] + "\")");
            return false;
        }
        const std::string& name = names[0];
        auto f = R().actions.find(name);
        if (f == R().actions.end()) {
            error = at + ": unknown action \"" + name + "\"";
            return false;
        }
        if (std::string why = OutOfLimits(name, a); !why.empty()) {
            error = at + " (" + name + ") " + why;
            return false;
        }
        // The action's own checks, as Run will make them.
        std::string why;
        // Run skips the factory when "until" has a numeric timeout, so both values are checked
        // here instead.
        if (name == "until" && a.contains("timeout")) {
            if (!a[name].is_string() || !a["timeout"].is_number() || a["timeout"].get<double>() < 0)
                why = "expected a condition name and \"timeout\" in seconds (a number >= 0)";
        } else if (!f->second(name == "drag" || name == "hold" ? a : a[name], why)) {
            // An empty reason means the action passed, so a factory that returns null without
            // explaining itself needs a text put in for it.
            if (why.empty()) why = "not a usable argument";
        } else {
            // Only a null step counts as refusal. Text left behind by a factory that did return a
            // step is dropped, or it would be taken for an error below.
            why.clear();
        }
        if (!why.empty()) {
            error = at + " (" + name + "): " + why;
            return false;
        }
    }
    return true;
}

// Settings are applied as they are read, so on an error the earlier ones stay in force: a bad
// "clock" leaves the seed already set. "scene" is only checked for its kind here, and loading it
// is up to the caller.
bool ScriptRunner::ApplyPreamble(const Json& script, std::string& error) {
    if (script.contains("scene") && !script["scene"].is_string()) {
        error = "\"scene\" must be the name of a scene file (like \"laser_sandbox\")";
        return false;
    }
    if (script.contains("seed")) {
        if (!script["seed"].is_number_integer()) {
            error = "\"seed\" must be an integer";
            return false;
        }
        // A negative seed is accepted and wraps to unsigned, so -1 becomes the largest 64-bit
        // value.
        Random::InitState(script["seed"].get<uint64_t>());
    }
    if (script.contains("clock")) {
        // A value that is not a string becomes nullopt and so shares the error for text that does
        // not parse. The clock is set before the prefs, because a "moment" pref is counted from
        // it.
        auto t =
            script["clock"].is_string() ? DateTime::Parse(script["clock"].get<std::string>()) : std::nullopt;
        if (!t) {
            error = "\"clock\" must be a local date and time like \"2026-12-22T12:00:00\"";
            return false;
        }
        WallClock::Set(*t);
    }
    if (script.contains("prefs")) {
        const Json& p = script["prefs"];
        if (!p.is_object()) {
            error = "\"prefs\" must be an object";
            return false;
        }
        for (auto it = p.begin(); it != p.end(); ++it) {
            // The kind of the JSON value picks the stored kind, with integers tested before other
            // numbers. An object {"moment": -3600} is stored as text, the wall-clock time one hour
            // before now.
            const Json& v = it.value();
            // The range is tested before narrowing, so 3000000000 is refused instead of turning
            // into some other int. Floats are treated likewise below: 1e39 is refused.
            if (v.is_number_integer() && !Within(v, std::numeric_limits<int>::max())) {
                error = "pref \"" + it.key() + "\" does not fit an integer: " + v.dump();
                return false;
            } else if (v.is_number_integer())
                PlayerPrefs::SetInt(it.key(), v.get<int>());
            else if (v.is_number() && !Within(v, std::numeric_limits<float>::max())) {
                error = "pref \"" + it.key() + "\" does not fit a float: " + v.dump();
                return false;
            } else if (v.is_number())
                PlayerPrefs::SetFloat(it.key(), v.get<float>());
            else if (v.is_string())
                PlayerPrefs::SetString(it.key(), v.get<std::string>());
            else if (v.is_object() && v.contains("moment") && v["moment"].is_number() &&
                     Within(v["moment"], kMaxClockSeconds))
                PlayerPrefs::SetString(it.key(),
                                       WallClock::Now().AddSeconds(v["moment"].get<double>()).ToString());
            else {
                // Booleans, null, arrays, and objects without a numeric "moment" of at most 1e9 s
                // either way end here. Prefs handled earlier in the loop remain stored.
                error = "pref \"" + it.key() + "\" has a value of no stored kind: " + v.dump();
                return false;
            }
        }
    }
    return true;
}

// The text is kept in lines_ even when printing is off.
void ScriptRunner::Line(const std::string& text) {
    lines_.push_back(text);
    if (print_) std::printf("%s\n", text.c_str());
}

// Counts the failure but does not stop anything; a step that must end the script also returns
// Status::Failed.
void ScriptRunner::Fail(const std::string& text) {
    ++failures_;
    Line(text);
}

bool ScriptRunner::EvaluateCondition(const std::string& spec, bool& known) {
    std::string name = spec, param;
    // Splits at the first colon only, so "shown:Menu:Play" asks "shown" about "Menu:Play". Without
    // a colon the parameter is empty.
    if (auto colon = spec.find(':'); colon != std::string::npos) {
        name = spec.substr(0, colon);
        param = spec.substr(colon + 1);
    }
    auto it = R().conditions.find(name);
    known = it != R().conditions.end();
    // The order matters: for an unknown name the iterator is end() and must not be dereferenced.
    return known && it->second(param);
}

// Goes through every key even after a mismatch, so one failure line lists all that is wrong. A key
// with no registered check counts as a mismatch, and an empty object holds. The counter rises once
// per call, not per key.
bool ScriptRunner::Expect(const Json& expected) {
    ++expectations_;
    std::string wrong, seen;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        auto check = R().expectations.find(it.key());
        std::string found;
        bool held = false;
        if (check == R().expectations.end())
            found = "no such value to check";
        else
            held = check->second(it.value(), found);
        if (!seen.empty()) seen += ", ";
        seen += it.key() + " " + found;
        if (!held) {
            if (!wrong.empty()) wrong += ", ";
            wrong += it.key() + ": " + found;
        }
    }
    if (wrong.empty()) {
        Line("ok: " + expected.dump());
        return true;
    }
    Fail("FAILED: expected " + expected.dump() + ", found " + wrong);
    return false;
}

// Measures real time since Run began, on a steady clock that script changes to the wall clock do
// not move. It is asked only between a Tick and the next frame, so a frame that hangs is not
// interrupted.
bool ScriptRunner::WithinLimit(size_t action, const std::string& name) {
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (spent <= realLimit) return true;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", realLimit);
    Fail("FAILED: the script ran past its real-time limit of " + std::string(buf) + " s, at action " +
         std::to_string(action + 1) + " (" + name + ")");
    return false;
}

// Expects a script that has an "actions" list, and does not apply the preamble itself. When a step
// is done the next action is ticked at once, with no frame between them, so several instant
// actions take effect at the same point in game time.
bool ScriptRunner::Run(const Json& script) {
    RegisterCore();
    started_ = std::chrono::steady_clock::now();
    const Json& actions = script["actions"];
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        if (!a.is_object() || a.empty()) {
            Fail("FAILED: action " + std::to_string(i + 1) + " is not an object with one action");
            return false;
        }
        // The action is the one key that is not a modifier ("timeout", "speed").
        std::string name;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.key() != "timeout" && it.key() != "speed") name = it.key();
        auto f = R().actions.find(name);
        if (f == R().actions.end()) {
            Fail("FAILED: action " + std::to_string(i + 1) + ": unknown action \"" + name + "\"");
            return false;
        }
        std::string error;
        Json arg = a.contains(name) ? a[name] : Json();
        // "until" takes its timeout beside the condition.
        if (name == "until" && a.contains("timeout") && a["timeout"].is_number()) {
            std::string cond = arg.is_string() ? arg.get<std::string>() : "";
            double timeout = a["timeout"].get<double>();
            auto step = std::make_unique<UntilStep>(cond, timeout);
            while (true) {
                auto st = step->Tick(*this);
                if (st == ScriptStep::Status::Done) break;
                if (st == ScriptStep::Status::Failed) return false;
                // Asked after the Tick, so a condition met on this very tick succeeds even if the
                // limit has just passed.
                if (!WithinLimit(i, name)) return false;
                Step();
            }
            continue;
        }
        Json full = a;  // some actions read sibling keys ("speed", "timeout")
        auto step = f->second(name == "drag" || name == "hold" ? full : arg, error);
        // A factory may refuse here what it accepted in Check: "tap_world" resolves a named point
        // while being built, and that point may have left the scene since.
        if (!step) {
            Fail("FAILED: action " + std::to_string(i + 1) + " (" + name + "): " + error);
            return false;
        }
        for (;;) {
            auto st = step->Tick(*this);
            if (st == ScriptStep::Status::Done) break;
            if (st == ScriptStep::Status::Failed) return false;
            if (!WithinLimit(i, name)) return false;
            Step();
        }
    }
    // Reached when every action has finished. Failures that did not stop the script, such as a
    // missed expectation or an unwritten frame picture, still turn the result false.
    return failures_ == 0;
}

// Runs one frame of fixed length, whatever real time has passed. When timing is on, frameMs gains
// one entry per frame, and the frame picture is taken afterwards so its cost is not measured.
void ScriptRunner::Step() {
    if (!timeFrames) {
        FrameLoop::RunFrame(kFrame);
    } else {
        auto t0 = std::chrono::steady_clock::now();
        FrameLoop::RunFrame(kFrame);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    ++frames;
    // The first test also guards the modulo against zero. With a value of 10, pictures follow
    // frames 10, 20 and 30.
    if (frameShotEvery > 0 && frames % frameShotEvery == 0) FrameShot();
}

void ScriptRunner::FrameShot() {
    std::filesystem::path dir = shotsDir.empty() ? "." : shotsDir;
    std::error_code ec;
    // The error code is not examined, as a folder that could not be made shows up as a failed
    // capture below.
    std::filesystem::create_directories(dir, ec);
    char name[32];
    // Pictures have their own counter from 1, separate from the frame number: at one picture every
    // 10 frames, frame 30 gives frame-00003.png.
    std::snprintf(name, sizeof name, "frame-%05d.png", ++frameShots_);
    if (!RenderSystem::CaptureToFile((dir / name).string())) {
        Fail("FAILED: could not write " + (dir / name).string());
        // One failure is enough to say so.
        frameShotEvery = 0;
    }
}

}  // namespace zr
