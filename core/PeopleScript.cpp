/*
 * Lets scripts wait on and check the state of play by registering small callbacks with the script
 * runner. Each callback looks up the current map, human controller or hero when it is called, so
 * nothing is held across level changes. A condition copes with a missing object by its own rule,
 * while a count reports that it is unknown.
 */
#include "core/PeopleScript.h"

#include <memory>
#include <string>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/SpiderMan.h"
#include "engine/script/ScriptRunner.h"

namespace zr {

namespace {

using Json = nlohmann::json;

LevelMap* MapInPlay() {
    return LevelGenerator::CurrentMap();
}

SpiderMan* Hero() {
    return GameplayController::instance ? GameplayController::instance->spider.get() : nullptr;
}

// An integer expectation against a counter of the play.
ScriptRunner::Expectation CountIs(const char* what, int (*read)(bool& known)) {
    // The reader clears known when its source is missing, which fails the expectation instead of
    // comparing against a made-up 0.
    return [what, read](const Json& want, std::string& found) {
        bool known = true;
        int v = read(known);
        if (!known) {
            found = std::string("no level in play to count ") + what;
            return false;
        }
        found = std::to_string(v);
        // found is already set, so a mismatch can show the real count. The type test comes first:
        // a wanted 3 matches a count of 3, but 3.0 or "3" does not.
        return want.is_number_integer() && want.get<int>() == v;
    };
}

}  // namespace

void PeopleScript::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRunner::RegisterCondition("people_moving", [](const std::string&) {
        return HumanController::instance && HumanController::instance->IsHumenMoving();
    });
    ScriptRunner::RegisterCondition("people_idle", [](const std::string&) {
        // A missing human controller or hero counts as still, so this holds when neither exists.
        bool people = HumanController::instance && HumanController::instance->IsHumenMoving();
        SpiderMan* hero = Hero();
        return !people && !(hero && hero->isMoving);
    });
    ScriptRunner::RegisterCondition("hero_arrived", [](const std::string&) {
        SpiderMan* hero = Hero();
        return hero && hero->isFinish;
    });
    ScriptRunner::RegisterExpectation("saved", CountIs("saved", [](bool& known) {
                                          LevelMap* m = MapInPlay();
                                          known = m != nullptr;
                                          return m ? m->Result(0).saved : 0;
                                      }));
    ScriptRunner::RegisterExpectation("dead", CountIs("dead", [](bool& known) {
                                          LevelMap* m = MapInPlay();
                                          known = m != nullptr;
                                          return m ? m->Result(0).dead : 0;
                                      }));
    ScriptRunner::RegisterExpectation("released", CountIs("released", [](bool& known) {
                                          // This count comes from the human controller, not the
                                          // map, so it is known whenever that instance exists.
                                          known = HumanController::instance != nullptr;
                                          return known ? HumanController::instance->released : 0;
                                      }));
}

namespace {
// Initialising this constant runs Register at start-up; the comma expression discards the void
// call and yields true.
const bool registered [[maybe_unused]] = (PeopleScript::Register(), true);
}

}  // namespace zr
