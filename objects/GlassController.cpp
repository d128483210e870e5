/*
 * Turns an intact glass into loose shards and reports the win where the break decides the level.
 * Break takes the direction from the body's motion and hands it to GlassBreak, which swaps the
 * drawing for the shards; WinCheck then raises propsWon if nobody is required. Colliders that call
 * Break directly play their own sound and call WinCheck themselves, while BreakAndCheckWin does
 * all three.
 */
#include "objects/GlassController.h"

#include "core/LevelEvents.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {

namespace {

// Null in gives null out, and the callers here accept null, so an absent child is skipped.
GameObject* ChildOf(const GameObject* go, int i) {
    Transform* t = go ? go->transform()->GetChild(i) : nullptr;
    return t ? t->gameObject() : nullptr;
}

template <class C>
void DisableAll(GameObject* go) {
    if (!go) return;
    for (C* c : go->GetComponents<C>()) c->setEnabled(false);
}

}  // namespace

void GlassController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("glass", glass);
    v.field("listPiece", listPiece);
    v.field("force", force);
    v.field("isBreak", isBreak);
    v.field("tut", tut);
    v.field("isGlass", isGlass);
    v.field("isTeaCup", isTeaCup);
    v.field("isCup", isCup);
    v.field("isBottle", isBottle);
    v.field("rigid", rigid);
    v.op("DisplayTut", this, &GlassController::DisplayTut);
}

void GlassController::Awake() {
    if (!rigid) rigid = GetComponent<Rigidbody2D>();
    if (static_cast<int>(listPiece.size()) < kPieces)
        Log::Warning("LEVEL: glass ", gameObject()->path(), " has ", listPiece.size(), " shards, needs ",
                     kPieces);
}

void GlassController::Start() {
    DisplayTut();
}

void GlassController::DisplayTut() {
    struct Kind {
        bool is;
        const IntPrefKey& key;
    } kinds[] = {{isGlass, PrefKeys::GlassTut},
                 {isTeaCup, PrefKeys::TeaCupTut},
                 {isCup, PrefKeys::CupTut},
                 {isBottle, PrefKeys::BottleTut}};
    for (const Kind& k : kinds) {
        if (!k.is) continue;
        // The hint counts as seen once it is shown, not when it is dismissed. Of two new cups in
        // one level, the first to start shows its hint and sets the key to 1, and the second hides
        // its own.
        if (k.key.Get() != 0) {
            if (tut) tut->SetActive(false);
        } else {
            if (tut) tut->SetActive(true);
            k.key.Set(1);
        }
    }
}

void GlassController::HideTut() {
    if (tut) tut->SetActive(false);
}

void GlassController::GlassBreak(Vector2 dir) {
    GameObject* go = gameObject();
    for (int i = 0; i < 2; ++i)
        if (GameObject* part = ChildOf(glass.get(), i)) part->SetActive(false);
    // Colliders are found by child position, so children 0 to 3 must keep their order, or the
    // broken glass goes on blocking other bodies.
    DisableAll<PolygonCollider2D>(ChildOf(go, 0));
    DisableAll<PolygonCollider2D>(ChildOf(go, 1));
    DisableAll<CircleCollider2D>(ChildOf(go, 2));
    DisableAll<BoxCollider2D>(ChildOf(go, 2));
    DisableAll<CircleCollider2D>(ChildOf(go, 3));
    if (rigid) {
        // A kinematic body keeps its velocity, so both speeds are zeroed or the empty glass would
        // drift on.
        rigid->setVelocity({0, 0});
        rigid->setAngularVelocity(0);
        rigid->setIsKinematic(true);
        rigid->Sleep();
    }
    // A short list frees what it has, and shards past the seventh stay inactive.
    int n = std::min(kPieces, static_cast<int>(listPiece.size()));
    for (int i = 0; i < n; ++i) {
        GameObject* piece = listPiece[static_cast<size_t>(i)].get();
        if (!piece) continue;
        piece->SetActive(true);
        if (auto* body = piece->GetComponent<Rigidbody2D>()) body->AddForce(dir * force);
    }
}

void GlassController::Break() {
    isBreak = true;
    // Read before GlassBreak zeroes it. A velocity of (3, -4) gives the direction (0.6, -0.8),
    // while a resting body has none and its shards get no push.
    Vector2 v = rigid ? rigid->velocity() : Vector2{};
    GlassBreak(v.sqrMagnitude() > 0 ? v.normalized() : Vector2{});
}

void GlassController::BreakAndCheckWin() {
    Break();
    if (SoundManager::Instance) SoundManager::Instance->BreakGlass();
    WinCheck();
}

// With no current map the answer is false, so WinCheck does nothing there.
bool GlassController::RequiresNobody() {
    LevelMap* map = LevelGenerator::CurrentMap();
    return map && map->totalManRequire == 0;
}

void GlassController::WinCheck() {
    if (RequiresNobody()) LevelEvents::propsWon.Invoke();
}

ZR_REGISTER_COMPONENT(GlassController);

}  // namespace zr
