#pragma once
// A booster tutorial placed in a level: the first time the level is played on this installation
// it runs its start actions (darken the screen, bring the booster to the front, point a hand at
// it) and waits. Pressing the booster (the teleport one only for a teleport tutorial, the erase
// one for either) runs its end actions; so does the player's own first drag of the rope (the
// player chose to play without it). Leaving the level puts the in-game screen's parts back. The
// stored flag named `s` makes it once per installation.

#include <string>

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

namespace zr {

class TutBoosterController : public Component {
    ZR_COMPONENT(TutBoosterController)
public:
    // The tutorial running now (null when none is).
    static inline TutBoosterController* instance = nullptr;

    // ---- Set in the level.
    // The preference that records the tutorial was shown (0 or absent: not yet).
    std::string s;
    // A teleport tutorial (else an erase one).
    bool isTele = false;
    // What the tutorial does when it starts and when it ends.
    CallList action;
    CallList actionOnDeactive;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isRunning() const { return running_; }
    // Runs the end actions once (nothing when the tutorial is not running).
    void End();

    // ---- The operations the action lists call: the in-game screen's draw order for the
    // tutorial, and its hands and filter shown or hidden.
    void SetTeleTop();
    void SetEraseTop();
    void SetNormal();
    void ActiveHandTutTele(bool on);
    void ActiveHandTutErase(bool on);
    void ActiveTutFilter(bool on);

private:
    // Ends without the end actions, putting the in-game screen's tutorial parts back.
    void Withdraw();
    bool running_ = false;
};

}  // namespace zr
