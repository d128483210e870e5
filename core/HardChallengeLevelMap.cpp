/*
 * Plays a level in rounds that share one currentRound index into targets, stops, boards and
 * houses. SetUp finds the template, attaches a copy and clears the counters. After that the
 * arrivals and deaths reported by Human drive everything through AddPeople and RemovePeople.
 * Either one can end the level or call CompleteRound, which advances the index and starts the
 * NextRound coroutine, or finishes after the last round. NextRound turns the saved group into the
 * next start group through HumanController, so the per-round counters restart while the "TilNow"
 * totals run on.
 */
#include "core/HardChallengeLevelMap.h"

#include <cmath>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/RopeController.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Coroutine.h"

namespace zr {

void HardChallengeLevelMap::visit(FieldVisitor& v) {
    LevelMap::visit(v);
    v.field("targetManCounts", targetManCounts);
    v.op("AmbulanceOn", this, &HardChallengeLevelMap::AmbulanceOn);
}

void HardChallengeLevelMap::AmbulanceOn() {
    if (HumanController::instance) HumanController::instance->SetHumanAmbulance(true);
}

void HardChallengeLevelMap::Init() {
    // Runs once per map object: a replay keeps the same houseId and start markers. The flag is set
    // before the template lookup, so a failed lookup is not retried.
    if (isInit) return;
    isInit = true;
    // The start group only: the people standing on the way count as they are met.
    totalMan = totalManInHouse;
    int houses =
        GameplayController::instance ? static_cast<int>(GameplayController::instance->houseHolder.size()) : 0;
    houseId = Random::Range(0, houses);
    FindTemplate();
    if (!tempMap) return;
    FindTemplateParts(false);
    totalManInLand = totalManInHouse;
    startPoints.clear();
    if (GameObject* sp = tempMap->FindChild("StartPoints"))
        for (const auto& c : sp->children()) startPoints.emplace_back(c.get());
    else
        Log::Error("LEVEL: ", gameObject()->name(),
                   ": the rounds challenge needs StartPoints in its template");
}

void HardChallengeLevelMap::Attach(GameObject* c) {
    // The base call comes first because the lookups below go through content. The lists are
    // cleared because each SetUp attaches again.
    LevelMap::Attach(c);
    midPoints.clear();
    boardTexts.clear();
    houseTransforms.clear();
    men.clear();
    if (!content) return;
    if (GameObject* stat = content->FindChild("Static"))
        if (GameObject* humen = stat->FindChild("Humen"))
            for (const auto& h : humen->children()) men.emplace_back(h->GetComponent<Human>());
    GameObject* mids = content->FindChild("MidPoints");
    if (!mids) {
        Log::Error("LEVEL: ", gameObject()->name(), ": the rounds challenge needs MidPoints");
        return;
    }
    for (int i = 0; i < mids->childCount(); ++i) {
        GameObject* stop = mids->child(i);
        midPoints.emplace_back(stop);
        boardTexts.emplace_back(stop->GetComponentInChildren<TextMesh>(true));
        WriteBoard(i, 0);
        GameObject* house = nullptr;
        // Children of a stop are found by position: 4 holds the houses here, and NextRound uses 1
        // and 5. Reordering them in the level breaks this code.
        if (GameObject* houses = stop->child(4); houses && houses->childCount() > 0) {
            for (const auto& h : houses->children()) h->SetActive(false);
            // The modulo keeps the index valid when a stop has fewer than four houses: with two, a
            // draw of 3 gives house 1.
            house = houses->child(Random::Range(0, 4) % houses->childCount());
            if (house) {
                if (GameObject* fire = house->child(0)) fire->transform()->setLocalScale(Vector3::zero());
                house->SetActive(true);
            }
        }
        // Added even when null, so that index i means the same stop in midPoints, boardTexts and
        // houseTransforms.
        houseTransforms.emplace_back(house);
    }
}

void HardChallengeLevelMap::WriteBoard(int round, int saved) {
    if (round < 0 || round >= static_cast<int>(boardTexts.size()) || !boardTexts[static_cast<size_t>(round)])
        return;
    // With targets {3, 5}, round 1 and 2 saved, the board reads "2/5". A stop beyond the last
    // target shows a target of 0.
    int target = round < Rounds() ? targetManCounts[static_cast<size_t>(round)] : 0;
    boardTexts[static_cast<size_t>(round)]->text = std::to_string(saved) + "/" + std::to_string(target);
}

void HardChallengeLevelMap::SetUp(LevelDataRef data, IOnLevelFinished* l) {
    levelData = std::move(data);
    SetListener(l);
    Clean();
    firstTouch = true;
    Init();
    Attach(tempMap.get());
    totalSavedMan = totalDeadMan = 0;
    totalEarnedStar = 0;
    currentRound = 0;
    totalSavedManTilNow = totalDeadManTilNow = 0;
    planeSaved_ = 0;
    totalManInLand = totalManInHouse;
    if (targetManCounts.empty()) Log::Error("LEVEL: ", gameObject()->name(), ": no rounds (targetManCounts)");
    if (GameplayController* gc = GameplayController::instance) {
        gc->Clear();
        gc->SetUp(startPos.get(), endPos.get(), totalMan, isStartRight, isEndRight, true, true, false);
        gc->Show();
        gc->SetHouse(houseId);
    }
    Active();
    if (HumanController::instance) HumanController::instance->SetHumanAmbulance(false);
    if (GameplayController::instance) GameplayController::instance->Ignite();
    if (RopeController::instance) RopeController::instance->active = true;
    PlayPlane("Idle");
}

bool HardChallengeLevelMap::AcceptsRopeTarget(const GameObject* target) const {
    if (!target) return false;
    for (size_t i = 0; i < midPoints.size(); ++i) {
        const GameObject* stop = midPoints[i].get();
        if (!stop) continue;
        // Climbs from the target through its parents, so a part anywhere inside a stop counts as
        // that stop. In round 0 a target under midPoints[1] is refused.
        for (const GameObject* g = target; g; g = g->parent())
            if (g == stop) return static_cast<int>(i) == currentRound;
    }
    return IsLastRound();
}

float HardChallengeLevelMap::CameraHeight(int round) const {
    // Round 0 stays at height 0, and round n uses marker n - 1. A marker at y -20 puts the rig at
    // -29.6. A missing marker also gives 0.
    if (round <= 0 || round - 1 >= static_cast<int>(startPoints.size()) ||
        !startPoints[static_cast<size_t>(round - 1)])
        return 0;
    return startPoints[static_cast<size_t>(round - 1)]->transform()->localPosition().y - kCameraDrop;
}

void HardChallengeLevelMap::Ignite() {
    if (currentRound < 0 || currentRound >= static_cast<int>(houseTransforms.size())) return;
    GameObject* house = houseTransforms[static_cast<size_t>(currentRound)].get();
    if (!house || !house->child(0)) return;
    house->SetActive(true);
    StartCoroutine(GrowHouseFire(house->child(0)));
}

Coroutine HardChallengeLevelMap::GrowHouseFire(GameObject* fire) {
    Ref<GameObject> f(fire);
    f->SetActive(true);
    // Each frame closes 24% of the remaining gap: 0, 0.24, 0.42 and so on, passing 0.99 after
    // about 17 frames. The Ref is tested again after each wait because the fire can be destroyed
    // in between.
    while (f && f->transform()->localScale().x < 0.99f) {
        f->transform()->setLocalScale(
            Vector3::LerpUnclamped(f->transform()->localScale(), Vector3::one(), 0.24f));
        co_await NextFrame{};
    }
    if (f) f->transform()->setLocalScale(Vector3::one());
}

void HardChallengeLevelMap::PlayPlane(const char* state) {
    GameplayController* gc = GameplayController::instance;
    Animator* anim = gc && gc->planeAnim ? gc->planeAnim->GetComponent<Animator>() : nullptr;
    if (anim && anim->HasState(state)) anim->Play(state);
}

void HardChallengeLevelMap::AddPeople() {
    ++totalSavedMan;
    ++totalSavedManTilNow;
    if (!IsLastRound()) {
        if (firstTouch) {
            Ignite();
            firstTouch = false;
        }
        WriteBoard(currentRound, totalSavedMan);
    } else {
        if (firstTouch) {
            PlayPlane("plane_ani");
            firstTouch = false;
        }
        LevelEvents::peopleSaved.Invoke(totalSavedMan, totalManRequire);
    }
    // currentRound equals Rounds() once the last round is completed, and targetManCounts has no
    // entry there. Returning here also keeps Finish from being called again by latecomers.
    if (currentRound >= Rounds()) {
        // After the plane took off, latecomers still board it.
        planeSaved_ = totalSavedMan;
        return;
    }
    HumanController* hc = HumanController::instance;
    if (totalSavedMan >= targetManCounts[static_cast<size_t>(currentRound)]) {
        CompleteRound();
    } else if (hc && hc->GetTotalManInHouse() == 0 && !hc->IsHumenMoving()) {
        // Everyone in the group has arrived or died, nobody is sliding and the target is still
        // unmet, so the level ends without stars.
        totalEarnedStar = 0;
        Finish();
    }
}

void HardChallengeLevelMap::CompleteRound() {
    HumanController* hc = HumanController::instance;
    if (!IsLastRound()) {
        // The round moves on only once nobody waits at the start and nobody slides.
        if (hc && (!hc->DidRescueAll() || hc->IsHumenMoving())) return;
        firstTouch = true;
        ++currentRound;
        StartCoroutine(NextRound());
    } else {
        PlayPlane("plane_takeoff_ani");
        planeSaved_ = totalSavedMan;
        totalEarnedStar = 3;
        ++currentRound;
        Finish();
    }
    LevelEvents::roundChanged.Invoke(currentRound);
}

int HardChallengeLevelMap::OnTrack() const {
    float y0 = currentRound == 0 ? 0.0f : CameraHeight(currentRound);
    int n = 0;
    for (const auto& h : men) {
        // A person gone from the level (destroyed with its copy) is skipped, not a failure.
        if (!h) continue;
        // Counts people still standing within 8 units of the round's height, so those at other
        // stops are left out. Around -29.6 that means heights between -37.6 and -21.6.
        if (!h->isStartHuman && !h->isDead && std::fabs(h->transform()->position().y - y0) < 8) ++n;
    }
    return n;
}

void HardChallengeLevelMap::RemovePeople() {
    // Deaths after the plane took off do not count.
    if (currentRound >= Rounds()) return;
    ++totalDeadMan;
    ++totalDeadManTilNow;
    int target = targetManCounts[static_cast<size_t>(currentRound)];
    // With 5 in the group, 2 standing on the way, 3 saved and 1 dead, 3 people are left. A target
    // of 7 still needs 4, so the round is lost.
    int available = totalManInLand + OnTrack() - totalSavedMan - totalDeadMan;
    if (available < target - totalSavedMan) {
        Log::Info("LEVEL: round ", currentRound + 1, " can no longer save ", target);
        totalEarnedStar = 0;
        Finish();
        return;
    }
    // A death can remove the last person CompleteRound was waiting for, so a target already met is
    // tried again here.
    if (totalSavedMan >= target) CompleteRound();
}

Coroutine HardChallengeLevelMap::NextRound() {
    co_await WaitForSeconds{kRoundDelay};
    // CompleteRound has already advanced currentRound, so the stop just finished is one below it.
    int left = currentRound - 1;
    if (left >= 0 && left < static_cast<int>(midPoints.size()) && midPoints[static_cast<size_t>(left)]) {
        GameObject* stop = midPoints[static_cast<size_t>(left)].get();
        if (GameObject* used = stop->child(5)) used->SetActive(true);
        if (GameObject* target = stop->child(1)) target->SetActive(false);
    }
    if (RopeController* rope = RopeController::instance) rope->Create();
    if (HumanController* hc = HumanController::instance) {
        // Merge and GetAllHumanReady belong together: Merge leaves totalMan covering the whole
        // list, and the later call recounts the active people.
        hc->Merge();
        hc->wasConnected = false;
        hc->loadingTime = 0;
        hc->currentHuman = 0;
    }
    // The saved become the new group, so this must be read before the next line clears the count.
    totalManInLand = totalSavedMan;
    totalSavedMan = totalDeadMan = 0;
    if (IsLastRound()) Invoke("AmbulanceOn", kRoundDelay);
    if (HumanController::instance) HumanController::instance->GetAllHumanReady();
    co_await MoveCamera(CameraHeight(currentRound));
}

Coroutine HardChallengeLevelMap::MoveCamera(float y) {
    RopeController* rope = RopeController::instance;
    GameObject* cam = rope && rope->mainCam ? rope->mainCam->gameObject() : nullptr;
    Ref<GameObject> rig = cam ? cam->parent() : nullptr;
    if (!rig) {
        Log::Warning("LEVEL: the main camera has no rig to move between rounds");
        co_return;
    }
    // Moves downwards only, covering 30% of the remaining distance per frame, and snaps to the
    // exact height once within 0.03. A rig already at or below y snaps at once.
    while (rig && rig->transform()->localPosition().y > y + 0.03f) {
        Vector3 p = rig->transform()->localPosition();
        rig->transform()->setLocalPosition(Vector3::LerpUnclamped(p, {0, y, 0}, 0.3f));
        co_await NextFrame{};
    }
    if (rig) rig->transform()->setLocalPosition({0, y, 0});
}

bool HardChallengeLevelMap::FinalVerdict(int& stars) {
    if (Moving()) return false;
    // Only a completed last round counts. A level that ends earlier gives 0 stars, however many
    // people were saved at the stops.
    int saved = currentRound >= Rounds() ? planeSaved_ : 0;
    stars =
        saved >= totalManRequire && totalManRequire > 0 ? StarRule(saved, totalManRequire, totalManMax) : 0;
    return true;
}

LevelResult HardChallengeLevelMap::Result(int stars, bool skipped) const {
    LevelResult r = LevelMap::Result(stars, skipped);
    r.saved = currentRound >= Rounds() ? planeSaved_ : 0;
    // Uses the running total because NextRound clears totalDeadMan between rounds.
    r.dead = totalDeadManTilNow;
    return r;
}

ZR_REGISTER_COMPONENT(HardChallengeLevelMap);

}  // namespace zr
