#pragma once
// Owns the people of a play, releases them along the connected rope and answers the level map's
// counting questions. This first cut holds the list and the counting; releasing, sliding and the
// booster sequences arrive with the people work.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class Human;

class HumanController : public Component {
    ZR_COMPONENT(HumanController)
public:
    static inline HumanController* instance = nullptr;

    // The people of this play in release order, and those picked up on the way.
    std::vector<Ref<Human>> humen;
    std::vector<Ref<Human>> wayHumen;
    int totalMan = 0;
    // The start group's holder: its children, in order, are the people.
    Ref<GameObject> firedHouse;
    std::vector<Ref<Human>> defaultList;
    int currentHuman = 0;
    bool isCallSpider = false;
    bool isTeleport = false;
    bool wasConnected = false;
    float loadingTime = 0;
    float reloadTime = 0.5f;
    // The tutorial's first-move hint; cleared once it fires.
    std::function<void()> callback;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    void OnStart();
    // A fresh group for a play: the first totalMan people of the start holder, the rest hidden.
    void OnCreate(int totalMan, bool isRight, bool isEndRight, bool isChallenge);
    void OnClear();
    // The rope connected (people may be released) or its head left the target (no more are).
    // A first cut: the path copy arrives with the people work.
    void OnRopeConnected() { wasConnected = true; }
    void OnRopeDisconnected() { wasConnected = false; }
    void RegisterFirstMoveEvent(std::function<void()> cb) { callback = std::move(cb); }
    // Sets whether arrived people stroll on to the rescue vehicle.
    void SetHumanAmbulance(bool active);

    // Among the first totalMan people: those shown that have arrived or died.
    int GetTotalManWasReach() const;
    // Some person (first totalMan, or picked up on the way) is shown, alive and moving.
    bool IsHumenMoving() const;
    // totalMan minus those shown that arrived or died.
    int GetTotalManInHouse() const;
};

}  // namespace zr
