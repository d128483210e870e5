#pragma once
// The timed family's map: a level against a countdown. The clock starts after the HUD's 3-2-1;
// when it runs out, everyone still sliding dies uncounted and the level is lost, and the player
// may continue once (the game controller's offer): the killed people slide on, the clock is full.

#include <vector>

#include "core/LevelMap.h"

namespace zr {

class Human;

class TimeLevelMap : public LevelMap {
    ZR_COMPONENT(TimeLevelMap)
public:
    // Authored: the seconds allowed.
    int targetTime = 5;
    float timer = 0;
    bool didUseContinue = false;
    // The clock stands still and deaths are not counted (the countdown, and from a time-out or
    // the win on).
    bool isChecking = false;
    bool canContinue = false;
    std::vector<Ref<Human>> killedHuman;

    void visit(FieldVisitor& v) override;
    void Update() override;
    void SetUp(LevelDataRef levelData, IOnLevelFinished* listenner) override;
    using LevelMap::SetUp;
    void AddPeople() override;
    void RemovePeople() override;
    bool CanContinue() const override { return canContinue; }
    void Revive() override;
    int GetTime() const { return targetTime; }
    // The clock ran out: movers die uncounted, the level is reported (won only with enough saved).
    void TimeOut();

protected:
    bool FinalVerdict(int& stars) override;

private:
    void StartClock(bool checking);
    // Sends the hero with stars (or reports the loss); a won level's clock stops for good.
    void FinishWith(int stars);
};

}  // namespace zr
