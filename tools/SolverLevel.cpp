/*
 * Starts the level through a script holding a single start action, then reads the objects that
 * play leaves in the world into a plain SolverLevel. The play has to come first, because the
 * lookups after it go through process-wide state: the world, the stage, the current map and the
 * rope. A failure fills the error and returns early with whatever was read so far, so the error
 * must be checked before the rest is used. The lists SolverRoutes plans from are in world units.
 */
#include "tools/SolverLevel.h"

#include <algorithm>

#include "core/GameplayController.h"
#include "core/HardChallengeLevelMap.h"
#include "core/IRemovable.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "objects/Bow.h"
#include "objects/Canon.h"
#include "objects/Gun.h"
#include "objects/LaserDelay.h"
#include "tools/FreshPlay.h"

namespace zr {

SolverLevel SolverLevel::Read(GameMode mode, int level) {
    SolverLevel out;
    out.mode = mode;
    out.level = level;
    nlohmann::json script = {{"actions", {{{"start", {{"family", GameModeName(mode)}, {"level", level}}}}}}};
    PlayOutcome play = FreshPlay::Run(script, "solver", 1);
    if (!play.error.empty() || !play.ok) {
        // The play's own error wins; failing that, the last line it reported stands in as the
        // reason.
        out.error = !play.error.empty()  ? play.error
                    : play.lines.empty() ? "the level did not start"
                                         : play.lines.back();
        return out;
    }
    std::string why;
    // The hand is resolved first and a failure skips the target, so the reason names the first
    // point missing.
    if (!ScriptRunner::ResolvePoint("hand", out.hand, why) ||
        !ScriptRunner::ResolvePoint("target", out.target, why)) {
        out.error = "the level has no " + why;
        return out;
    }
    const int obstacle = Layers::NameToLayer("Obstacle");
    for (CircleCollider2D* c : World::FindObjectsOfType<CircleCollider2D>()) {
        // Only enabled, solid circles on the obstacle layer count as wheels; a trigger would not
        // bend the rope.
        if (!c->enabled() || c->isTrigger() || c->gameObject()->layer() != obstacle) continue;
        out.wheels.push_back({c->bounds().center(), c->worldRadius()});
    }
    for (Collider2D* c : World::FindObjectsOfType<Collider2D>())
        if (c->enabled() && c->gameObject()->CompareTag("Saw")) out.dangers.push_back(c->bounds());
    for (Bow* b : World::FindObjectsOfType<Bow>()) out.clocks.push_back(b->reloadTime);
    for (Gun* g : World::FindObjectsOfType<Gun>()) out.clocks.push_back(g->reloadTime);
    for (Canon* c : World::FindObjectsOfType<Canon>()) out.clocks.push_back(c->reloadTime);
    // A laser's period is its whole cycle: 1.5 on and 2 off gives 3.5.
    for (LaserDelay* l : World::FindObjectsOfType<LaserDelay>()) out.clocks.push_back(l->onTime + l->offTime);
    // Keeps 0.5 to 6 seconds, both ends included. The negated test also drops a NaN, which would
    // break the sort below.
    std::erase_if(out.clocks, [](float t) { return !(t >= 0.5f && t <= 6.0f); });
    std::sort(out.clocks.begin(), out.clocks.end());
    // unique only removes neighbours that are equal, so it relies on the sort just before.
    out.clocks.erase(std::unique(out.clocks.begin(), out.clocks.end()), out.clocks.end());
    if (GameplayController* stage = GameplayController::instance) {
        for (IRemovable* r : stage->listRemovableObjectInLevel) {
            GameObject* go = r ? r->removableObject() : nullptr;
            if (!go) continue;
            Collider2D* c = go->GetComponent<Collider2D>();
            out.removables.push_back(c ? c->bounds().center() : go->transform()->position().xy());
        }
    }
    LevelMap* map = LevelGenerator::CurrentMap();
    // Without a map the count stays 0; with one it is at least 1.
    if (map) out.people = std::max(1, map->totalManInHouse);
    // The default is one rope from hand to target; a rounds map replaces it below.
    out.rounds.push_back({out.hand, out.target, out.people});
    if (auto* rounds = dynamic_cast<HardChallengeLevelMap*>(map)) {
        // Each round but the last ends at its stop's rope target; the next rope starts there.
        const int targetLayer = Layers::NameToLayer("RopeTarget");
        out.rounds.clear();
        Vector2 anchor = out.hand;
        for (int r = 0; r < rounds->Rounds(); ++r) {
            Vector2 target = out.target;
            // With three rounds the ropes run hand to stop 0, stop 0 to stop 1, then stop 1 to the
            // level's target.
            if (r + 1 < rounds->Rounds()) {
                GameObject* stop =
                    r < static_cast<int>(rounds->midPoints.size()) ? rounds->midPoints[r].get() : nullptr;
                bool found = false;
                if (stop)
                    for (Collider2D* c : stop->GetComponentsInChildren<Collider2D>(true))
                        if (!found && c->isTrigger() && c->gameObject()->layer() == targetLayer) {
                            target = c->transform()->position().xy();
                            found = true;
                        }
                if (!found) {
                    out.error = "round " + std::to_string(r + 1) + " has no rope target at its stop";
                    return out;
                }
            }
            // The start group, then whoever the round before had to save; and the standing people.
            int people = r == 0 ? out.people : rounds->targetManCounts[r - 1];
            out.rounds.push_back({anchor, target, people});
            anchor = target;
        }
    }
    // Left at 0 otherwise, which the route search takes as no limit.
    if (RopeController* rope = RopeController::instance; rope && rope->isLimitRope)
        out.maxLength = rope->maxRopeLength;
    // Found in the scene's order, which follows the level file; sorted, they do not depend on it.
    auto byPlace = [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    // Routes name wheels by index and break cost ties on those indices, so this order must be
    // fixed before any are planned.
    std::sort(out.wheels.begin(), out.wheels.end(),
              [&](const SolverWheel& a, const SolverWheel& b) { return byPlace(a.centre, b.centre); });
    std::sort(out.removables.begin(), out.removables.end(), byPlace);
    return out;
}

}  // namespace zr
