#pragma once
// Plays the game from a script the way a person would (see SCRIPTS.md): a JSON list of actions run
// one after another on the virtual 60 fps clock, with expectations that print "ok:" or "FAILED:".
// Subsystems register the actions, conditions and expectation keys they can serve, so the format
// grows without this file knowing every part of the game.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace zr {

class ScriptRunner;

// One running action: Tick is called once per frame until it returns Done or Failed.
class ScriptStep {
public:
    enum class Status { Running, Done, Failed };
    virtual ~ScriptStep() = default;
    virtual Status Tick(ScriptRunner& runner) = 0;
};

class ScriptRunner {
public:
    using Json = nlohmann::json;
    // Builds the step for an action's argument; null with `error` set when the argument is bad.
    using ActionFactory = std::function<std::unique_ptr<ScriptStep>(const Json& arg, std::string& error)>;
    // A condition of "until" (`param` is the part after "NAME:", if any).
    using Condition = std::function<bool(const std::string& param)>;
    // Checks one expectation key; `found` describes what was there.
    using Expectation = std::function<bool(const Json& expected, std::string& found)>;

    static void RegisterAction(const std::string& name, ActionFactory factory);
    static void RegisterCondition(const std::string& name, Condition condition);
    static void RegisterExpectation(const std::string& key, Expectation check);
    // A named point of the scene ("head", "hand", "target"); false when it is not there now.
    using PointSource = std::function<bool(Vector2& world)>;
    static void RegisterPoint(const std::string& name, PointSource source);
    // A point argument: [x, y] in world units or a registered name. IsPoint checks the shape only.
    static bool IsPoint(const Json& arg);
    // A world point where the main camera shows it on the screen (the point itself without one).
    static Vector2 WorldToScreen(Vector2 world);
    static bool ResolvePoint(const Json& arg, Vector2& world, std::string& error);
    static bool HasAction(const std::string& name);

    // Reads and checks the file's shape; false with a message naming what is wrong.
    static bool Load(const std::string& path, Json& out, std::string& error);
    // Checks every action before anything runs: one action per object, a known action with a
    // usable argument, and no absurd length, distance or size; false with the reason.
    static bool Check(const Json& script, std::string& error);
    // Applies "seed", "clock" and "prefs" (before the game starts). An optional "scene" names a
    // sandbox scene to play instead of the game; the command that runs the script loads it.
    static bool ApplyPreamble(const Json& script, std::string& error);

    explicit ScriptRunner(std::string name = "script") : name_(std::move(name)) {}
    // Runs every action; returns true when every expectation held and no action failed.
    bool Run(const Json& script);

    // Output lines ("ok: ...", "FAILED: ...", "note: ..."); also printed when printing is on.
    void Line(const std::string& text);
    void Fail(const std::string& text);
    bool EvaluateCondition(const std::string& spec, bool& known);
    // Checks every key of an expect object; true when all hold.
    bool Expect(const Json& expected);

    const std::vector<std::string>& lines() const { return lines_; }
    // Every output line, each ended by a newline.
    std::string output() const {
        std::string s;
        for (const auto& l : lines_) s += l + "\n";
        return s;
    }
    int failures() const { return failures_; }
    int expectations() const { return expectations_; }
    void setPrint(bool print) { print_ = print; }
    // Where "shot" writes pictures.
    std::string shotsDir;
    // Above 0: after every that many frames a picture "frame-00001.png", "frame-00002.png", ...
    // also goes into shotsDir (an animation of the whole run). A picture that cannot be written
    // fails the script.
    int frameShotEvery = 0;
    // Frames run so far by this runner.
    long long frames = 0;
    // Real seconds the whole script may take, and real seconds a game-time wait may stand still
    // (the game time scale at 0, a pause panel) before it fails: no script can hang.
    double realLimit = 120;
    double stillLimit = 10;
    // When set, the CPU time of every frame is kept in frameMs (milliseconds).
    bool timeFrames = false;
    std::vector<double> frameMs;

private:
    void Step();
    void FrameShot();
    int frameShots_ = 0;
    // False (with the reason) once the script has run past its real-time limit.
    bool WithinLimit(size_t action, const std::string& name);
    std::chrono::steady_clock::time_point started_;
    std::string name_;
    std::vector<std::string> lines_;
    int failures_ = 0;
    int expectations_ = 0;
    bool print_ = true;
};

}  // namespace zr
