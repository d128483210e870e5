// Releases run on the frame clock: loadingTime counts down by the frame time while the rope is
// connected, and a held press releases the next person on the first frame it reaches zero. The
// countdown snaps to zero within a ten-thousandth of a second, so sums of float frame times that
// land a hair above zero do not cost a whole extra frame per release.

#include "core/HumanController.h"

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/LevelEvents.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "services/PrefInfo.h"
#include "services/SoundManager.h"

namespace zr {

namespace {
constexpr float kReloadSnap = 1e-4f;
// Where the booster's exit drawing opens, from the rescue point's standing spot (world units).
constexpr float kExitSideOffset = 2.3f;
constexpr float kExitRise = 0.9f;
}  // namespace

void HumanController::Awake() {
    // A clip already set through the fields is kept; the library is searched only for an empty
    // one.
    if (!slideSFX) slideSFX = ClipLibrary::Find("slideSFX");
    if (!tingSFX) tingSFX = ClipLibrary::Find("tingSFX");
}

void HumanController::OnDestroy() {}

void HumanController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("reloadTime", reloadTime);
    v.field("firedHouse", firedHouse);
    v.field("holder", holder);
    v.field("speed", speed);
    v.field("slideSFX", slideSFX);
    v.field("tingSFX", tingSFX);
    v.field("scaleValue", scaleValue);
    v.op("OnStart", this, &HumanController::OnStart);
    v.op("OnClear", this, &HumanController::OnClear);
    v.op("Move", this, &HumanController::Move);
    v.op("OnTele", this, &HumanController::OnTele);
    // The two reset operations are started by name through Invoke in PlaySlideSFX and PlayTingSFX,
    // so the strings must match there.
    v.op("ResetSlideSFX", this, &HumanController::ResetSlideSFX);
    v.op("ResetTingSFX", this, &HumanController::ResetTingSFX);
}

void HumanController::Update() {
    // The countdown stands still while the rope is disconnected. With 0.05 left and frames of
    // 0.02, it reaches 0 on the third connected frame.
    if (!wasConnected || loadingTime <= 0) return;
    loadingTime -= Time::deltaTime();
    if (loadingTime < kReloadSnap) loadingTime = 0;
}

void HumanController::OnStart() {
    skins = {{"blueboy", "greenboy", "orangeboy", "orangegirl", "purpleboy", "yellowboy", "yellowgirl"},
             {"1_1", "1_2", "1_3"}};
    gameplayController = GameplayController::instance;
    ropeController = RopeController::instance;
    wasConnected = false;
    humen.clear();
    if (!firedHouse) Log::Error("LEVEL: the people controller has no start holder (firedHouse)");
    if (firedHouse)
        for (int i = 0; i < firedHouse->childCount(); ++i) {
            Human* h = firedHouse->child(i)->GetComponent<Human>();
            if (!h) continue;
            humen.emplace_back(h);
            h->OnStart();
        }
    // defaultList keeps the start holder's own people. OnCreate restores humen from it, which
    // drops anyone Merge added during an earlier play.
    defaultList = humen;
}

void HumanController::OnCreate(int total, bool isRight, bool isEndRight, bool isChallenge) {
    isCallSpider = true;
    if (total > static_cast<int>(defaultList.size())) {
        Log::Error("LEVEL: a start group of ", total, " needs as many people in the start holder, which has ",
                   defaultList.size());
        // Later code indexes humen up to totalMan, so the group is cut to the people who exist. A
        // negative total becomes 0 below.
        total = static_cast<int>(defaultList.size());
    }
    totalMan = std::max(0, total);
    wayHumen.clear();
    wasConnected = false;
    loadingTime = 0;
    currentHuman = 0;
    released = 0;
    humen = defaultList;
    for (int i = 0; i < totalMan; ++i) {
        // The two ranges mirror each other around the door, so the group spreads further to the
        // left when the start is on the right.
        float x = isRight ? Random::Range(-1.5f, 0.9f) : Random::Range(-0.9f, 1.5f);
        if (Human* h = humen[static_cast<size_t>(i)].get())
            h->SetUp({x, 0, 0}, isRight, isEndRight, isChallenge);
    }
    for (size_t i = static_cast<size_t>(totalMan); i < humen.size(); ++i)
        if (humen[i]) humen[i]->Hide();
    skinID = PrefInfo::GetHumanSkinID();
    // Comes after humen is rebuilt, since the colour variant depends on a person's place in that
    // list.
    ChangeSkin(skinID);
}

void HumanController::OnClear() {
    wasConnected = false;
    loadingTime = 0;
    currentHuman = 0;
}

void HumanController::ThinPath(std::vector<Vector2>& p) {
    // Drops the middle of three points when the path through them is shorter than 0.2. The index
    // moves on after an erase, so x values 0, 0.05, 0.1, 0.15, 1 become 0, 0.1, 0.15, 1. The first
    // and last points always stay, and adding 2 to i avoids unsigned underflow on short paths.
    for (size_t i = 0; i + 2 < p.size(); ++i) {
        float run = Vector2::Distance(p[i], p[i + 1]) + Vector2::Distance(p[i + 1], p[i + 2]);
        if (run < 0.2f) p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

void HumanController::OnRopeConnected() {
    wasConnected = true;
    // Builds a new shared list instead of editing the old one, so anyone still holding the earlier
    // path is not affected.
    auto path = std::make_shared<std::vector<Vector2>>();
    if (RopeController* rope = RopeController::instance)
        for (const auto& p : rope->positions) path->push_back(Vector2{p.x, p.y});
    GameplayController* gc = GameplayController::instance;
    bool fromHero = !RopeController::instance || RopeController::instance->fromHero;
    // A rope from the hero starts at his arm. This is set before thinning, which keeps the first
    // point but measures distances from it.
    if (fromHero && !path->empty() && gc && gc->spider) path->front() = gc->spider->ArmPosition().xy();
    ThinPath(*path);
    positions = std::move(path);
}

void HumanController::OnRopeDisconnected() {
    wasConnected = false;
}

void HumanController::Move() {
    // The reload and connection are checked here and not in HumanSwap, so releases by press should
    // come through Move.
    if (loadingTime <= 0 && wasConnected) HumanSwap();
}

// Handles one place in the queue per call. Once the queue is used up, a further call sends the
// hero, if the map lets him follow.
void HumanController::HumanSwap() {
    if (currentHuman < totalMan) {
        Human* h = humen[static_cast<size_t>(currentHuman)].get();
        if (h && !h->isDead) {
            loadingTime = reloadTime;
            Vibration::Vibrate(20);
            PlaySlideSFX();
            h->Swap(positions);
            ++released;
            if (callback) {
                // Moved out and cleared before the call, so it runs for one release only, and a
                // callback that sets a new one does not have it wiped.
                auto cb = std::move(callback);
                callback = nullptr;
                cb();
            }
        }
        // A dead person is skipped without waiting a reload.
        ++currentHuman;
        return;
    }
    if (isCallSpider) {
        LevelMap* map = LevelGenerator::CurrentMap();
        // isCallSpider stays true here, so the hero remains unsent on maps where he does not
        // follow the last release.
        if (map && !map->HeroFollowsLastRelease()) return;
        isCallSpider = false;
        SendSpider();
    }
}

void HumanController::SendSpider() {
    GameplayController* gc = GameplayController::instance;
    SpiderMan* hero = gc ? gc->spider.get() : nullptr;
    if (!hero) {
        Log::Warning("LEVEL: no hero on the stage to send along the rope");
        return;
    }
    // The callback runs when the hero's move finishes, and the map may be gone by then. The Ref
    // lets it check first.
    Ref<LevelMap> map = LevelGenerator::CurrentMap();
    hero->MoveFinish([map](bool) {
        if (map) map->CallSpider();
    });
}

void HumanController::SetHumanAmbulance(bool active) {
    // Covers the hidden spares too, but not wayHumen. People picked up on the way are reached only
    // after Merge.
    for (auto& h : humen)
        if (h) h->canGoToAmbulance = active;
}

void HumanController::ChangeSkin(int id) {
    skinID = id;
    // Variants run from 1 to 7 and then repeat: places 0 and 7 both get variant 1.
    for (size_t i = 0; i < humen.size(); ++i)
        if (humen[i]) humen[i]->SetSkin(skinID, static_cast<int>(i % 7) + 1);
}

void HumanController::PlayTingSFX() {
    // Limits the sound to one per 0.13 seconds, so a cluster of arrivals does not stack copies of
    // it. PlaySlideSFX does the same with 0.2.
    if (!canPlayTingSFX) return;
    PlayClip(tingSFX, 0.6f);
    canPlayTingSFX = false;
    Invoke("ResetTingSFX", 0.13f);
}

void HumanController::PlaySlideSFX() {
    if (!canPlaySlideSFX) return;
    PlayClip(slideSFX, 0.6f);
    canPlaySlideSFX = false;
    Invoke("ResetSlideSFX", 0.2f);
}

void HumanController::ResetSlideSFX() {
    canPlaySlideSFX = true;
}
void HumanController::ResetTingSFX() {
    canPlayTingSFX = true;
}

template <class F>
void HumanController::ForCounted(F&& f) const {
    // Only the first totalMan places belong to the current group; the spares after them are not
    // visited. The size limit guards the indexing.
    int n = std::min(totalMan, static_cast<int>(humen.size()));
    for (int i = 0; i < n; ++i)
        if (const Human* h = humen[static_cast<size_t>(i)].get()) f(*h);
}

int HumanController::GetTotalManWasReach() const {
    int n = 0;
    ForCounted([&](const Human& h) {
        // The dead count as well as the arrived: this is the number who are finished, not the
        // number saved.
        if (h.active && (h.isWaitingForOther || h.isDead)) ++n;
    });
    return n;
}

bool HumanController::IsHumenMoving() const {
    bool moving = false;
    auto check = [&](const Human& h) {
        if (h.active && !h.isDead && h.isMoving) moving = true;
    };
    ForCounted(check);
    // People picked up on the way are kept in wayHumen until Merge, so both lists must be
    // searched.
    for (const auto& h : wayHumen)
        if (h) check(*h);
    return moving;
}

int HumanController::GetTotalMovingMan() const {
    int n = 0;
    auto count = [&](const Human& h) {
        if (h.active && h.isMoving) ++n;
    };
    ForCounted(count);
    for (const auto& h : wayHumen)
        if (h) count(*h);
    return n;
}

int HumanController::GetTotalManInHouse() const {
    int done = 0;
    ForCounted([&](const Human& h) {
        if (h.active && (h.isWaitingForOther || h.isDead)) {
            ++done;
            Log::Debug("LEVEL: finished: ", h.name());
        }
    });
    // Everyone not yet finished counts, including those sliding: 5 people with 2 arrived and 1
    // dead gives 2. The rounds map treats 0 as nobody left to save.
    return totalMan - done;
}

bool HumanController::DidRescueAll() const {
    // True once no living person still waits at the start. It says nothing about those on the
    // rope, so CompleteRound also checks IsHumenMoving.
    for (const auto& h : humen)
        if (h && h->active && !h->isDead && h->isStartHuman && h->isWaiting && !h->wasReach &&
            !h->isWaitingForOther)
            return false;
    return true;
}

std::vector<Human*> HumanController::KillAllMovingHuman() {
    std::vector<Human*> out;
    auto take = [&](Human* h) {
        if (h && h->active && !h->isDead && h->isMoving) out.push_back(h);
    };
    int n = std::min(totalMan, static_cast<int>(humen.size()));
    for (int i = 0; i < n; ++i) take(humen[static_cast<size_t>(i)].get());
    for (auto& h : wayHumen) take(h.get());
    // KillHuman reports each death to the map at once, which can change the level's state. Picking
    // everyone first means no loop over humen or wayHumen is running at that point.
    for (Human* h : out) h->KillHuman();
    return out;
}

void HumanController::Merge() {
    size_t at = std::min(static_cast<size_t>(std::max(totalMan, 0)), humen.size());
    // Newcomers go right after the current group and before the spares. With 3 of 10 in play and 2
    // picked up, they take places 3 and 4 and totalMan becomes 12, spares included, until
    // GetAllHumanReady recounts.
    humen.insert(humen.begin() + static_cast<std::ptrdiff_t>(at), wayHumen.begin(), wayHumen.end());
    totalMan = static_cast<int>(humen.size());
    wayHumen.clear();
}

void HumanController::GetAllHumanReady() {
    totalMan = 0;
    for (auto& h : humen) {
        // Inactive people are left out of the count. The dead who are still active stay in it, and
        // HumanSwap and DoTele skip them.
        if (!h || !h->active) continue;
        h->isWaiting = true;
        h->isWaitingForOther = h->wasReach = false;
        ++totalMan;
    }
}

void HumanController::CheckSpiderMove() {
    LevelMap* map = LevelGenerator::CurrentMap();
    // Sends the hero without another press once the queue is used up and enough people are saved.
    // isCallSpider is shared with HumanSwap and DoTele, so he is sent once per OnCreate.
    if (currentHuman >= totalMan && isCallSpider && map && map->totalSavedMan >= map->totalManRequire &&
        map->HeroFollowsLastRelease()) {
        isCallSpider = false;
        SendSpider();
    }
}

void HumanController::OnTele() {
    // Teleporting people are not moving, so the HUD's check lets a second press through; a
    // second run would walk the same queue as the first.
    if (isTeleport) {
        Log::Info("LEVEL: a teleport is under way; the press is ignored");
        return;
    }
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("LEVEL: the teleport booster was used with the stage hidden; nothing happens");
        return;
    }
    StartCoroutine(DoTele());
}

Coroutine HumanController::DoTele() {
    // Set before the first wait, so a second press is already refused while the drawings open.
    isTeleport = true;
    PlaceExitDrawing();
    ScaleTeleportDrawings(1, 0.3f, Ease::OutBack);
    co_await WaitForSeconds{0.5f};
    GameplayController* gc = GameplayController::instance;
    int budget = gc ? gc->countTele : 5;
    int total = std::min(totalMan, static_cast<int>(humen.size()));
    // With a budget of 5 and 3 people left, one of them dead, 2 are sent and 3 uses remain.
    // currentHuman is read again after each wait because HumanSwap advances it too.
    while (budget > 0 && currentHuman < total) {
        Human* h = humen[static_cast<size_t>(currentHuman)].get();
        // The dead are skipped and use none of the budget.
        if (!h || h->isDead) {
            ++currentHuman;
            continue;
        }
        --budget;
        Vibration::Vibrate(20);
        PlaySlideSFX();
        h->GetInTeleport();
        ++currentHuman;
        co_await WaitForSeconds{reloadTime};
    }
    LevelMap* map = LevelGenerator::CurrentMap();
    // With nobody left to send and nobody standing in the level to pick up, the hero goes too.
    if (currentHuman >= totalMan && map && map->totalManOrigin >= map->totalManInHouse) {
        if (gc && gc->spider) gc->spider->GetInTeleport();
        // Stops HumanSwap and CheckSpiderMove from sending the hero along the rope as well.
        isCallSpider = false;
    }
    LevelEvents::teleportChanged.Invoke();
    co_await WaitForSeconds{0.5f};
    isTeleport = false;
    ScaleTeleportDrawings(0, 0.3f, Ease::InBack);
}

void HumanController::ScaleTeleportDrawings(float scale, float seconds, Ease ease) {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    for (GameObject* d : {gc->startTeleportTrans.get(), gc->endTeleportTrans.get()}) {
        if (!d) continue;
        // Ends a scaling still in progress, so that opening and closing do not pull the same
        // drawing in opposite directions.
        Tweens::Kill(d->transform());
        Tweens::Scale(d->transform(), scale, seconds).SetEase(ease);
    }
}

void HumanController::PlaceExitDrawing() {
    GameplayController* gc = GameplayController::instance;
    if (!gc || !gc->endTeleportTrans || !gc->endPos) return;
    GameObject* spot = gc->endPos->child(0) ? gc->endPos->child(0) : gc->endPos.get();
    Vector3 s = spot->transform()->position();
    // On the side of the rescue point that faces the start, so people come out towards it.
    float startX = gc->startPos ? gc->startPos->transform()->position().x : s.x - 1;
    // With the spot at (10, -4) and the start at x 0, the side is -1 and the drawing opens at
    // (7.7, -3.1). Without a start the left side is used.
    float side = startX <= s.x ? -1.0f : 1.0f;
    gc->endTeleportTrans->transform()->setPosition({s.x + side * kExitSideOffset, s.y + kExitRise, 0});
}

void HumanController::PlayClip(const AudioClipPtr& clip, float volume) {
    // A missing clip or sound manager just means silence, so callers need no check of their own.
    // Human plays its death sounds through here too.
    if (clip && SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

ZR_REGISTER_COMPONENT(HumanController);

}  // namespace zr
