// The game flow's part of the script format (SCRIPTS.md): the `start` action, the conditions
// `level_done`, `won`, `lost` and `screen:NAME`, and the expectation keys `result`, `stars`,
// `screen`, `level`, `family` and `coins`.

#include <memory>
#include <string>

#include "core/LevelMap.h"
#include "core/TimeLevelMap.h"
#include "editor/MyLevels.h"
#include "engine/script/ScriptRunner.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/GameMode.h"
#include "services/PrefInfo.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// How long a start may take before the script gives up (set-up plus the settling pause).
constexpr double kStartTimeout = 5.0;  // the timed family's 3-2-1 included
// Time is counted in ticks of a sixtieth of a second, not read from a clock. The limit of 5 s
// therefore lets 300 waiting ticks pass and fails on the 301st, however long they really took.
constexpr double kFrame = 1.0 / 60.0;

GameController* Game() {
    return GameController::instance;
}

// Starts a level and holds the script until it can be played. The first phase waits for the home
// screen and asks the controller for the level once; `started_` then switches Tick to the second
// phase, which waits for the set-up to finish.
class StartStep : public ScriptStep {
public:
    StartStep(GameMode mode, int level) : mode_(mode), level_(level) {}
    // A level of the player's own, by id: looked up when the step runs, in the store of the run.
    explicit StartStep(std::string myLevel) : myLevel_(std::move(myLevel)) {}

    Status Tick(ScriptRunner& r) override {
        if (!started_) {
            Controller* app = Controller::Instance;
            if (!app) {
                r.Fail("FAILED: start: there is no application controller in the scene");
                return Status::Failed;
            }
            // A person starts levels once the game has come up to its home screen.
            if (!app->startedUp) {
                if (++frames_ * kFrame > kStartTimeout) {
                    r.Fail("FAILED: start: the game did not reach its home screen within 5 s");
                    return Status::Failed;
                }
                return Status::Running;
            }
            // The wait for home does not count against the set-up, which gets the full five
            // seconds for itself.
            frames_ = 0;
            if (!myLevel_.empty()) {
                LevelDataRef record = MyLevels::Record(myLevel_);
                if (!record || !app->StartRecord(record, screen::home)) {
                    r.Fail("FAILED: start: my level " + myLevel_ + " cannot be started (see the log)");
                    return Status::Failed;
                }
                // Taken from the record because the readiness check below compares the running
                // level with these two, and this form of the step was created without them.
                mode_ = record->mode;
                level_ = record->level;
                started_ = true;
                return Status::Running;
            }
            // Passing menuchap makes a normal level return to the level list when it is left, as
            // if it had been chosen there.
            if (!app->StartLevel(mode_, level_, screen::menuchap)) {
                r.Fail("FAILED: start: " + std::string(GameModeName(mode_)) + " level " +
                       std::to_string(level_) + " cannot be started (see the log)");
                return Status::Failed;
            }
            started_ = true;
            return Status::Running;
        }
        GameController* game = Game();
        LevelMap* map = game ? game->levelMap() : nullptr;
        // Family and level are compared as well, so a different level that is still in play from
        // before does not pass for the one requested.
        bool ready = game && game->isInGame && map && !map->isSettling() && game->selectedLevelData &&
                     game->selectedLevelData->level == level_ && game->selectedLevelData->mode == mode_;
        // A timed level hands over once its 3-2-1 is over and the clock runs.
        if (auto* timed = dynamic_cast<TimeLevelMap*>(map);
            ready && timed && timed->isChecking && !timed->IsFinished())
            ready = false;
        if (ready) return Status::Done;
        if (++frames_ * kFrame > kStartTimeout) {
            r.Fail("FAILED: start: " + std::string(GameModeName(mode_)) + " level " + std::to_string(level_) +
                   " was not set up within 5 s");
            return Status::Failed;
        }
        return Status::Running;
    }

private:
    GameMode mode_ = GameMode::Normal;
    int level_ = 0;
    std::string myLevel_;
    bool started_ = false;
    long long frames_ = 0;
};

// The sign of the result decides: 3 gives "won", -1 gives "lost", and 0 or an absent game
// controller gives "playing".
std::string ResultName() {
    GameController* game = Game();
    int r = game ? game->lastResult() : 0;
    return r > 0 ? "won" : r < 0 ? "lost" : "playing";
}

bool RegisterFlowScript() {
    ScriptRunner::RegisterAction("start", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        // This form is taken only when my_level is the sole key; otherwise the object is read as
        // the family and level form below.
        if (a.is_object() && a.size() == 1 && a.contains("my_level")) {
            const Json& id = a["my_level"];
            if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
                id.get_ref<const std::string&>().size() > 40) {
                e = "expected {\"my_level\": ID}";
                return nullptr;
            }
            return std::make_unique<StartStep>(id.get<std::string>());
        }
        // The order matters: the key must be known to exist before it is read from a const object.
        // The range is checked as a double, so a number such as 5000000000 is refused here and
        // never reaches the conversion to int. A level written as 3.0 is refused too, as it is not
        // an integer in JSON.
        if (!a.is_object() || !a.contains("level") || !a["level"].is_number_integer() ||
            a["level"].get<double>() < 1 || a["level"].get<double>() > 100000 ||
            (a.contains("family") && !a["family"].is_string())) {
            e = "expected {\"family\": F, \"level\": N} with N from 1";
            return nullptr;
        }
        GameMode mode = GameMode::Normal;
        // A missing family means Normal. A family that is not a string was refused above, which
        // matters because value() throws on a wrong type.
        std::string family = a.value("family", std::string("Normal"));
        if (!ParseGameMode(family, mode)) {
            e = "unknown family \"" + family + "\" (Normal, Challenge, Time or Limit)";
            return nullptr;
        }
        return std::make_unique<StartStep>(mode, a["level"].get<int>());
    });
    // The three result conditions ignore their argument and are false while there is no game
    // controller.
    ScriptRunner::RegisterCondition("level_done",
                                    [](const std::string&) { return Game() && Game()->lastResult() != 0; });
    ScriptRunner::RegisterCondition("won",
                                    [](const std::string&) { return Game() && Game()->lastResult() > 0; });
    ScriptRunner::RegisterCondition("lost",
                                    [](const std::string&) { return Game() && Game()->lastResult() < 0; });
    ScriptRunner::RegisterCondition(
        "screen", [](const std::string& name) { return name == ScreenName(ScreenStack::Top()); });
    // Each expectation writes the actual value to `found` whether or not it matches. The type of
    // `want` is tested before it is converted, so a wrong type counts as a mismatch and does not
    // throw.
    ScriptRunner::RegisterExpectation("result", [](const Json& want, std::string& found) {
        found = ResultName();
        return want.is_string() && want.get<std::string>() == found;
    });
    ScriptRunner::RegisterExpectation("stars", [](const Json& want, std::string& found) {
        // A loss and a level still in play both give 0 stars, so a script that must tell them
        // apart needs `result`.
        int r = Game() ? Game()->lastResult() : 0;
        int stars = r > 0 ? r : 0;
        found = std::to_string(stars);
        return want.is_number_integer() && want.get<int>() == stars;
    });
    ScriptRunner::RegisterExpectation("screen", [](const Json& want, std::string& found) {
        found = ScreenName(ScreenStack::Top());
        return want.is_string() && want.get<std::string>() == found;
    });
    ScriptRunner::RegisterExpectation("level", [](const Json& want, std::string& found) {
        int level = Game() ? Game()->currentLevel : 0;
        found = std::to_string(level);
        return want.is_number_integer() && want.get<int>() == level;
    });
    ScriptRunner::RegisterExpectation("family", [](const Json& want, std::string& found) {
        GameController* game = Game();
        // "none" means that no record is selected. After GameToLevel a record for level 0 is
        // selected, so the family then reads as Normal.
        found = game && game->selectedLevelData ? GameModeName(game->selectedLevelData->mode) : "none";
        return want.is_string() && want.get<std::string>() == found;
    });
    ScriptRunner::RegisterExpectation("coins", [](const Json& want, std::string& found) {
        int coins = PrefInfo::GetCoin();
        found = std::to_string(coins);
        return want.is_number_integer() && want.get<int>() == coins;
    });
    return true;
}

// Initialising this constant is what runs the registration, before main in an ordinary build.
// Nothing else refers to it, so the object file must be linked in even if it comes from a static
// library.
const bool kRegistered [[maybe_unused]] = RegisterFlowScript();

}  // namespace
}  // namespace zr
