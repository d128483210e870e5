#pragma once
// The rounds challenge's map: one level of several rounds down a tall scene. The people saved at
// a stop are the group of the next round, each round has its own target, the rope is laid afresh
// from the stop between rounds while the camera rig moves down, and the last round ends at the
// plane. One report per level: the stars of the people who reached the plane.

#include <vector>

#include "core/LevelMap.h"

namespace zr {

class Human;
class TextMesh;

class HardChallengeLevelMap : public LevelMap {
    ZR_COMPONENT(HardChallengeLevelMap)
public:
    // The camera sits this far below a round's start marker.
    static constexpr float kCameraDrop = 9.6f;
    // Seconds between a round's completion and the next round.
    static constexpr float kRoundDelay = 0.5f;

    int currentRound = 0;
    int totalSavedManTilNow = 0;
    int totalDeadManTilNow = 0;
    // Authored: the people to save in each round; its length is the number of rounds.
    std::vector<int> targetManCounts;
    int totalManInLand = 0;
    std::vector<Ref<TextMesh>> boardTexts;
    std::vector<Ref<GameObject>> midPoints;
    std::vector<Ref<GameObject>> houseTransforms;
    std::vector<Ref<GameObject>> startPoints;
    std::vector<Ref<Human>> men;
    bool firstTouch = true;

    void visit(FieldVisitor& v) override;
    void Init() override;
    void Attach(GameObject* content) override;
    void SetUp(LevelDataRef levelData, IOnLevelFinished* listenner) override;
    using LevelMap::SetUp;
    void AddPeople() override;
    void RemovePeople() override;
    int GetTotalRound() const override { return static_cast<int>(targetManCounts.size()) + 1; }
    bool HeroFollowsLastRelease() const override { return false; }
    // Only the current round's target: its stop's, or the plane's in the last round. A rope
    // dragged past the stop to the plane (or to a later stop) does not skip the rounds between.
    bool AcceptsRopeTarget(const GameObject* target) const override;
    LevelResult Result(int stars, bool skipped = false) const override;
    int Rounds() const { return static_cast<int>(targetManCounts.size()); }
    bool IsLastRound() const { return currentRound >= Rounds() - 1; }
    // Where the camera rig stands for a round (its local y).
    float CameraHeight(int round) const;
    // Grows the fire of the current round's house at its stop.
    void Ignite();
    // The last round's people stroll on to the plane once they are there.
    void AmbulanceOn();

protected:
    bool FinalVerdict(int& stars) override;

private:
    void WriteBoard(int round, int saved);
    // The round's target is met: on to the next round, or the plane takes off.
    void CompleteRound();
    int OnTrack() const;
    void PlayPlane(const char* state);
    Coroutine NextRound();
    Coroutine MoveCamera(float y);
    Coroutine GrowHouseFire(GameObject* fire);
    // People who reached the plane, kept for the report once the last round is over.
    int planeSaved_ = 0;
};

}  // namespace zr
