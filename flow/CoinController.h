#pragma once
// The win panel's coin flight: a burst of coins around the earned-coins line, then each coin
// flies on its own quadratic Bezier curve, speeding up, into the coin counter. The flying coins
// come from a pool under `holderCoin` that grows from `prefabCoin` when a flight needs more.
// One instance (`instance`, the first created).

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"

namespace zr {

class GameObject;
class Transform;

class CoinController : public SingleInstance<CoinController> {
    ZR_COMPONENT(CoinController)
public:
    ZR_INSTANCE_NAME(instance)

    // Where the coins fly (the coin counter) and where they start (the earned-coins line).
    Ref<Transform> target;
    Ref<Transform> fromTrans;
    // The coin template and the parent of the pool of flying coins.
    Ref<GameObject> prefabCoin;
    Ref<GameObject> holderCoin;
    // The pool: the holder's children at creation, grown on demand.
    std::vector<Ref<GameObject>> listCoinTransform;
    // A flight is running (a second request is ignored until it has set off every coin).
    bool isActive = false;
    // Game time (seconds) before which the coin sound may not play again.
    float delay = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    // A flight cut short by hiding the panel is forgotten: its coins are put away.
    void OnDisable() override;

    // Flies `coins` coins from fromTrans to target; ignored while a flight is running.
    void ActiveEffect(int coins);
    // The coin sound at volume 0.4, at most once every 0.07 s of game time.
    void SfxCoin();

    // The point of the quadratic Bezier curve a-b-c at t (0 to 1).
    static Vector3 Bezier(Vector3 a, Vector3 b, Vector3 c, float t);

private:
    Coroutine Effect(int coins);
    Coroutine Fly(Ref<GameObject> coin);
    // Pooled coin i, made from prefabCoin when the pool is too short; null without a template.
    GameObject* CoinAt(int i);
};

}  // namespace zr
