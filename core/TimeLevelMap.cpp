/*
 * Runs a level against a countdown and decides when it ends. SetUp prepares the stage with the
 * clock held, and StartClock, handed over as a callback, lets it run. Update then counts down to
 * TimeOut, unless AddPeople or RemovePeople ends the level earlier. They share isChecking: while
 * it is set, Update and RemovePeople do nothing, and Revive clears it to play on with a full
 * clock.
 */
#include "core/TimeLevelMap.h"

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/RopeController.h"
#include "engine/base/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"

namespace zr {

void TimeLevelMap::visit(FieldVisitor& v) {
    LevelMap::visit(v);
    v.field("targetTime", targetTime);
}

void TimeLevelMap::SetUp(LevelDataRef data, IOnLevelFinished* l) {
    levelData = std::move(data);
    SetListener(l);
    Clean();
    Init();
    Attach(tempMap.get());
    totalSavedMan = totalDeadMan = 0;
    totalEarnedStar = 0;
    Active();
    canContinue = didUseContinue = false;
    killedHuman.clear();
    // The clock starts from this value, so at 0 or below the first Update after the start would go
    // straight to TimeOut. Revive reads the corrected value too.
    if (targetTime <= 0) {
        Log::Error("LEVEL: ", gameObject()->name(), ": targetTime ", targetTime,
                   " is not a time; 5 s are given");
        targetTime = 5;
    }
    timer = static_cast<float>(targetTime);
    if (GameplayController* gc = GameplayController::instance) {
        gc->Clear();
        gc->SetUp(startPos.get(), endPos.get(), totalMan, isStartRight, isEndRight, true, true, false);
        gc->Show();
        gc->SetHouse(houseId);
    }
    if (HumanController::instance) HumanController::instance->SetHumanAmbulance(true);
    if (RopeController::instance) RopeController::instance->active = false;
    isChecking = true;
    LevelEvents::timerChanged.Invoke(timer, 1.0f);
    Ref<TimeLevelMap> self(this);
    std::function<void(bool)> start = [self](bool checking) {
        if (self) self->StartClock(checking);
    };
    // With nobody listening for the countdown the callback would not be called and the clock would
    // stay held, so it is called here at once.
    if (LevelEvents::countDownAsked.empty())
        start(false);
    else
        LevelEvents::countDownAsked.Invoke(start);
}

void TimeLevelMap::StartClock(bool checking) {
    if (RopeController::instance) RopeController::instance->active = true;
    if (GameplayController::instance) GameplayController::instance->Ignite();
    isChecking = checking;
}

void TimeLevelMap::Update() {
    if (isChecking || IsFinished()) return;
    if (timer > 0) {
        timer -= Time::deltaTime();
        LevelEvents::timerChanged.Invoke(timer, timer / static_cast<float>(targetTime));
    }
    // Tested again after the subtraction, so the time-out comes in the same frame. With 0.01 s
    // left and a frame of 0.016 s, listeners get about -0.006 and TimeOut follows.
    if (timer <= 0) TimeOut();
}

void TimeLevelMap::TimeOut() {
    if (isChecking) return;
    // Set before the movers are killed, so a RemovePeople call made during the killing returns
    // early and leaves totalDeadMan alone.
    isChecking = true;
    killedHuman.clear();
    if (HumanController* hc = HumanController::instance; hc && hc->IsHumenMoving()) {
        for (Human* h : hc->KillAllMovingHuman()) killedHuman.emplace_back(h);
        if (!killedHuman.empty()) Vibration::Vibrate(70);
    }
    canContinue = !didUseContinue;
    Log::Info("LEVEL: time is up with ", totalSavedMan, " of ", totalManRequire, " saved; ",
              killedHuman.size(), " sliding died");
    totalEarnedStar = totalSavedMan < totalManRequire ? 0 : 3;
    Finish();
}

void TimeLevelMap::FinishWith(int stars) {
    totalEarnedStar = stars;
    // Won: the clock stops, so no time-out can follow the hero's run.
    if (stars > 0) {
        isChecking = true;
        Log::Info("LEVEL: the timed level is won with ", timer, " s of ", targetTime, " left");
    }
    Finish();
}

void TimeLevelMap::AddPeople() {
    ++totalSavedMan;
    LevelEvents::peopleSaved.Invoke(totalSavedMan, totalManRequire);
    HumanController* hc = HumanController::instance;
    if (totalSavedMan >= totalManRequire) {
        // Equality lets only the save that reaches the required number send the win; later saves
        // are counted and reported, then return.
        if (!IsFinished() && totalSavedMan == totalManRequire) FinishWith(3);
        return;
    }
    if (hc && hc->GetTotalManInHouse() == 0 && !hc->IsHumenMoving()) FinishWith(0);
}

void TimeLevelMap::RemovePeople() {
    if (isChecking) return;
    ++totalDeadMan;
    // Lost as soon as the living cannot fill the requirement: with 10 in the house and 8 required,
    // two deaths leave 8 and play goes on, the third leaves 7.
    if (totalManInHouse - totalDeadMan < totalManRequire) {
        FinishWith(0);
        return;
    }
    if (totalSavedMan >= totalManRequire) {
        totalEarnedStar = 3;
        if (totalSavedMan + totalDeadMan >= totalManInHouse) Finish();
    }
}

void TimeLevelMap::Revive() {
    didUseContinue = true;
    canContinue = false;
    for (auto& h : killedHuman)
        if (h) h->Revive();
    killedHuman.clear();
    isChecking = false;
    timer = static_cast<float>(targetTime);
    LevelEvents::timerChanged.Invoke(timer, 1.0f);
}

bool TimeLevelMap::FinalVerdict(int& stars) {
    return SettledVerdict(totalSavedMan, stars);
}

ZR_REGISTER_COMPONENT(TimeLevelMap);

}  // namespace zr
