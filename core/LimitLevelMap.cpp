/*
 * Hands the level's authored limit to the shared rope controller, which then clamps its own head
 * while dragged.
 */
#include "core/LimitLevelMap.h"

#include <cmath>

#include "core/LevelEvents.h"
#include "core/RopeController.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

void LimitLevelMap::visit(FieldVisitor& v) {
    LevelMap::visit(v);
    v.field("maxLength", maxLength);
}

void LimitLevelMap::SetUp(LevelDataRef data, IOnLevelFinished* l) {
    LevelMap::SetUp(std::move(data), l);
    // Written as a negation so that NaN fails too; zero, negative and infinite values also leave
    // the rope's limit untouched.
    if (!(maxLength > 0) || !std::isfinite(maxLength)) {
        Log::Error("LEVEL: ", gameObject()->name(), ": maxLength ", maxLength,
                   " is not a length; the rope is not limited");
        return;
    }
    ropeController = RopeController::instance;
    if (!ropeController) return;
    // RopeController::Create clears this flag, so a rope created after this point starts
    // unlimited.
    ropeController->isLimitRope = true;
    ropeController->maxRopeLength = maxLength;
    // The HUD shows the whole metres of the limit until the rope is first dragged.
    LevelEvents::ropeLength.Invoke(std::trunc(maxLength), 1.0f);
}

ZR_REGISTER_COMPONENT(LimitLevelMap);

}  // namespace zr
