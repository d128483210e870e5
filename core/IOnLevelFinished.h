#pragma once
// Where a level's result goes: totalStar 0 means lost, 1 to 3 won.

namespace zr {

class LevelMap;

class IOnLevelFinished {
public:
    virtual ~IOnLevelFinished() = default;
    virtual void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) = 0;
};

}  // namespace zr
