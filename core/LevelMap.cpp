/*
 * Runs one play of a level, from copying the template to reporting the stars. SetUp clears the
 * last play, attaches a new copy, zeroes the counters and prepares the stage, and Active then
 * freezes time briefly. From there AddPeople and RemovePeople move the counts and decide the
 * result as soon as it is certain, while SpiderReach starts a check that waits frame by frame for
 * a verdict. Every result leaves through Report. Two head counts run side by side: totalMan is the
 * start group, and totalManInHouse also includes the people standing in the level.
 */
#include "core/LevelMap.h"

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "services/DevSwitch.h"
#include "services/LevelCatalogue.h"
#include "services/PrefKeys.h"

namespace zr {

void LevelMap::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("totalManInHouse", totalManInHouse);
    v.field("totalManRequire", totalManRequire);
    v.field("totalManMax", totalManMax);
    v.field("levelSub", levelSub);
    v.field("isTut", isTut);
    v.field("isStartRight", isStartRight);
    v.field("isEndRight", isEndRight);
    v.op("CallSpider", this, &LevelMap::CallSpider);
    v.op("SpiderReach", this, &LevelMap::SpiderReach);
}

void LevelMap::Update() {
    // Developer shortcut: C wins the level with three stars (the hero still slides and the final
    // check reports it). Only with the developer switch on, so a player's keyboard cannot win.
    if (Input::GetKeyDown(KeyCode::C) && DevSwitch::IsOn()) {
        totalEarnedStar = 3;
        Finish();
    }
}

// Does nothing once the template is known, so both Init and Attach may call it. The template stays
// hidden because it is the source of each copy and is not played itself.
void LevelMap::FindTemplate() {
    if (tempMap) return;
    GameObject* first = gameObject()->child(0);
    if (!first) {
        Log::Error("LEVEL: ", gameObject()->path(), " has no template (its first child)");
        return;
    }
    tempMap = first;
    first->SetActive(false);
    if (GameObject* dyn = first->FindChild("Dynamic")) {
        dynamicObj = dyn;
        dyn->SetActive(false);
    }
}

// Runs once per map, however often the level is replayed. A second run would add the standing
// people to totalManInHouse again; the guard also keeps the same house for replays.
void LevelMap::Init() {
    if (isInit) return;
    isInit = true;
    // Taken before FindTemplateParts adds the standing people. With 10 authored and 3 under Humen,
    // totalMan stays 10 while totalManInHouse becomes 13.
    totalManOrigin = totalMan = totalManInHouse;
    int houses =
        GameplayController::instance ? static_cast<int>(GameplayController::instance->houseHolder.size()) : 0;
    houseId = Random::Range(0, houses);
    FindTemplate();
    if (!tempMap) return;
    FindTemplateParts(true);
}

void LevelMap::FindTemplateParts(bool countStanding) {
    GameObject* stat = tempMap->FindChild("Static");
    if (stat) {
        if (GameObject* humen = stat->FindChild("Humen"); humen && countStanding)
            totalManInHouse += humen->childCount();
        startPos = stat->FindChild("StartPosition");
        endPos = stat->FindChild("EndPosition");
    }
    if (!stat || !startPos || !endPos)
        Log::Error("LEVEL: ", gameObject()->name(),
                   ": the template needs Static with StartPosition and EndPosition");
    tutHolder = gameObject()->FindChild("Tut");
    if (!tempMap->FindChild("Dynamic")) {
        auto dyn = std::make_unique<GameObject>("Dynamic");
        dyn->SetActive(false);
        dynamicObj = tempMap->AddChild(std::move(dyn));
    }
}

void LevelMap::Attach(GameObject*) {
    FindTemplate();
    if (!tempMap) return;
    GameObject* copy = Instantiate(tempMap.get(), gameObject());
    if (!copy) return;
    // The counter is not reset between plays, so successive copies are named map0, map1, map2 and
    // so on.
    copy->setName("map" + std::to_string(t));
    content = copy;
    dynamicContent = copy->child(0);
    if (dynamicContent) dynamicContent->SetActive(true);
    ++t;
    copy->SetActive(true);
    if (dynamicContent) dynamicContent->SetActive(true);
    isAttached = true;
}

void LevelMap::Clean() {
    if (content) GameObject::Destroy(content.get());
    if (dynamicContent) GameObject::Destroy(dynamicContent.get());
    content = nullptr;
    dynamicContent = nullptr;
    if (cloneMap) {
        GameObject::Destroy(cloneMap.get());
        cloneMap = nullptr;
    }
    isAttached = false;
    cleaning = true;
}

// The order matters. Clean removes the old copy before Attach makes the new one, and Init must
// have found the template and the start and end points before the stage asks for them. The
// counters return to zero here because the map object itself survives a replay.
void LevelMap::SetUp(LevelDataRef data, IOnLevelFinished* l) {
    levelData = std::move(data);
    SetListener(l);
    Clean();
    Init();
    Attach(tempMap.get());
    totalSavedMan = 0;
    totalDeadMan = 0;
    totalEarnedStar = 0;
    int chapter = levelData ? LevelCatalogue::ChapterOf(levelData->level) : 1;
    bool isPremium = PlayerPrefs::GetInt(PrefKeys::ChapterPremium(chapter), 0) == 1;

    if (GameplayController* gc = GameplayController::instance) {
        gc->Clear();
        // The stage gets totalMan, the start group alone; the people standing in the level are
        // already part of the attached copy.
        gc->SetUp(startPos.get(), endPos.get(), totalMan, isStartRight, isEndRight, false, false, isPremium);
        gc->Show();
        gc->SetHouse(houseId);
        gc->Ignite();
    }
    if (RopeController::instance) RopeController::instance->active = true;
    if (HumanController::instance) HumanController::instance->SetHumanAmbulance(true);
    Active();
    // The tutorial has two hints in turn: child 0 shows until the rope first connects, then child
    // 1 shows until the first move, which hides both.
    if (isTut) {
        if (RopeController::instance) RopeController::instance->callback = [this] { OnFirstConnect(); };
        if (HumanController::instance)
            HumanController::instance->RegisterFirstMoveEvent([this] { OnFirstMove(); });
        if (tutHolder) {
            if (GameObject* a = tutHolder->child(0)) a->SetActive(true);
            if (GameObject* b = tutHolder->child(1)) b->SetActive(false);
        }
    }
}

void LevelMap::SetUp(LevelDataRef l) {
    levelData = std::move(l);
    Active();
}

void LevelMap::OnFirstConnect() {
    if (!tutHolder) return;
    if (GameObject* a = tutHolder->child(0)) a->SetActive(false);
    if (GameObject* b = tutHolder->child(1)) b->SetActive(true);
}

void LevelMap::OnFirstMove() {
    if (!tutHolder) return;
    if (GameObject* a = tutHolder->child(0)) a->SetActive(false);
    if (GameObject* b = tutHolder->child(1)) b->SetActive(false);
}

void LevelMap::Active() {
    gameObject()->SetActive(true);
    StartCoroutine(SettlingPause());
}

// The wait has to run on real time: with the time scale at 0, a wait on scaled time would not end.
// Afterwards the scale is set to 1, whatever it was before.
Coroutine LevelMap::SettlingPause() {
    settling_ = true;
    Time::setTimeScale(0);
    co_await WaitForSecondsRealtime{kSettlingTime};
    Time::setTimeScale(1);
    settling_ = false;
}

void LevelMap::HideLevel() {
    if (content) GameObject::Destroy(content.get());
    content = nullptr;
    if (GameplayController::instance) GameplayController::instance->Hide();
    gameObject()->SetActive(false);
}

int LevelMap::StandingWaiting() const {
    if (!content) return 0;
    int n = 0;
    // The start group is left out here because Arriving accounts for it.
    for (Human* h : content->GetComponentsInChildren<Human>(false))
        if (!h->isStartHuman && !h->isDead && !h->isWaitingForOther) ++n;
    return n;
}

// The three-star test comes first, so it wins when max equals require. With 5 required and 8 for
// three stars, 8 saved gives 3, 6 gives 2 and 5 gives 1. A count below require also gives 1, so
// callers must rule out a loss beforehand.
int LevelMap::StarRule(int saved, int require, int max) {
    if (saved >= max) return 3;
    if (saved > require) return 2;
    return 1;
}

int LevelMap::Arriving() const {
    int reached = HumanController::instance ? HumanController::instance->GetTotalManWasReach() : 0;
    return totalMan - reached;
}

bool LevelMap::Moving() const {
    return HumanController::instance && HumanController::instance->IsHumenMoving();
}

// Listeners hear the new count before any result is decided. The level is judged here once the
// whole start group is accounted for: either nobody is left to save, or some are left and nothing
// moves.
void LevelMap::AddPeople() {
    ++totalSavedMan;
    LevelEvents::peopleSaved.Invoke(totalSavedMan, totalManRequire);
    int arriving = Arriving();
    int left = GetLeftToSave();
    if (arriving == 0 && left == 0) {
        // With nobody left, saved equals the house count minus the dead. If that is below the
        // requirement, RemovePeople has already called the loss.
        if (totalSavedMan < totalManRequire || WonByProps()) return;
        totalEarnedStar = StarRule(totalSavedMan, totalManRequire, totalManMax);
        Finish();
    } else if (left >= 1 && arriving == 0 && !Moving()) {
        // People standing in the level were never picked up and nobody is left to pick them up.
        totalEarnedStar = 0;
        Finish();
    }
}

// Declares a loss as soon as the requirement is out of reach, without waiting for the others. With
// 10 in the house and 8 required, the third death leaves 7 and ends the level.
void LevelMap::RemovePeople() {
    ++totalDeadMan;
    if (totalManInHouse - totalDeadMan < totalManRequire) {
        totalEarnedStar = 0;
        Finish();
        return;
    }
    if (totalSavedMan < totalManRequire || WonByProps()) return;
    totalEarnedStar = StarRule(totalSavedMan, totalManRequire, totalManMax);
    // The last person's death can also complete a win. With 10 in the house, 8 required, 10 for
    // three stars and 9 saved, the tenth dying gives two stars and 1 + 9 reaches 10.
    if (totalDeadMan + totalSavedMan >= totalManInHouse) Finish();
}

// Reads totalEarnedStar, so callers set it first. A win is reported when the hero's closing move
// calls back; a loss is reported at once.
void LevelMap::Finish() {
    if (totalEarnedStar > 0) {
        GameplayController* gc = GameplayController::instance;
        SpiderMan* hero = gc ? gc->spider.get() : nullptr;
        if (hero) {
            hero->MoveFinish([this](bool) { CallSpider(); });
        } else {
            Log::Warning("LEVEL: no hero on the stage; reporting the win at once");
            Report(totalEarnedStar);
        }
        return;
    }
    if (HumanController::instance) HumanController::instance->isCallSpider = false;
    Report(0);
}

void LevelMap::SpiderReach() {
    // Here only the props decide: the hero's arrival reports nothing.
    if (WonByProps()) return;
    StartCoroutine(FinalCheck());
}

// Setting a listener also opens a new play, since zeroing the report count makes IsFinished false
// again.
void LevelMap::SetListener(IOnLevelFinished* l) {
    listenner = l;
    // When the listener is also a component, this reference lets Report notice that it has been
    // destroyed. For any other listener the cast gives null and the check is skipped.
    listennerRef_ = dynamic_cast<Component*>(l);
    reports_ = 0;
}

// Returns false, leaving stars alone, while any of the start group is still on the way, or while
// people are left and someone moves. People left behind with nobody moving mean a loss.
bool LevelMap::FinalVerdict(int& stars) {
    int arriving = Arriving();
    int left = GetLeftToSave();
    if (arriving != 0) return false;
    if (left == 0 && totalSavedMan >= totalManRequire) {
        stars = StarRule(totalSavedMan, totalManRequire, totalManMax);
        return true;
    }
    if (left > 0 && !Moving()) {
        stars = 0;
        return true;
    }
    return false;
}

// The caller passes its own saved count, which need not be totalSavedMan. With 5 required, 4 saved
// gives 0 stars and 5 gives at least 1.
bool LevelMap::SettledVerdict(int saved, int& stars) const {
    if (Moving()) return false;
    stars = saved >= totalManRequire ? StarRule(saved, totalManRequire, totalManMax) : 0;
    return true;
}

// Asks for the verdict once per frame, then lets one more frame pass before reporting. The verdict
// replaces any stars set earlier.
Coroutine LevelMap::FinalCheck() {
    int stars = 0;
    while (!FinalVerdict(stars)) co_await NextFrame{};
    totalEarnedStar = stars;
    co_await NextFrame{};
    Report(totalEarnedStar);
}

void LevelMap::CallSpider() {
    Report(totalEarnedStar);
}

// Without a level record, the level, mode and custom fields keep their defaults, while the counts
// are still filled in.
LevelResult LevelMap::Result(int stars, bool skipped) const {
    LevelResult r;
    if (levelData) {
        r.level = levelData->level;
        r.mode = levelData->mode;
        r.custom = levelData->custom;
    }
    r.stars = stars;
    r.saved = totalSavedMan;
    r.dead = totalDeadMan;
    r.skipped = skipped;
    return r;
}

// The report is counted before the listener is looked at, so IsFinished turns true even when
// nobody is there to hear it.
void LevelMap::Report(int stars) {
    ++reports_;
    if (!listenner) return;
    // A listener that was a component and is gone gets nothing.
    if (listennerRef_.raw() && !listennerRef_) return;
    listenner->OnFinished(this, stars, false);
}

// Keeps one hidden snapshot of the running copy for ReverseStep, replacing the previous one. With
// no content there is no snapshot, and ReverseStep will return false.
void LevelMap::MakeClone() {
    if (cloneMap) GameObject::Destroy(cloneMap.get());
    if (cloneDynamicObj) GameObject::Destroy(cloneDynamicObj.get());
    cloneMap = nullptr;
    cloneDynamicObj = nullptr;
    if (content) {
        GameObject* c = Instantiate(content.get(), gameObject());
        c->SetActive(false);
        cloneMap = c;
    }
    if (dynamicContent) {
        GameObject* d = Instantiate(dynamicContent.get(), gameObject());
        d->SetActive(false);
        cloneDynamicObj = d;
    }
}

// Puts the snapshot in place of the running copy and uses it up, so another step back needs a new
// MakeClone. The running copy is removed first, even when there is no snapshot and the result is
// false.
bool LevelMap::ReverseStep() {
    if (content) GameObject::Destroy(content.get());
    if (dynamicContent) GameObject::Destroy(dynamicContent.get());
    content = nullptr;
    dynamicContent = nullptr;
    if (!cloneMap) return false;
    content = cloneMap;
    dynamicContent = cloneDynamicObj;
    content->setName("REVERSE MAP ");
    content->SetActive(true);
    if (dynamicContent) {
        dynamicContent->setName("REVERSE DYNAMIC ");
        dynamicContent->SetActive(true);
    }
    cloneMap = nullptr;
    cloneDynamicObj = nullptr;
    // The restored copy gets the same settling pause as a new play.
    Active();
    return true;
}

ZR_REGISTER_COMPONENT(LevelMap);

}  // namespace zr
