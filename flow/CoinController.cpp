#include "flow/CoinController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "services/SoundManager.h"

// The flight follows the counter while it moves (C is read every frame) and runs on real time,
// so it looks the same whatever the game clock does. A coin put away by the counter's trigger is
// inactive: its flight sees that and ends.

namespace zr {

namespace {
constexpr float kBurstStartScale = 0.02f;
}  // namespace

void CoinController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("target", target);
    v.field("fromTrans", fromTrans);
    v.field("prefabCoin", prefabCoin);
    v.field("holderCoin", holderCoin);
    v.op("SfxCoin", this, &CoinController::SfxCoin);
}

void CoinController::Awake() {
    listCoinTransform.clear();
    if (holderCoin)
        for (const auto& child : holderCoin->children()) listCoinTransform.emplace_back(child.get());
}

void CoinController::OnDestroy() {}

void CoinController::OnDisable() {
    isActive = false;
    for (const auto& coin : listCoinTransform)
        if (coin) coin->SetActive(false);
}

Vector3 CoinController::Bezier(Vector3 a, Vector3 b, Vector3 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

void CoinController::ActiveEffect(int coins) {
    if (isActive) return;
    if (!fromTrans || !target) {
        Log::Error("UI: ", gameObject()->path(), ": the coin flight has no start or target; no coins fly");
        return;
    }
    isActive = true;
    StopAllCoroutines();
    for (const auto& coin : listCoinTransform)
        if (coin) coin->SetActive(false);
    if (!StartCoroutine(Effect(coins))) isActive = false;
}

GameObject* CoinController::CoinAt(int i) {
    while (static_cast<int>(listCoinTransform.size()) <= i) {
        if (!prefabCoin) {
            Log::Error("UI: ", gameObject()->path(), ": no coin template to grow the pool of flying coins");
            return nullptr;
        }
        GameObject* made = Instantiate(prefabCoin.get(), holderCoin ? holderCoin.get() : gameObject());
        if (!made) return nullptr;
        made->SetActive(false);
        listCoinTransform.emplace_back(made);
    }
    return listCoinTransform[static_cast<size_t>(i)].get();
}

Coroutine CoinController::Effect(int coins) {
    co_await WaitForSecondsRealtime{0};
    std::vector<Ref<GameObject>> flying;
    for (int i = 0; i < coins; ++i) {
        GameObject* coin = CoinAt(i);
        if (!coin || !fromTrans) break;
        Transform* t = coin->transform();
        Tweens::Kill(t);
        const Vector3 from = fromTrans->position();
        coin->SetActive(true);
        t->setPosition(from);
        // Next to nothing rather than 0: a coin's trigger must keep a size the physics accepts.
        t->setLocalScale({kBurstStartScale, kBurstStartScale, kBurstStartScale});
        const Vector2 spread = Random::insideUnitCircle() * 2.0f;
        Tweens::Move(t, from + Vector3{spread.x, spread.y, 0}, 0.3f);
        Tweens::Scale(t, 1.0f, 0.3f);
        flying.emplace_back(coin);
        co_await WaitForSeconds{Random::Range(0.0f, 0.02f)};
    }
    co_await WaitForSeconds{0.4f};
    for (const auto& coin : flying) {
        if (coin && coin->activeSelf()) StartCoroutine(Fly(coin));
        co_await WaitForSeconds{Random::Range(0.0f, 0.02f)};
    }
    isActive = false;
}

Coroutine CoinController::Fly(Ref<GameObject> coin) {
    if (!coin || !target) co_return;
    Transform* t = coin->transform();
    const Vector3 a = t->position();
    const Vector3 c0 = target->position();
    const Vector3 b{Random::Range(std::min(a.x, c0.x), std::max(a.x, c0.x)),
                    Random::Range(std::min(a.y, c0.y - 1), std::max(a.y, c0.y - 1)), 0};
    float speed = Random::Range(3.7f, 4.0f);
    float u = 0;
    while (u < 1) {
        if (!coin || !coin->activeSelf() || !target) co_return;
        t->setPosition(Bezier(a, b, target->position(), u));
        const float dt = Time::unscaledDeltaTime();
        u += dt * speed;
        // The coin speeds up on its way.
        speed += dt;
        co_await NextFrame{};
    }
    if (!coin || !coin->activeSelf() || !target) co_return;
    t->setPosition(target->position());
    // Shrinks by at most 0.5 a frame; at 0 it is put away (hidden first, so its trigger never
    // has to take a size of 0).
    for (float scale = t->localScale().x - 0.5f; scale > 0; scale -= 0.5f) {
        t->setLocalScale({scale, scale, scale});
        co_await NextFrame{};
        if (!coin || !coin->activeSelf()) co_return;
    }
    coin->SetActive(false);
    t->setLocalScale({1, 1, 1});
}

void CoinController::SfxCoin() {
    if (Time::time() < delay) return;
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(sound->coin, 0.4f);
    delay = static_cast<float>(Time::time()) + 0.07f;
}

ZR_REGISTER_COMPONENT(CoinController);

}  // namespace zr
