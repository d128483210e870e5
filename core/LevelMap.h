#pragma once
// The script on the root of each level asset: keeps the untouched template, makes a fresh
// playable copy for each play, sets the stage up at the level's start and end points, counts the
// people saved and killed, decides the result and its stars, and reports it to its listener.

#include "core/ICleanable.h"
#include "core/IOnLevelFinished.h"
#include "engine/scene/Component.h"
#include "services/LevelData.h"
#include "services/LevelResult.h"

namespace zr {

class LevelMap : public Component, public ICleanable {
    ZR_COMPONENT(LevelMap)
public:
    // Real seconds the simulation stands still after a map shows, so the scene settles unseen.
    static constexpr float kSettlingTime = 0.2f;

    LevelDataRef levelData;
    int totalManOrigin = 0;
    int totalSavedMan = 0;
    int totalDeadMan = 0;
    int totalManInHouse = 0;  // authored: the start group; then everyone the level accounts for
    int totalManRequire = 0;  // authored: saved for one star
    int totalManMax = 0;      // authored: saved for three stars
    Ref<GameObject> content;
    Ref<GameObject> tempMap;
    Ref<GameObject> cloneMap;
    Ref<GameObject> dynamicObj;
    Ref<GameObject> dynamicContent;
    Ref<GameObject> cloneDynamicObj;
    IOnLevelFinished* listenner = nullptr;
    bool isInit = false;
    bool isAttached = false;
    int totalEarnedStar = 0;
    std::string levelSub;  // authored subtitle shown by the HUD
    bool isTut = false;
    Ref<GameObject> startPos;
    Ref<GameObject> endPos;
    bool isStartRight = true;
    bool isEndRight = true;
    Ref<GameObject> tutHolder;
    int houseId = -1;
    int totalMan = 0;
    int t = 0;
    bool cleaning = false;

    void visit(FieldVisitor& v) override;
    void Update() override;

    // ---- Overridable by the challenge maps.
    void Clean() override;
    virtual void SetUp(LevelDataRef levelData, IOnLevelFinished* listenner);
    virtual void Init();
    virtual void Attach(GameObject* content);
    virtual void AddPeople();
    virtual void RemovePeople();
    virtual void Show() { Active(); }
    // The timed family's continue offer: whether this map may be revived, and the revival.
    virtual bool CanContinue() const { return false; }
    virtual void Revive() {}
    // The rounds challenge's number of rounds (the HUD draws one mark per round); 0 for maps
    // without rounds.
    virtual int GetTotalRound() const { return 0; }
    // Whether the hero follows the last person released (the rounds challenge sends him only
    // to the plane, when its last round is won).
    virtual bool HeroFollowsLastRelease() const { return true; }
    // Whether the rope may connect to that target now (every target, but in the rounds family).
    virtual bool AcceptsRopeTarget(const GameObject* /*target*/) const { return true; }
    // True during the settling pause after activation.
    bool isSettling() const { return settling_; }
    // Stores the record and runs the settling pause only.
    virtual void SetUp(LevelDataRef l);

    void HideLevel();
    // A level that requires nobody is won by its props (a broken glass), never by the people.
    bool WonByProps() const { return totalManRequire == 0; }
    int GetLeftToSave() const { return totalManInHouse - totalSavedMan - totalDeadMan; }
    // People standing in the level who have not been picked up yet: while any waits, the level
    // can still be lost (nobody left to pick them up), whatever the count saved.
    int StandingWaiting() const;
    // The hero reached the end of the rope: starts the final check.
    void SpiderReach();
    // Reports totalEarnedStar now.
    void CallSpider();
    void MakeClone();
    bool ReverseStep();
    void Finish();
    // Activates the map and pauses the simulation for the settling time (real seconds).
    void Active();
    // Stars for S saved with R required and M for three: 3 if S >= M, 2 if S > R, else 1.
    static int StarRule(int saved, int require, int max);
    // Reports sent in this play (tests and tools).
    int reports() const { return reports_; }
    // True once this play's result went out (until a continue revives the map).
    bool IsFinished() const { return reports_ > 0; }
    // A revived map plays on: its result is open again.
    void ClearReport() { reports_ = 0; }
    // This play as a value, with the stars of the report.
    virtual LevelResult Result(int stars, bool skipped = false) const;

protected:
    // The template's Static parts (start and end positions), its tutorial holder and its Dynamic
    // holder; countStanding adds the people standing under Static/Humen to the house's count.
    void FindTemplateParts(bool countStanding);
    void Report(int stars);
    void OnFirstConnect();
    void OnFirstMove();
    // People of the start group who have neither arrived nor died.
    int Arriving() const;
    bool Moving() const;
    void FindTemplate();
    // The final check after the hero's run, asked every frame: true once the level's stars are
    // decided (0: lost). The challenge maps count their own way.
    virtual bool FinalVerdict(int& stars);
    // The challenge maps' final check: once nobody moves, the stars of the saved count (0 below
    // totalManRequire).
    bool SettledVerdict(int saved, int& stars) const;
    IOnLevelFinished* listener() const { return listenner; }
    void SetListener(IOnLevelFinished* l);

private:
    Coroutine SettlingPause();
    Coroutine FinalCheck();
    Ref<Component> listennerRef_;
    int reports_ = 0;
    bool settling_ = false;
};

}  // namespace zr
