#pragma once
// The limited-rope family's map: a normal level whose rope may not grow beyond maxLength. The
// rope limits itself and shows the length left on the HUD; counting and stars are the normal ones.

#include "core/LevelMap.h"

namespace zr {

class RopeController;

class LimitLevelMap : public LevelMap {
    ZR_COMPONENT(LimitLevelMap)
public:
    // Authored: the longest rope (world units).
    float maxLength = 10;
    Ref<RopeController> ropeController;

    void visit(FieldVisitor& v) override;
    void SetUp(LevelDataRef levelData, IOnLevelFinished* listenner) override;
    using LevelMap::SetUp;
};

}  // namespace zr
